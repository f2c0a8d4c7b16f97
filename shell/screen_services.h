#pragma once
// Small services every screen relies on.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"

namespace kestravon::shell {

inline std::uint8_t SaveScreen(Shell& shell) { return shell.slots.SaveScreen(); }
inline void RestoreScreen(Shell& shell, std::uint8_t slot) { shell.slots.RestoreScreen(slot); }

void CursorOff(Shell& shell);
void CursorOn(Shell& shell);
// Waits for one key press, then discards every key still waiting.
void FlushKeys(Shell& shell);
// Two shadow cells (0xB1 in the palette's shadow) at the cursor; the attribute is kept.
void DrawShadow(Shell& shell);

// A run of one character; empty for a count below 1.
std::string repeated(char ch, int count);
// text with spaces before (right-aligned) or after it (left-aligned) to width columns; a
// longer text stays whole.
std::string rightAligned(const std::string& text, int width);
std::string leftAligned(const std::string& text, int width);

// Writes text at a window position in an attribute.
void writeAt(Shell& shell, int column, int row, std::uint8_t attr, std::string_view text);

// Runs draw with the whole screen as the text window, then puts the window and the cursor
// back. A box drawn in a window of rows 1-24 whose shadow ends in column 80 of row 24 ends
// in the window's last cell, where teletype writing would scroll the window up a row; in
// the whole screen that cell is not the last one. Positions are the same in both while the
// window starts at column 1, row 1.
template <typename Draw>
void drawWithoutScrolling(Shell& shell, Draw&& draw) {
    auto& screen = shell.screen();
    const console::Window window = screen.window();
    const int column = screen.cursorColumn();
    const int row = screen.cursorRow();
    screen.setWindow(1, 1, console::kColumns, console::kRows);
    draw();
    screen.setWindow(window.left, window.top, window.right, window.bottom);
    screen.gotoXY(column - window.left + 1, row - window.top + 1);
}

// A message box (the palette's messageBox) with a title and a text, broken at spaces into lines
// that fit the box; waits for a key and puts the screen back.
void showMessage(Shell& shell, std::string_view title, std::string_view text);
// The same with several lines of text, each broken alike.
void showMessageLines(Shell& shell, std::string_view title, const std::vector<std::string>& lines);

// A message box for a file the program cannot use: names the file and the problem, waits
// for a key and puts the screen back.
void showFileProblem(Shell& shell, std::string_view fileName, std::string_view problem);

}  // namespace kestravon::shell
