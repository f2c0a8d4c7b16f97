#pragma once
// libvterm as the terminal the painter's bytes go to, and a check that it shows the
// screen model cell for cell: character, colours and renditions as the colour depth
// draws them.

#include <gtest/gtest.h>
#include <vterm.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "console/cp437.h"
#include "console/screen_model.h"
#include "console/screen_placement.h"
#include "console/terminal_colours.h"

namespace kestravon::console {

class PaintedTerminal {
  public:
    // A terminal of the screen's size, or of another.
    explicit PaintedTerminal(int columns = kColumns, int rows = kRows)
        : columns_(columns), rows_(rows), vterm_(vterm_new(rows, columns), vterm_free) {
        vterm_set_utf8(vterm_.get(), 1);
        screen_ = vterm_obtain_screen(vterm_.get());
        vterm_screen_reset(screen_, 1);
        // What the terminal back-end sets up: no auto-wrap.
        Feed("\x1b[?7l");
    }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // The window resized: what it showed stays where it fits.
    void Resize(int columns, int rows) {
        columns_ = columns;
        rows_ = rows;
        vterm_set_size(vterm_.get(), rows, columns);
    }
    void Feed(const std::string& bytes) {
        vterm_input_write(vterm_.get(), bytes.data(), bytes.size());
    }
    VTermScreenCell CellAt(int column, int row) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
        return cell;
    }
    char32_t Glyph(int column, int row) const {
        const VTermScreenCell shown = CellAt(column, row);
        return shown.chars[0] == 0 ? U' ' : static_cast<char32_t>(shown.chars[0]);
    }
    // The colour as 0xRRGGBB, an indexed one in libvterm's palette.
    std::uint32_t RgbOf(VTermColor colour) const {
        vterm_screen_convert_color_to_rgb(screen_, &colour);
        return static_cast<std::uint32_t>(colour.rgb.red) << 16 |
               static_cast<std::uint32_t>(colour.rgb.green) << 8 | colour.rgb.blue;
    }
    // Where the cursor stands: column, row from 1.
    std::pair<int, int> Cursor() const {
        VTermPos at{};
        vterm_state_get_cursorpos(vterm_obtain_state(vterm_.get()), &at);
        return {at.col + 1, at.row + 1};
    }
    // Background colour index as libvterm holds it (indexed colours in ANSI-16 mode).
    int Background(int column, int row) const {
        const VTermScreenCell shown = CellAt(column, row);
        return VTERM_COLOR_IS_INDEXED(&shown.bg) ? shown.bg.indexed.idx : -1;
    }

  private:
    int columns_;
    int rows_;
    std::unique_ptr<VTerm, decltype(&vterm_free)> vterm_;
    VTermScreen* screen_ = nullptr;
};

// The colour index libvterm holds, -1 for the terminal's default.
inline int ColourIndex(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
        return -1;
    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
}

// Every cell as the model has it, in the looks of 16 colours, 8 colours or monochrome, the
// screen where the placement puts it in the window.
inline ::testing::AssertionResult ShowsModel(const PaintedTerminal& terminal,
                                             const ScreenModel& model, ColourDepth depth,
                                             ScreenPlacement placement = {}) {
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& want = model.CellAt(column, row);
            const VTermScreenCell got =
                terminal.CellAt(column + placement.columnOffset, row + placement.rowOffset);
            const char32_t gotChar = got.chars[0] == 0 ? U' ' : got.chars[0];
            const CellLook look = LookOfAttribute(want.attr, depth);
            const auto ansi = [&](int dos) {
                return dos < 0                        ? -1
                       : depth == ColourDepth::kAnsi8 ? kDosToAnsi[dos & 7]
                                                      : AnsiIndexOfDos(dos & 15);
            };
            if (gotChar != Cp437ToUnicode(want.ch) ||
                ColourIndex(got.fg, true) != ansi(look.foreground) ||
                ColourIndex(got.bg, false) != ansi(look.background) ||
                static_cast<bool>(got.attrs.bold) != look.bold ||
                static_cast<bool>(got.attrs.reverse) != look.reverse ||
                static_cast<bool>(got.attrs.blink) != look.blink) {
                return ::testing::AssertionFailure()
                       << "cell " << column << "," << row << " (attribute " << std::hex
                       << int{want.attr} << ", char " << int{want.ch} << ") shows U+"
                       << static_cast<unsigned>(gotChar) << std::dec << " fg "
                       << ColourIndex(got.fg, true) << " bg " << ColourIndex(got.bg, false)
                       << " bold " << got.attrs.bold << " reverse " << got.attrs.reverse;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Every cell of the window outside the screen is blank in the terminal's own background,
// neither reversed nor blinking (a blank shows no foreground, bold or faint). For any
// terminal of the tests that gives libvterm's cells, its columns and its rows.
template <typename Terminal>
::testing::AssertionResult AroundTheScreenBlank(const Terminal& terminal,
                                                ScreenPlacement placement) {
    for (int row = 1; row <= terminal.Rows(); ++row) {
        for (int column = 1; column <= terminal.Columns(); ++column) {
            const int screenColumn = column - placement.columnOffset;
            const int screenRow = row - placement.rowOffset;
            if (screenColumn >= 1 && screenColumn <= kColumns && screenRow >= 1 &&
                screenRow <= kRows) {
                continue;
            }
            const VTermScreenCell got = terminal.CellAt(column, row);
            const auto glyph = static_cast<unsigned>(got.chars[0] == 0 ? U' ' : got.chars[0]);
            if (glyph != U' ' || ColourIndex(got.bg, false) != -1 || got.attrs.reverse ||
                got.attrs.blink) {
                return ::testing::AssertionFailure()
                       << "cell " << column << "," << row << " of the " << terminal.Columns()
                       << " x " << terminal.Rows() << " window shows character " << glyph
                       << ", background " << ColourIndex(got.bg, false) << ", reverse "
                       << got.attrs.reverse << ", blink " << got.attrs.blink;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace kestravon::console
