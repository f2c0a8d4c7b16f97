#pragma once
// Boxes as every screen draws them: the borders of a style, a title centred in the top
// border, separators, rows of text, and the shadow a box casts.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen_model.h"
#include "shell/program.h"

namespace kestravon::shell {

// The character a shadow is drawn in, "▒".
inline constexpr char kShadeCell = '\xB1';

// Two shadow cells (kShadeCell in the palette's shadow) at the cursor; the attribute is kept.
void DrawShadow(Program& program);

enum class FrameStyle {
    kDouble,  // "╔═╗" over "║" sides, "╠─╣" separators and "╚─╝": panels and working screens
    kSingle,  // "┌─┐", "│", "├─┤", "└─┘": help pages, message boxes, the top bar's selection
};

// A box: the column of its left border, the row of its top border, the columns between
// its borders and the rows between its top and bottom border. Inner rows count from 1:
// row i stands on screen row top + i. A box with a shadow casts two shade cells to the
// right of every row below its top one, and a row of them under its bottom border, two
// columns in: one row down and two columns right of the box.
//
// Each part is drawn in the window as it stands, in the attribute given; the cursor and
// the attribute are left where the last write left them.
struct Frame {
    FrameStyle style = FrameStyle::kDouble;
    int left = 1;
    int top = 1;
    int width = 0;
    int height = 0;
    bool shadow = false;
    // The shadow under the box is left off where it would fall below this row: a panel of
    // full height would put it on the copyright line.
    int shadowLastRow = console::kRows;

    int Bottom() const { return top + height + 1; }
    // Where a row's text begins, after one blank column.
    int TextColumn() const { return left + 2; }
    // Where " title " begins so that the title stands centred in the top border.
    int TitleColumn(std::string_view title) const;

    std::string TopLine() const;
    std::string SideLine() const;  // an empty inner row between its borders
    std::string SeparatorLine() const;
    std::string BottomLine() const;

    void DrawTopBorder(Program& program, std::uint8_t attr) const;
    // The top border with " title " centred in it.
    void DrawTop(Program& program, std::uint8_t attr, std::string_view title) const;
    // Inner row `row` empty between its borders, with its shadow.
    void DrawRow(Program& program, int row, std::uint8_t attr) const;
    // The same with text from the text column, in textAttr: an item or information row.
    void DrawRow(Program& program, int row, std::uint8_t attr, std::uint8_t textAttr,
                 std::string_view text) const;
    void DrawSeparator(Program& program, int row, std::uint8_t attr) const;
    void DrawBottom(Program& program, std::uint8_t attr) const;
    // The row of shade cells under the box (nothing without a shadow).
    void DrawShadowBelow(Program& program) const;
};

}  // namespace kestravon::shell
