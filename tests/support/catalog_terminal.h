#pragma once
// The real catalog program in a terminal of the test's (libvterm in a pseudo-terminal),
// started directly or through ssh: its screens read as text and the usual ways through
// them, the opening screens and the information form.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/vterm_pty.h"
#include "tests/support/catalog_picture.h"
#include "tests/support/wait.h"

namespace kestravon::testing {

class CatalogTerminal {
  public:
    CatalogTerminal(const std::vector<std::string>& argv,
                    const std::map<std::string, std::string>& env, int columns = 80, int rows = 25)
        : rows_(rows), terminal_(argv, env, columns, rows) {}
    virtual ~CatalogTerminal() = default;
    CatalogTerminal(const CatalogTerminal&) = delete;
    CatalogTerminal& operator=(const CatalogTerminal&) = delete;

    e2e::VtermPty& Terminal() { return terminal_; }
    const e2e::VtermPty& Terminal() const { return terminal_; }

    void Resize(int columns, int rows) {
        rows_ = rows;
        terminal_.Resize(columns, rows);
    }

    bool Showing(const std::string& text) const { return ScreenShows(terminal_, text, rows_); }
    std::string Screen() const { return terminal_.ScreenText(); }
    Waited WaitShowing(const std::string& text) {
        Waited waited = terminal_.WaitFor([&] { return Showing(text); });
        if (!waited) waited.seen = "never showed \"" + text + "\":\n" + waited.seen;
        return waited;
    }
    void TypeText(const std::string& text) {
        for (char ch : text) terminal_.Character(static_cast<unsigned char>(ch));
    }

    // Waits until the program waits for a key. A key typed sooner may be thrown away: the
    // terms, for one, throw away what was typed ahead of them.
    Waited ReadyForKey() {
        const std::optional<pid_t> program = ProgramPid();
        if (!program) return Waited{false, 0, "the program was not found\n"};
        return terminal_.WaitUntilIdle(*program);
    }

    // The picture, the notice and the terms, to the menu bar, each key once the program
    // waits for it.
    Waited ToTheMenuBar() {
        if (Waited picture = terminal_.WaitFor([&] { return PictureShown(terminal_); }); !picture) {
            picture.seen = "no picture:\n" + picture.seen;
            return picture;
        }
        if (Waited ready = ReadyForKey(); !ready) return ready;
        terminal_.Character('x');
        if (Waited notice = WaitShowing("NOTICE"); !notice) return notice;
        if (Waited ready = ReadyForKey(); !ready) return ready;
        terminal_.Character(' ');
        if (Waited terms = WaitShowing("Press [F7]"); !terms) return terms;
        if (Waited ready = ReadyForKey(); !ready) return ready;
        terminal_.FunctionKey(7);
        return WaitShowing("Spring 1990");
    }

    // From the menu bar into the information form, the date, the name and the ZIP code
    // typed, to its menu's Print item (Esc on the form opens the menu).
    Waited ToThePrintItem(const std::string& name) {
        terminal_.Character('m');
        terminal_.Key(VTERM_KEY_ENTER);
        if (Waited menu = WaitShowing("Fill in the Form"); !menu) return menu;
        terminal_.Key(VTERM_KEY_ENTER);
        if (Waited form = WaitShowing("Mail/Fax Information Form"); !form) return form;
        TypeText("12/22/26" + name);  // the date fills its field: on to the name
        for (int field = 2; field < 10; ++field) terminal_.Key(VTERM_KEY_ENTER);
        TypeText("01890");  // the tenth field: the ZIP code
        if (Waited zip = WaitShowing("ZIP Code: 01890"); !zip) return zip;
        if (Waited typed = WaitShowing("Name: " + name); !typed) return typed;
        terminal_.Key(VTERM_KEY_ESCAPE);
        return WaitShowing("Print the Form");
    }

    // Enter on the Print item; met once the printing notice has been drawn and the form
    // menu is back without it (the printer took the job).
    Waited Print() {
        const std::size_t before = terminal_.Written().size();
        terminal_.Key(VTERM_KEY_ENTER);
        return terminal_.WaitFor([&] {
            return terminal_.Written().find("Please wait", before) != std::string::npos &&
                   Showing("Print the Form") && !Showing("Please wait");
        });
    }
    // Enter on Try Again of the printer's error menu; met once the notice beneath it has
    // gone and the form is back (the printer took the job). The form is then open for
    // editing again, as the menus' choice numbers have it (2 is also "Edit the Form Again").
    Waited TryAgain() {
        const std::size_t before = terminal_.Written().size();
        terminal_.Key(VTERM_KEY_ENTER);
        return terminal_.WaitFor([&] {
            return terminal_.Written().size() > before && !Showing("Printer Not Ready") &&
                   !Showing("Please wait") && Showing("Mail/Fax Information Form");
        });
    }

  protected:
    // The program the keys are for: the one the terminal started, unless it runs further
    // away (at the far end of ssh).
    virtual std::optional<pid_t> ProgramPid() { return terminal_.Pid(); }

  private:
    int rows_;
    e2e::VtermPty terminal_;
};

}  // namespace kestravon::testing
