// The catalog over SSH looks as it does on a local terminal: for each TERM and locale the
// client brings, the screens at the menu bar, after the client's window grew, shrank below
// 80 x 25 and came back, match cell by cell (glyph, colours, bold and reverse) those of the
// same program started in a local terminal of the same kind.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/serve/remote_catalog.h"
#include "tests/support/catalog_picture.h"

namespace kestravon::serve {
namespace {

struct TerminalCase {
    const char* term;
    const char* lang;  // empty: none sent
};

void PrintTo(const TerminalCase& c, std::ostream* os) {
    *os << c.term << ", LANG=" << (*c.lang ? c.lang : "(none)");
}

bool Showing(const e2e::VtermPty& terminal, int rows, const std::string& text) {
    return testing::ScreenShows(terminal, text, rows);
}

// The same keys through the opening screens, each once the program (here or at the far
// end) waits for it with its screen drawn.
testing::Waited ToTheMenuBar(e2e::VtermPty& terminal, pid_t program) {
    const std::vector<std::pair<std::function<bool()>, std::function<void()>>> steps{
        {[&] { return testing::PictureShown(terminal); }, [&] { terminal.Character('x'); }},
        {[&] { return Showing(terminal, 25, "NOTICE"); }, [&] { terminal.Character(' '); }},
        {[&] { return Showing(terminal, 25, "Press [F7]"); }, [&] { terminal.FunctionKey(7); }},
        {[&] { return Showing(terminal, 25, "Spring 1990"); }, [] {}},
    };
    for (const auto& [shown, key] : steps) {
        if (testing::Waited waited = terminal.WaitFor(shown); !waited) return waited;
        if (testing::Waited idle = terminal.WaitUntilIdle(program); !idle) return idle;
        key();
    }
    return testing::Waited{true, 0, {}};
}

std::string Describe(const e2e::VtermPty& terminal, const VTermScreenCell& cell) {
    std::ostringstream text;
    text << "U+" << std::hex << static_cast<unsigned>(cell.chars[0]) << " fg "
         << terminal.RgbOf(cell.fg) << " bg " << terminal.RgbOf(cell.bg) << std::dec << " bold "
         << cell.attrs.bold << " reverse " << cell.attrs.reverse;
    return text.str();
}

::testing::AssertionResult SameScreens(const e2e::VtermPty& local, const e2e::VtermPty& remote,
                                       int columns, int rows) {
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            const auto a = local.CellAt(column, row);
            const auto b = remote.CellAt(column, row);
            if (a.chars[0] != b.chars[0] || local.RgbOf(a.fg) != remote.RgbOf(b.fg) ||
                local.RgbOf(a.bg) != remote.RgbOf(b.bg) || a.attrs.bold != b.attrs.bold ||
                a.attrs.reverse != b.attrs.reverse || a.attrs.blink != b.attrs.blink) {
                return ::testing::AssertionFailure()
                       << "column " << column << ", row " << row << ": local " << Describe(local, a)
                       << ", over SSH " << Describe(remote, b)
                       << "\nlocal row:  " << local.RowText(row)
                       << "\nremote row: " << remote.RowText(row);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Waits until the screen over SSH is the local one, which stands: what the far end drew is
// still on its way through sshd and ssh when the program there is done.
::testing::AssertionResult BecomesTheSame(const e2e::VtermPty& local, e2e::VtermPty& remote,
                                          int columns, int rows) {
    ::testing::AssertionResult same = ::testing::AssertionSuccess();
    const testing::Waited waited = remote.WaitFor([&] {
        same = SameScreens(local, remote, columns, rows);
        return static_cast<bool>(same);
    });
    if (waited) return same;
    return ::testing::AssertionFailure()
           << "after " << testing::SecondsText(waited.tookMs) << ", " << same.message();
}

class RemoteTerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(RemoteTerminal, LooksAsOnALocalTerminalThroughResizes) {
    const auto& c = GetParam();
    CatalogServer server;
    std::map<std::string, std::string> sent;
    if (*c.lang) sent["LANG"] = c.lang;
    RemoteCatalog visitor(server.sshd, c.term, sent);
    e2e::VtermPty local({kProgram.string(), "--catalog=" + kCatalog.string()},
                        e2e::TerminalEnvironment(c.term, "", "", c.lang));
    auto& remote = visitor.Terminal();
    const auto farEnd = visitor.Program();
    ASSERT_TRUE(farEnd);
    ASSERT_TRUE(ToTheMenuBar(local, local.Pid())) << "local";
    ASSERT_TRUE(ToTheMenuBar(remote, *farEnd)) << "over SSH";
    EXPECT_TRUE(BecomesTheSame(local, remote, 80, 25));

    // Larger, smaller than the catalog needs (its notice), and back.
    for (const auto& [columns, rows] : {std::pair{100, 30}, {70, 20}, {80, 25}}) {
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
        local.Resize(columns, rows);
        visitor.Resize(columns, rows);
        ASSERT_TRUE(local.WaitUntilIdle());
        EXPECT_TRUE(BecomesTheSame(local, remote, columns, rows));
    }
    EXPECT_TRUE(Showing(remote, 25, "Spring 1990"));
    // And a key after it all still acts the same at both ends.
    local.Key(VTERM_KEY_ENTER);
    remote.Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(local.WaitFor([&] { return Showing(local, 25, "Parts Selection"); }));
    ASSERT_TRUE(local.WaitUntilIdle());
    EXPECT_TRUE(BecomesTheSame(local, remote, 80, 25));
}

INSTANTIATE_TEST_SUITE_P(
    TermAndLocale, RemoteTerminal,
    ::testing::Values(TerminalCase{"tmux-256color", "C.UTF-8"}, TerminalCase{"tmux-256color", ""},
                      TerminalCase{"xterm-256color", "C.UTF-8"}, TerminalCase{"xterm-256color", ""},
                      TerminalCase{"linux", "C.UTF-8"}, TerminalCase{"linux", ""}));

}  // namespace
}  // namespace kestravon::serve
