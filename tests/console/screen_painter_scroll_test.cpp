// A scrolled screen is moved on the terminal by deleting or inserting lines; what the
// terminal then shows must still be the screen model, cell for cell. libvterm plays the
// terminal.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/cp437.h"
#include "console/screen_model.h"
#include "console/screen_painter.h"
#include "tests/console/painted_terminal.h"

namespace kestravon::console {
namespace {

void ExpectSame(const PaintedTerminal& terminal, const ScreenModel& model, const char* when) {
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& cell = model.CellAt(column, row);
            ASSERT_EQ(terminal.Glyph(column, row), Cp437ToUnicode(cell.ch))
                << when << " at " << column << "," << row;
            const int dosBackground = (cell.attr >> 4) & 7;
            static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
            ASSERT_EQ(terminal.Background(column, row), kAnsi[dosBackground])
                << when << " at " << column << "," << row;
        }
    }
}

void FillRows(ScreenModel& model, std::mt19937& random) {
    std::uniform_int_distribution<int> letter('A', 'Z');
    std::uniform_int_distribution<int> colour(0, 7);
    for (int row = 1; row <= kRows; ++row) {
        model.SetAttribute(static_cast<std::uint8_t>(colour(random) << 4 | 0x0F));
        model.GotoXy(1, row);
        for (int column = 1; column < kColumns; ++column) {
            model.Write(static_cast<std::uint8_t>(letter(random)));
        }
    }
}

TEST(ScreenPainterScroll, DeletedAndInsertedLinesMoveOnTheTerminalAndTheScreenStaysExact) {
    std::mt19937 random(7);
    ScreenModel model;
    model.SetWindow(1, 1, 80, 25);
    FillRows(model, random);
    ScreenPainter painter(ColourDepth::kAnsi16, CursorStrings{});
    PaintedTerminal terminal;
    const CursorState hidden{false, 1, 1};
    terminal.Feed(painter.Paint(model, hidden));
    ExpectSame(terminal, model, "first frame");

    // The quit path: the working area scrolls up a line at a time under rows 1-4.
    model.SetWindow(1, 1, 80, 24);
    for (int step = 0; step < 3; ++step) {
        model.GotoXy(1, 5);
        model.SetAttribute(0x1F);
        model.DeleteLine();
        const std::string bytes = painter.Paint(model, hidden);
        EXPECT_NE(bytes.find("\x1b[5;24r"), std::string::npos);
        EXPECT_LT(bytes.size(), 500u) << "a scroll of one line redrew the area";
        terminal.Feed(bytes);
        ExpectSame(terminal, model, "after deleting a line");
    }

    // Lines inserted in the middle, and a text that scrolls several lines at once.
    model.GotoXy(1, 10);
    model.InsertLine();
    model.InsertLine();
    terminal.Feed(painter.Paint(model, hidden));
    ExpectSame(terminal, model, "after inserting two lines");
    model.GotoXy(1, 24);
    model.SetAttribute(0x4E);
    model.Write("one\r\ntwo\r\nthree\r\n");
    terminal.Feed(painter.Paint(model, hidden));
    ExpectSame(terminal, model, "after a text scrolled three lines");
}

TEST(ScreenPainterScroll, ABoxScrollingItsOwnColumnsStillMovesByLines) {
    // A window narrower than the screen scrolls; the cells beside it stay, different on
    // every row, so no row is moved whole. The region is still taken and the cells beside
    // the box are put right afterwards.
    std::mt19937 random(5);
    ScreenModel model;
    FillRows(model, random);
    ScreenPainter painter(ColourDepth::kAnsi16, CursorStrings{});
    PaintedTerminal terminal;
    const CursorState hidden{false, 1, 1};
    terminal.Feed(painter.Paint(model, hidden));
    model.SetWindow(2, 6, 73, 20);
    for (const bool down : {true, false, true}) {
        model.GotoXy(1, 1);
        if (down) {
            model.DeleteLine();
        } else {
            model.InsertLine();
        }
        const std::string bytes = painter.Paint(model, hidden);
        EXPECT_NE(bytes.find("\x1b[6;20r"), std::string::npos);
        terminal.Feed(bytes);
        ExpectSame(terminal, model, down ? "after deleting a line" : "after inserting a line");
    }
}

TEST(ScreenPainterScroll, WithoutScrollRegionsEveryChangedCellIsDrawn) {
    std::mt19937 random(11);
    ScreenModel model;
    FillRows(model, random);
    ScreenPainter painter(ColourDepth::kAnsi16, CursorStrings{}, false);
    PaintedTerminal terminal;
    const CursorState hidden{false, 1, 1};
    terminal.Feed(painter.Paint(model, hidden));
    model.GotoXy(1, 5);
    model.DeleteLine();
    const std::string bytes = painter.Paint(model, hidden);
    EXPECT_EQ(bytes.find("r\x1b["), std::string::npos);
    terminal.Feed(bytes);
    ExpectSame(terminal, model, "after deleting a line");
}

}  // namespace
}  // namespace kestravon::console
