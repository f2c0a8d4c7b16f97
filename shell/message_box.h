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
// for a key and puts the screen back; the problem goes to the system log too.
void ShowFileProblem(Program& program, std::string_view fileName, std::string_view problem);

// "file problem: FILE in DIR: PROBLEM" in the system log, DIR the catalog's real path, the
// catalog's texts as their glyphs. A problem is said in the catalog's words and ours, never
// with what a visitor typed.
void LogFileProblem(Program& program, std::string_view fileName, std::string_view problem);

}  // namespace kestravon::shell
