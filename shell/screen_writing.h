#pragma once
// Writing on the screen at a position, and drawing where the last cell must not scroll.

#include <cstdint>
#include <string_view>

#include "console/screen_model.h"
#include "shell/program.h"

namespace kestravon::shell {

// Writes text at a window position in an attribute.
void WriteAt(Program& program, int column, int row, std::uint8_t attr, std::string_view text);

// Runs draw with the whole screen as the text window, then puts the window and the cursor
// back. A box drawn in a window of rows 1-24 whose shadow ends in column 80 of row 24 ends
// in the window's last cell, where teletype writing would scroll the window up a row; in
// the whole screen that cell is not the last one. Positions are the same in both while the
// window starts at column 1, row 1.
template <typename Draw>
void DrawWithoutScrolling(Program& program, Draw&& draw) {
    auto& screen = program.Screen();
    const console::Window window = screen.TextWindow();
    const int column = screen.CursorColumn();
    const int row = screen.CursorRow();
    screen.SetWindow(1, 1, console::kColumns, console::kRows);
    draw();
    screen.SetWindow(window.left, window.top, window.right, window.bottom);
    screen.GotoXy(column - window.left + 1, row - window.top + 1);
}

}  // namespace kestravon::shell
