// What one line of scrolling in the results list costs on a terminal: the frames the list
// presented, painted into libvterm. The lines that move must go as a scroll region with
// a line deletion or insertion, only the entering line drawn, whatever stands beneath
// the list to its right.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/screen_painter.h"
#include "tests/console/painted_terminal.h"
#include "tests/selection/results_fixture.h"

namespace kestravon::testing {
namespace {

int ChangedCells(const console::Frame& a, const console::Frame& b) {
    int changed = 0;
    for (int row = 1; row <= console::kRows; ++row) {
        for (int column = 1; column <= console::kColumns; ++column) {
            changed += a.CharAt(column, row) != b.CharAt(column, row) ||
                       a.AttrAt(column, row) != b.AttrAt(column, row);
        }
    }
    return changed;
}

TEST(ResultsListTraffic, OneLineOfScrollingGoesAsAScrollRegion) {
    // Beneath the list: blank, or a different text on every row (as a menu screen has).
    for (const bool busyBeneath : {false, true}) {
        ResultsHarness h;
        if (busyBeneath) {
            auto& screen = h.console.Screen();
            for (int row = 1; row <= 24; ++row) {
                screen.GotoXy(1, row);
                screen.SetAttribute(static_cast<std::uint8_t>(0x10 * (row % 7) + 0x0F));
                screen.Write(std::string(80, static_cast<char>('a' + row)));
            }
        }
        h.SetParts(NumberedParts(40));
        h.BrowseUntilOut("<Down><Up>");
        const auto& frames = h.backend.Frames();
        ASSERT_EQ(frames.size(), 3u);

        const console::CursorState hidden{false, 1, 1};
        console::ScreenPainter scrolling(console::ColourDepth::kAnsi16, console::CursorStrings{});
        console::ScreenPainter cellsOnly(console::ColourDepth::kAnsi16, console::CursorStrings{},
                                         false);
        console::PaintedTerminal terminal;
        const std::string whole = scrolling.Paint(frames[0].Model(), hidden);
        terminal.Feed(whole);
        cellsOnly.Paint(frames[0].Model(), hidden);
        const char* steps[] = {"Down", "Up"};
        for (std::size_t i = 1; i <= 2; ++i) {
            const auto model = frames[i].Model();
            const std::string bytes = scrolling.Paint(model, hidden);
            const std::string cellBytes = cellsOnly.Paint(model, hidden);
            terminal.Feed(bytes);
            EXPECT_TRUE(console::ShowsModel(terminal, model, console::ColourDepth::kAnsi16))
                << steps[i - 1];
            // The part lines (rows 5-18) move: a region, one line out, one line in.
            EXPECT_NE(bytes.find("\x1b[5;18r"), std::string::npos) << steps[i - 1];
            EXPECT_NE(bytes.find(i == 1 ? "\x1b[1M" : "\x1b[1L"), std::string::npos);
            // Beside a blank screen the moved lines cost nothing; cells that differ beside
            // the box (different text on every row) are drawn after the scroll.
            EXPECT_LT(bytes.size() * (busyBeneath ? 1 : 2), cellBytes.size()) << steps[i - 1];
            std::printf(
                "%s beneath, %s of one line: %zu bytes with a scroll region, %zu "
                "drawing the %d changed cells, %zu the whole screen\n",
                busyBeneath ? "text" : "blank", steps[i - 1], bytes.size(), cellBytes.size(),
                ChangedCells(frames[i - 1], frames[i]), whole.size());
        }
    }
}

}  // namespace
}  // namespace kestravon::testing
