// The catalog over SSH looks as it does on a local terminal: for each TERM and locale the
// client brings, the screens at the menu bar, after the client's window grew, shrank below
// 80 x 25 and came back, match cell by cell (glyph, colours, bold and reverse) those of the
// same program started in a local terminal of the same kind.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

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

// Pumps until the program has written nothing for 200 ms (at most 5 s).
void Settle(e2e::VtermPty& terminal) {
    for (int round = 0; round < 50; ++round) {
        const std::size_t before = terminal.Written().size();
        terminal.Pump(200);
        if (terminal.Written().size() == before) return;
    }
}

bool Showing(const e2e::VtermPty& terminal, int rows, const std::string& text) {
    return testing::ScreenShows(terminal, text, rows);
}

// The same keys through the opening screens, the first once the picture stands.
bool ToTheMenuBar(e2e::VtermPty& terminal) {
    auto wait = [&](const char* text) {
        return terminal.WaitFor([&] { return Showing(terminal, 25, text); }, 10000);
    };
    if (!terminal.WaitFor([&] { return testing::PictureShown(terminal); }, 10000)) return false;
    Settle(terminal);
    terminal.Character('x');
    if (!wait("NOTICE")) return false;
    terminal.Character(' ');
    if (!wait("Press [F7]")) return false;
    terminal.FunctionKey(7);
    if (!wait("Spring 1990")) return false;
    Settle(terminal);
    return true;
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
    ASSERT_TRUE(ToTheMenuBar(local)) << "local";
    ASSERT_TRUE(ToTheMenuBar(remote)) << visitor.Screen();
    EXPECT_TRUE(SameScreens(local, remote, 80, 25));

    // Larger, smaller than the catalog needs (its notice), and back.
    for (const auto& [columns, rows] : {std::pair{100, 30}, {70, 20}, {80, 25}}) {
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
        local.Resize(columns, rows);
        visitor.Resize(columns, rows);
        Settle(local);
        Settle(remote);
        EXPECT_TRUE(SameScreens(local, remote, columns, rows));
    }
    EXPECT_TRUE(Showing(remote, 25, "Spring 1990"));
    // And a key after it all still acts the same at both ends.
    local.Key(VTERM_KEY_ENTER);
    remote.Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(remote.WaitFor([&] { return Showing(remote, 25, "Parts Selection"); }));
    Settle(local);
    Settle(remote);
    EXPECT_TRUE(SameScreens(local, remote, 80, 25));
}

INSTANTIATE_TEST_SUITE_P(
    TermAndLocale, RemoteTerminal,
    ::testing::Values(TerminalCase{"tmux-256color", "C.UTF-8"}, TerminalCase{"tmux-256color", ""},
                      TerminalCase{"xterm-256color", "C.UTF-8"}, TerminalCase{"xterm-256color", ""},
                      TerminalCase{"linux", "C.UTF-8"}, TerminalCase{"linux", ""}));

}  // namespace
}  // namespace kestravon::serve
