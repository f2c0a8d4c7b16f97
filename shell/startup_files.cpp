/*
 * Reads the menu, document-name and help files into one StartupTables, has the rules checked, then
 * copies the tables into Program. LoadStartupFiles runs these steps in that order. A failed read
 * or the first broken rule goes to FailStartup, which does not return, so the fill functions run
 * only on tables that gave no error.
 */
#include "shell/startup_files.h"

#include <array>
#include <optional>
#include <string>

#include "console/cut_short.h"
#include "shell/catalog_files.h"
#include "shell/file_problem_text.h"
#include "shell/message_box.h"

namespace kestravon::shell {

namespace {

// Lines longer than this are not names; the rules only need to see that they are long.
constexpr std::size_t kLongestLineRead = 255;

// Record supplies kSize and Parse, so one loop serves menus and help pages. A partial record at
// the end is not a failure here: cutShort carries the words for it, and the rules turn them into
// an error later.
template <typename Record>
std::vector<Record> ReadRecords(Program& program, std::string_view fileName,
                                std::optional<std::string>& cutShort) {
    auto file = console::RecordFile::Open(program.console.Catalog(), fileName, Record::kSize);
    if (!file) FailStartup(program, fileName, kNotFoundProblem);
    std::vector<Record> records;
    std::array<std::uint8_t, Record::kSize> bytes{};
    file->Seek(0);
    for (std::size_t k = 0; k < file->RecordCount(); ++k) {
        if (!file->Read(bytes)) FailStartup(program, fileName, kUnreadableProblem);
        records.push_back(Record::Parse(bytes));
    }
    cutShort = console::CutShortProblem(file->FileSize(), Record::kSize);
    return records;
}

}  // namespace

std::string StartupFailureLine(const std::filesystem::path& dir, std::string_view fileName,
                               std::string_view problem) {
    return "kestravon: " + FileProblemText(dir, fileName, problem);
}

// The log entry is written first because EndProgram does not come back. The exit status is 1,
// against 0 for a normal end.
void FailStartup(Program& program, std::string_view fileName, std::string_view problem) {
    LogFileProblem(program, fileName, problem);
    program.console.EndProgram(
        1, StartupFailureLine(program.console.Catalog().Root(), fileName, problem));
}

void ReadMenuFile(Program& program, StartupTables& tables) {
    tables.menus = ReadRecords<PanelRecord>(program, kMenuFileName, tables.menusCutShort);
}

void ReadHelpFile(Program& program, StartupTables& tables) {
    tables.helpPages = ReadRecords<HelpPage>(program, kHelpFileName, tables.helpCutShort);
}

void ReadDocumentNames(Program& program, StartupTables& tables) {
    auto file = console::TextFile::Open(program.console.Catalog(), kDocumentNamesFileName);
    if (!file) FailStartup(program, kDocumentNamesFileName, kNotFoundProblem);
    // Lines are appended below, so names from an earlier read have to go first.
    tables.documentNames.clear();
    while (!file->AtEnd()) tables.documentNames.push_back(file->ReadLine(kLongestLineRead));
    if (file->Failed()) FailStartup(program, kDocumentNamesFileName, kUnreadableProblem);
}

void FillMenus(Program& program, const StartupTables& tables) {
    // The scratch menus belong to panels the program builds; records past them are not menus.
    for (int m = 1; m <= kLoadedMenuLimit && m <= static_cast<int>(tables.menus.size()); ++m) {
        program.Menus.Set(m, tables.menus[m]);
    }
}

void FillHelpPages(Program& program, const StartupTables& tables) {
    for (int k = 1; k <= kHelpPageCount && k <= static_cast<int>(tables.helpPages.size()); ++k) {
        program.HelpPages.Set(k, tables.helpPages[k]);
    }
}

void FillDocumentNames(Program& program, const StartupTables& tables) {
    for (int k = 1; k <= kDocumentCount && k <= static_cast<int>(tables.documentNames.size());
         ++k) {
        // The same cut that CheckDocumentNames makes before it looks for the file, so the name
        // checked is the name stored.
        program.DocumentNames.Set(k, tables.documentNames[k].substr(0, kDocumentNameCapacity));
    }
}

void LoadStartupFiles(Program& program) {
    StartupTables tables;
    // With several files missing, this reading order decides which one the user is told about.
    ReadMenuFile(program, tables);
    ReadDocumentNames(program, tables);
    ReadHelpFile(program, tables);
    std::optional<StartupProblem> first;
    CheckStartupTables(tables, program.actions.ScreensStartupNeeds(), program.console.Catalog(),
                       [&first](StartupProblem problem) {
                           // The check runs on to its end after an error, so only the first is
                           // kept. Warnings are dropped here and do not stop the start.
                           if (problem.error && !first) first = std::move(problem);
                       });
    if (first) {
        // Place "record 3: item 1" and text "document 9 does not exist (ts.scr names 4)" are
        // joined with ": ". An empty place, meaning the whole file, adds no prefix.
        const std::string where = first->place.empty() ? "" : first->place + ": ";
        FailStartup(program, first->file, where + first->text + kCheckHint);
    }
    FillMenus(program, tables);
    FillHelpPages(program, tables);
    FillDocumentNames(program, tables);
    program.slots.EmptyAll();
}

}  // namespace kestravon::shell
