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
                    const std::map<std::string, std::string>& env, int columns = 80,
                    int rows = 25)
        : rows_(rows), terminal_(argv, env, columns, rows) {}

    e2e::VtermPty& terminal() { return terminal_; }
    const e2e::VtermPty& terminal() const { return terminal_; }

    void resize(int columns, int rows) {
        rows_ = rows;
        terminal_.resize(columns, rows);
    }

    bool showing(const std::string& text) const {
        for (int row = 1; row <= rows_; ++row) {
            if (terminal_.rowText(row).find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::string screen() const {
        std::string text;
        for (int row = 1; row <= rows_; ++row) text += terminal_.rowText(row) + "\n";
        return text;
    }
    bool waitShowing(const std::string& text, int timeoutMs = 10000) {
        if (terminal_.waitFor([&] { return showing(text); }, timeoutMs)) return true;
        ADD_FAILURE() << "never showed \"" << text << "\":\n" << screen();
        return false;
    }
    void typeText(const std::string& text) {
        for (char ch : text) terminal_.character(static_cast<unsigned char>(ch));
    }

    // The picture, the notice and the terms, to the menu bar.
    bool toTheMenuBar() {
        if (!terminal_.waitFor([&] { return PictureShown(terminal_); }, 10000)) {
            ADD_FAILURE() << "no picture:\n" << screen();
            return false;
        }
        terminal_.character('x');
        if (!waitShowing("NOTICE")) return false;
        terminal_.character(' ');
        if (!waitShowing("Press [F7]")) return false;
        terminal_.functionKey(7);
        return waitShowing("Spring 1990");
    }

    // From the menu bar into the information form, the date, the name and the ZIP code
    // typed, to its menu's Print item (Esc on the form opens the menu).
    bool toThePrintItem(const std::string& name) {
        terminal_.character('m');
        terminal_.key(VTERM_KEY_ENTER);
        if (!waitShowing("Fill in the Form")) return false;
        terminal_.key(VTERM_KEY_ENTER);
        if (!waitShowing("Mail/Fax Information Form")) return false;
        typeText("12/22/26" + name);  // the date fills its field: on to the name
        for (int field = 2; field < 10; ++field) terminal_.key(VTERM_KEY_ENTER);
        typeText("01890");  // the tenth field: the ZIP code
        if (!waitShowing("ZIP Code: 01890") || !waitShowing("Name: " + name)) return false;
        terminal_.key(VTERM_KEY_ESCAPE);
        return waitShowing("Print the Form");
    }

    // Enter on the Print item; true once the printing notice has been drawn and the form
    // menu is back without it (the printer took the job).
    bool print() {
        const std::size_t before = terminal_.written().size();
        terminal_.key(VTERM_KEY_ENTER);
        return terminal_.waitFor([&] {
            return terminal_.written().find("Please wait", before) != std::string::npos &&
                   showing("Print the Form") && !showing("Please wait");
        });
    }
    // Enter on Try Again of the printer's error menu; true once the notice beneath it has
    // gone and the form is back (the printer took the job). The form is then open for
    // editing again, as the menus' choice numbers have it (2 is also "Edit the Form Again").
    bool tryAgain() {
        const std::size_t before = terminal_.written().size();
        terminal_.key(VTERM_KEY_ENTER);
        return terminal_.waitFor([&] {
            return terminal_.written().size() > before && !showing("Printer Not Ready") &&
                   !showing("Please wait") && showing("Mail/Fax Information Form");
        });
    }

  private:
    int rows_;
    e2e::VtermPty terminal_;
};

}  // namespace kestravon::testing
