#pragma once
// Small services every screen relies on.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/program.h"

namespace kestravon::shell {

inline std::uint8_t SaveScreen(Program& program) { return program.slots.SaveScreen(); }
inline void RestoreScreen(Program& program, std::uint8_t slot) {
    program.slots.RestoreScreen(slot);
}

void CursorOff(Program& program);
void CursorOn(Program& program);
// Waits for one key press, then discards every key still waiting.
void FlushKeys(Program& program);
// The character a shadow is drawn in, "▒".
inline constexpr char kShadeCell = '\xB1';

// Two shadow cells (kShadeCell in the palette's shadow) at the cursor; the attribute is kept.
void DrawShadow(Program& program);

// A run of one character; empty for a count below 1.
std::string Repeated(char ch, int count);
// text with spaces before (right-aligned) or after it (left-aligned) to width columns; a
// longer text stays whole.
std::string RightAligned(const std::string& text, int width);
std::string LeftAligned(const std::string& text, int width);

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

// A message box (the palette's messageBox) with a title and a text, broken at spaces into lines
// that fit the box; waits for a key and puts the screen back.
void ShowMessage(Program& program, std::string_view title, std::string_view text);
// The same with several lines of text, each broken alike.
void ShowMessageLines(Program& program, std::string_view title,
                      const std::vector<std::string>& lines);

// A message box for a file the program cannot use: names the file and the problem, waits
// for a key and puts the screen back. The problem goes to the system log too.
void ShowFileProblem(Program& program, std::string_view fileName, std::string_view problem);

// "file problem: FILE in DIR: PROBLEM" in the system log, DIR the catalog's real path, the
// catalog's texts as their glyphs. A problem is said in the catalog's words and ours, never
// with what a visitor typed.
void LogFileProblem(Program& program, std::string_view fileName, std::string_view problem);

}  // namespace kestravon::shell
