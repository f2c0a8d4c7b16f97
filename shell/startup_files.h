#pragma once
// The files the program cannot start without: ts.mnu, ts.scr and ts.hlp. When one is
// missing, unreadable or breaks one of the rules the terminal is restored and one line
// names the file, the directory and what is wrong.

#include <filesystem>
#include <string>
#include <string_view>

#include "shell/catalog_files.h"
#include "shell/file_problem_text.h"  // the words of the problems a start fails on
#include "shell/program.h"
#include "shell/startup_rules.h"

namespace kestravon::shell {

// Ends a message about a damaged file: where to learn more.
inline constexpr const char* kCheckHint = "; kestravon-data check lists every problem";

// "kestravon: FILE in DIR: PROBLEM", the one line a failed start prints.
std::string StartupFailureLine(const std::filesystem::path& dir, std::string_view fileName,
                               std::string_view problem);

[[noreturn]] void FailStartup(Program& program, std::string_view fileName,
                              std::string_view problem);

// Every whole record of ts.mnu or ts.hlp and every line of ts.scr, read into tables. A
// missing or unreadable file ends the program.
void ReadMenuFile(Program& program, StartupTables& tables);
void ReadHelpFile(Program& program, StartupTables& tables);
void ReadDocumentNames(Program& program, StartupTables& tables);

// Fills Menus, HelpPages and DocumentNames from what was read.
void FillMenus(Program& program, const StartupTables& tables);
void FillHelpPages(Program& program, const StartupTables& tables);
void FillDocumentNames(Program& program, const StartupTables& tables);

// Reads the three files, ends the program on the first error of the start-up rules (with
// what the screens above the shell need of them), fills the tables and empties every
// screen slot.
void LoadStartupFiles(Program& program);

}  // namespace kestravon::shell
