#pragma once
// A shell over the headless back-end and a fixture catalog, for calling the shell's
// operations directly.

#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless_backend.h"
#include "console/system_log.h"
#include "shell/program.h"
#include "tests/support/fixture_catalog.h"

namespace kestravon::testing {

// Records which subsystem actions the menus started.
struct RecordedActions : shell::ProgramActions {
    void RunLookup(shell::Program&, std::uint8_t kind) override {
        calls.push_back("lookup " + std::to_string(kind));
    }
    void RunMailForm(shell::Program&) override { calls.push_back("form"); }
    void RunParametricInquiry(shell::Program&) override { calls.push_back("inquiry"); }
    std::vector<std::string> calls;
};

// Backend: the headless back-end or a test's own kind of it.
template <typename Backend = console::HeadlessBackend>
struct BasicShellHarness {
    explicit BasicShellHarness(bool monoDisplay = false, bool forceMono = false,
                               console::PrinterSettings printer = {})
        : backend("", monoDisplay),
          console(backend, console::CatalogDir(catalog.Dir()), std::move(printer), log),
          program(console, actions) {
        program.display.MonoDisplay = monoDisplay;
        program.display.ForceMono = forceMono;
    }

    // Runs f, which is expected to end the program, and returns how it ended.
    template <typename F>
    console::ProgramExit ExpectExit(F&& f) {
        try {
            f();
        } catch (const console::ProgramExit& exit) {
            return exit;
        }
        ADD_FAILURE() << "the program did not end";
        return {};
    }

    // The screen as the program holds it now (not only the last presented frame).
    std::string Row(int r) { return console.Screen().RowText(r); }
    std::uint8_t Ch(int column, int r) { return console.Screen().CellAt(column, r).ch; }
    std::uint8_t Attr(int column, int r) { return console.Screen().CellAt(column, r).attr; }
    // The text of a message box on the screen: each row's text between its borders,
    // trimmed, a line each.
    std::string BoxText() {
        std::string text;
        for (int r = 1; r <= console::kRows - 1; ++r) {
            std::string row = Row(r);
            const auto left = row.find('\xB3');
            const auto right = row.rfind('\xB3');
            if (left == std::string::npos || right == left) continue;
            row = row.substr(left + 1, right - left - 1);
            row.erase(0, row.find_first_not_of(' '));
            row.erase(row.find_last_not_of(' ') + 1);
            text += row + "\n";
        }
        return text;
    }

    FixtureCatalog catalog;
    Backend backend;
    console::MemoryLog log;  // what the program wrote to the system log
    console::Console console;
    RecordedActions actions;
    shell::Program program;
};

using ShellHarness = BasicShellHarness<>;

// Help pages 1..n, page k titled "Page k" with one line "Help k".
inline std::vector<shell::HelpPage> NumberedHelpPages(int n) {
    std::vector<shell::HelpPage> pages;
    for (int k = 1; k <= n; ++k) {
        pages.push_back(HelpPage("Page " + std::to_string(k), {"Help " + std::to_string(k)}));
    }
    return pages;
}

}  // namespace kestravon::testing
