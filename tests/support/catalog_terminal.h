#pragma once
// The real catalog program in a terminal of the test's (libvterm in a pseudo-terminal),
// started directly or through ssh: its screens read as text and the usual ways through
// them, the opening screens and the information form.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/vterm_pty.h"
#include "tests/support/catalog_picture.h"

namespace kestravon::testing {

class CatalogTerminal {
  public:
    CatalogTerminal(const std::vector<std::string>& argv,
                    const std::map<std::string, std::string>& env, int columns = 80, int rows = 25)
        : rows_(rows), terminal_(argv, env, columns, rows) {}

    e2e::VtermPty& Terminal() { return terminal_; }
    const e2e::VtermPty& Terminal() const { return terminal_; }

    void Resize(int columns, int rows) {
        rows_ = rows;
        terminal_.Resize(columns, rows);
    }

    bool Showing(const std::string& text) const { return ScreenShows(terminal_, text, rows_); }
    std::string Screen() const {
        std::string text;
        for (int row = 1; row <= rows_; ++row) text += terminal_.RowText(row) + "\n";
        return text;
    }
    bool WaitShowing(const std::string& text, int timeoutMs = 10000) {
        if (terminal_.WaitFor([&] { return Showing(text); }, timeoutMs)) return true;
        ADD_FAILURE() << "never showed \"" << text << "\":\n" << Screen();
        return false;
    }
    void TypeText(const std::string& text) {
        for (char ch : text) terminal_.Character(static_cast<unsigned char>(ch));
    }

    // The picture, the notice and the terms, to the menu bar.
    bool ToTheMenuBar() {
        if (!terminal_.WaitFor([&] { return PictureShown(terminal_); }, 10000)) {
            ADD_FAILURE() << "no picture:\n" << Screen();
            return false;
        }
        terminal_.Character('x');
        if (!WaitShowing("NOTICE")) return false;
        terminal_.Character(' ');
        if (!WaitShowing("Press [F7]")) return false;
        terminal_.FunctionKey(7);
        return WaitShowing("Spring 1990");
    }

    // From the menu bar into the information form, the date, the name and the ZIP code
    // typed, to its menu's Print item (Esc on the form opens the menu).
    bool ToThePrintItem(const std::string& name) {
        terminal_.Character('m');
        terminal_.Key(VTERM_KEY_ENTER);
        if (!WaitShowing("Fill in the Form")) return false;
        terminal_.Key(VTERM_KEY_ENTER);
        if (!WaitShowing("Mail/Fax Information Form")) return false;
        TypeText("12/22/26" + name);  // the date fills its field: on to the name
        for (int field = 2; field < 10; ++field) terminal_.Key(VTERM_KEY_ENTER);
        TypeText("01890");  // the tenth field: the ZIP code
        if (!WaitShowing("ZIP Code: 01890") || !WaitShowing("Name: " + name)) return false;
        terminal_.Key(VTERM_KEY_ESCAPE);
        return WaitShowing("Print the Form");
    }

    // Enter on the Print item; true once the printing notice has been drawn and the form
    // menu is back without it (the printer took the job).
    bool Print() {
        const std::size_t before = terminal_.Written().size();
        terminal_.Key(VTERM_KEY_ENTER);
        return terminal_.WaitFor([&] {
            return terminal_.Written().find("Please wait", before) != std::string::npos &&
                   Showing("Print the Form") && !Showing("Please wait");
        });
    }
    // Enter on Try Again of the printer's error menu; true once the notice beneath it has
    // gone and the form is back (the printer took the job). The form is then open for
    // editing again, as the menus' choice numbers have it (2 is also "Edit the Form Again").
    bool TryAgain() {
        const std::size_t before = terminal_.Written().size();
        terminal_.Key(VTERM_KEY_ENTER);
        return terminal_.WaitFor([&] {
            return terminal_.Written().size() > before && !Showing("Printer Not Ready") &&
                   !Showing("Please wait") && Showing("Mail/Fax Information Form");
        });
    }

  private:
    int rows_;
    e2e::VtermPty terminal_;
};

}  // namespace kestravon::testing
