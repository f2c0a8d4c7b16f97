#pragma once
// The program's message boxes: a title and lines of text in a box over the screen, until
// a key is pressed.

#include <string>
#include <string_view>
#include <vector>

#include "shell/program.h"

namespace kestravon::shell {

// A message box (the palette's messageBox) with a title and a text, broken at spaces into lines
// that fit the box; waits for a key and puts the screen back.
void ShowMessage(Program& program, std::string_view title, std::string_view text);
// The same with several lines of text, each broken alike.
void ShowMessageLines(Program& program, std::string_view title,
                      const std::vector<std::string>& lines);

// A message box for a file the program cannot use: names the file and the problem, waits
// for a key and puts the screen back.
void ShowFileProblem(Program& program, std::string_view fileName, std::string_view problem);

}  // namespace kestravon::shell
