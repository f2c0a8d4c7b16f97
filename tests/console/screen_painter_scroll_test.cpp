// A scrolled screen is moved on the terminal by deleting or inserting lines; what the
// terminal then shows must still be the screen model, cell for cell. libvterm plays the
// terminal.

#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <random>
#include <string>

#include "console/cp437.h"
#include "console/screen_model.h"
#include "console/screen_painter.h"

namespace kestravon::console {
namespace {

class Emulator {
  public:
    Emulator() : vterm_(vterm_new(kRows, kColumns), vterm_free) {
        vterm_set_utf8(vterm_.get(), 1);
        screen_ = vterm_obtain_screen(vterm_.get());
        vterm_screen_reset(screen_, 1);
    }
    void feed(const std::string& bytes) {
        vterm_input_write(vterm_.get(), bytes.data(), bytes.size());
    }
    char32_t glyph(int column, int row) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
        return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    }
    // Background colour index as libvterm holds it (indexed colours in ANSI-16 mode).
    int background(int column, int row) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
        return VTERM_COLOR_IS_INDEXED(&cell.bg) ? cell.bg.indexed.idx : -1;
    }

  private:
    std::unique_ptr<VTerm, decltype(&vterm_free)> vterm_;
    VTermScreen* screen_ = nullptr;
};

void expectSame(const Emulator& terminal, const ScreenModel& model, const char* when) {
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& cell = model.cell(column, row);
            ASSERT_EQ(terminal.glyph(column, row), cp437ToUnicode(cell.ch))
                << when << " at " << column << "," << row;
            const int dosBackground = (cell.attr >> 4) & 7;
            static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
            ASSERT_EQ(terminal.background(column, row), kAnsi[dosBackground])
                << when << " at " << column << "," << row;
        }
    }
}

void fillRows(ScreenModel& model, std::mt19937& random) {
    std::uniform_int_distribution<int> letter('A', 'Z');
    std::uniform_int_distribution<int> colour(0, 7);
    for (int row = 1; row <= kRows; ++row) {
        model.setAttribute(static_cast<std::uint8_t>(colour(random) << 4 | 0x0F));
        model.gotoXY(1, row);
        for (int column = 1; column < kColumns; ++column) {
            model.write(static_cast<std::uint8_t>(letter(random)));
        }
    }
}

TEST(ScreenPainterScroll, DeletedAndInsertedLinesMoveOnTheTerminalAndTheScreenStaysExact) {
    std::mt19937 random(7);
    ScreenModel model;
    model.setWindow(1, 1, 80, 25);
    fillRows(model, random);
    ScreenPainter painter(ColourDepth::kAnsi16, CursorStrings{});
    Emulator terminal;
    const CursorState hidden{false, 1, 1};
    terminal.feed(painter.paint(model, hidden));
    expectSame(terminal, model, "first frame");

    // The quit path: the working area scrolls up a line at a time under rows 1-4.
    model.setWindow(1, 1, 80, 24);
    for (int step = 0; step < 3; ++step) {
        model.gotoXY(1, 5);
        model.setAttribute(0x1F);
        model.deleteLine();
        const std::string bytes = painter.paint(model, hidden);
        EXPECT_NE(bytes.find("\x1b[5;24r"), std::string::npos);
        EXPECT_LT(bytes.size(), 500u) << "a scroll of one line redrew the area";
        terminal.feed(bytes);
        expectSame(terminal, model, "after deleting a line");
    }

    // Lines inserted in the middle, and a text that scrolls several lines at once.
    model.gotoXY(1, 10);
    model.insertLine();
    model.insertLine();
    terminal.feed(painter.paint(model, hidden));
    expectSame(terminal, model, "after inserting two lines");
    model.gotoXY(1, 24);
    model.setAttribute(0x4E);
    model.write("one\r\ntwo\r\nthree\r\n");
    terminal.feed(painter.paint(model, hidden));
    expectSame(terminal, model, "after a text scrolled three lines");
}

TEST(ScreenPainterScroll, WithoutScrollRegionsEveryChangedCellIsDrawn) {
    std::mt19937 random(11);
    ScreenModel model;
    fillRows(model, random);
    ScreenPainter painter(ColourDepth::kAnsi16, CursorStrings{}, false);
    Emulator terminal;
    const CursorState hidden{false, 1, 1};
    terminal.feed(painter.paint(model, hidden));
    model.gotoXY(1, 5);
    model.deleteLine();
    const std::string bytes = painter.paint(model, hidden);
    EXPECT_EQ(bytes.find("r\x1b["), std::string::npos);
    terminal.feed(bytes);
    expectSame(terminal, model, "after deleting a line");
}

}  // namespace
}  // namespace kestravon::console
