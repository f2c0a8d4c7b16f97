// What opening and closing one boxed panel costs on a real terminal: the real program
// with the sample catalog in libvterm, the bytes it writes set against the cells that
// changed. Only changed cells may be sent, so the bytes stay a small multiple of them.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "console/screen_model.h"
#include "tests/e2e/vterm_pty.h"
#include "tests/support/catalog_picture.h"

namespace kestravon::e2e {
namespace {

struct CellLook {
    std::uint32_t ch, fg, bg;
    bool operator==(const CellLook&) const = default;
};
using Snapshot = std::array<CellLook, console::kCells>;

Snapshot SnapshotOf(const VtermPty& terminal) {
    Snapshot shot{};
    for (int row = 1; row <= console::kRows; ++row) {
        for (int column = 1; column <= console::kColumns; ++column) {
            const VTermScreenCell cell = terminal.CellAt(column, row);
            // An erased cell holds no character; it shows a space all the same.
            const std::uint32_t ch = cell.chars[0] == 0 ? U' ' : cell.chars[0];
            shot[console::CellIndex(column, row)] =
                CellLook{ch, terminal.RgbOf(cell.fg), terminal.RgbOf(cell.bg)};
        }
    }
    return shot;
}

bool Showing(const VtermPty& terminal, const std::string& text) {
    return testing::ScreenShows(terminal, text);
}

int ChangedCells(const Snapshot& a, const Snapshot& b) {
    int changed = 0;
    for (std::size_t i = 0; i < a.size(); ++i) changed += a[i] == b[i] ? 0 : 1;
    return changed;
}

TEST(PanelTraffic, OpeningAndClosingABoxedPanelSendsOnlyWhatChanged) {
    const std::filesystem::path binary = KESTRAVON_BINARY_DIR;
    ASSERT_TRUE(std::filesystem::exists(binary / "catalog" / "ts.mnu"));
    struct Case {
        const char* colorTerm;
        bool mono;
    };
    for (const Case c : {Case{"", false}, Case{"truecolor", false}, Case{"", true}}) {
        const char* colorTerm = c.colorTerm;
        std::vector<std::string> argv{(binary / "kestravon").string(),
                                      "--catalog=" + (binary / "catalog").string()};
        if (c.mono) argv.push_back("m");
        VtermPty terminal(argv, TerminalEnvironment("xterm-256color", colorTerm));
        // The picture (none in monochrome), the notice, then the terms prompt.
        if (!c.mono) {
            ASSERT_TRUE(terminal.WaitFor([&] { return Showing(terminal, "\xe2\x96"); }));
            terminal.Character('x');
        }
        ASSERT_TRUE(terminal.WaitFor([&] { return Showing(terminal, "NOTICE"); }));
        terminal.Character(' ');
        ASSERT_TRUE(terminal.WaitFor(
            [&] { return terminal.RowText(24).find("Press [F7]") != std::string::npos; }));
        ASSERT_TRUE(terminal.WaitUntilIdle());  // the terms throw away what was typed ahead
        terminal.FunctionKey(7);
        ASSERT_TRUE(terminal.WaitFor(
            [&] { return terminal.RowText(1).find("Spring 1990") != std::string::npos; }));
        ASSERT_TRUE(terminal.WaitUntilIdle());

        const Snapshot welcome = SnapshotOf(terminal);
        std::size_t before = terminal.Written().size();
        terminal.Key(VTERM_KEY_ENTER);
        ASSERT_TRUE(terminal.WaitFor(
            [&] { return terminal.RowText(5).find("Parts Selection") != std::string::npos; }));
        ASSERT_TRUE(terminal.WaitUntilIdle());
        const Snapshot opened = SnapshotOf(terminal);
        const std::size_t openBytes = terminal.Written().size() - before;
        const int openCells = ChangedCells(welcome, opened);

        before = terminal.Written().size();
        terminal.Key(VTERM_KEY_ESCAPE);
        ASSERT_TRUE(terminal.WaitFor(
            [&] { return terminal.RowText(5).find("Parts Selection") == std::string::npos; }));
        ASSERT_TRUE(terminal.WaitUntilIdle());
        const std::size_t closeBytes = terminal.Written().size() - before;
        const int closeCells = ChangedCells(opened, SnapshotOf(terminal));
        EXPECT_EQ(SnapshotOf(terminal), welcome);  // the screen beneath, exactly

        std::printf(
            "%s COLORTERM=%s: open %zu bytes for %d changed cells, close %zu bytes for %d\n",
            c.mono ? "monochrome" : "colour", colorTerm, openBytes, openCells, closeBytes,
            closeCells);
        EXPECT_GT(openCells, 300);
        // A cell costs its character (up to 3 bytes) and now and then a colour change or
        // a cursor move; a whole-screen redraw would be several times this.
        EXPECT_LT(openBytes, static_cast<std::size_t>(openCells) * 6);
        EXPECT_LT(closeBytes, static_cast<std::size_t>(closeCells) * 6);
    }
}

}  // namespace
}  // namespace kestravon::e2e
