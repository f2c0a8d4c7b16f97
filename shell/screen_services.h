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
// Two shadow cells (0xB1 in 0x08) at the cursor; the attribute is kept.
void DrawShadow(Shell& shell);

// A run of one character; empty for a count below 1.
std::string repeated(char ch, int count);
// text with spaces before (right-aligned) or after it (left-aligned) to width columns; a
// longer text stays whole.
std::string rightAligned(const std::string& text, int width);
std::string leftAligned(const std::string& text, int width);
// One line of a box: left, width times fill, right.
std::string boxLine(char left, char fill, int width, char right);

// Writes text at a window position in an attribute.
void writeAt(Shell& shell, int column, int row, std::uint8_t attr, std::string_view text);

// A message box (white on red) with a title and one line of text; waits for a key and puts
// the screen back.
void showMessage(Shell& shell, std::string_view title, std::string_view text);
// The same with several lines of text.
void showMessageLines(Shell& shell, std::string_view title, const std::vector<std::string>& lines);

// A message box for a file the program cannot use: names the file and the problem, waits
// for a key and puts the screen back.
void showFileProblem(Shell& shell, std::string_view fileName, std::string_view problem);

}  // namespace kestravon::shell
