#include "shell/startup_files.h"

#include <array>
#include <optional>
#include <string>

#include "shell/catalog_files.h"

namespace kestravon::shell {

namespace {

// Lines longer than this are not names; the rules only need to see that they are long.
constexpr std::size_t kLongestLineRead = 255;

template <typename Record>
std::vector<Record> readRecords(Program& program, std::string_view fileName, bool& partial) {
    auto file = console::RecordFile::open(program.console.catalog(), fileName, Record::kSize);
    if (!file) failStartup(program, fileName, kNotFoundProblem);
    std::vector<Record> records;
    std::array<std::uint8_t, Record::kSize> bytes{};
    file->seek(0);
    for (std::size_t k = 0; k < file->recordCount(); ++k) {
        if (!file->read(bytes)) failStartup(program, fileName, kUnreadableProblem);
        records.push_back(Record::parse(bytes));
    }
    partial = file->fileSize() % Record::kSize != 0;
    return records;
}

}  // namespace

std::string fileProblemText(const std::filesystem::path& dir, std::string_view fileName,
                            std::string_view problem) {
    return std::string(fileName) + " in " + dir.string() + ": " + std::string(problem);
}

std::string startupFailureLine(const std::filesystem::path& dir, std::string_view fileName,
                               std::string_view problem) {
    return "kestravon: " + fileProblemText(dir, fileName, problem);
}

void failStartup(Program& program, std::string_view fileName, std::string_view problem) {
    program.console.endProgram(1,
                             startupFailureLine(program.console.catalog().root(), fileName, problem));
}

void readMenuFile(Program& program, StartupTables& tables) {
    tables.menus = readRecords<PanelRecord>(program, kMenuFileName, tables.menusPartial);
}

void readHelpFile(Program& program, StartupTables& tables) {
    tables.helpPages = readRecords<HelpPage>(program, kHelpFileName, tables.helpPartial);
}

void readDocumentNames(Program& program, StartupTables& tables) {
    auto file = console::TextFile::open(program.console.catalog(), kDocumentNamesFileName);
    if (!file) failStartup(program, kDocumentNamesFileName, kNotFoundProblem);
    tables.documentNames.clear();
    while (!file->atEnd()) tables.documentNames.push_back(file->readLine(kLongestLineRead));
    if (file->failed()) failStartup(program, kDocumentNamesFileName, kUnreadableProblem);
}

void fillMenus(Program& program, const StartupTables& tables) {
    // The scratch menus belong to panels the program builds; records past them are not menus.
    for (int m = 1; m <= kLoadedMenuLimit && m <= static_cast<int>(tables.menus.size()); ++m) {
        program.Menus.set(m, tables.menus[m]);
    }
}

void fillHelpPages(Program& program, const StartupTables& tables) {
    for (int k = 1; k <= kHelpPageCount && k <= static_cast<int>(tables.helpPages.size()); ++k) {
        program.HelpPages.set(k, tables.helpPages[k]);
    }
}

void fillDocumentNames(Program& program, const StartupTables& tables) {
    for (int k = 1; k <= kDocumentCount && k <= static_cast<int>(tables.documentNames.size());
         ++k) {
        program.DocumentNames.set(k, tables.documentNames[k].substr(
                                       0, kDocumentNameCapacity));
    }
}

void LoadStartupFiles(Program& program) {
    StartupTables tables;
    readMenuFile(program, tables);
    readDocumentNames(program, tables);
    readHelpFile(program, tables);
    std::optional<StartupProblem> first;
    checkStartupTables(tables, program.actions.startupNeeds(), program.console.catalog(),
                       [&first](StartupProblem problem) {
                           if (problem.error && !first) first = std::move(problem);
                       });
    if (first) {
        const std::string where = first->place.empty() ? "" : first->place + ": ";
        failStartup(program, first->file, where + first->text + kCheckHint);
    }
    fillMenus(program, tables);
    fillHelpPages(program, tables);
    fillDocumentNames(program, tables);
    program.slots.emptyAll();
}

}  // namespace kestravon::shell
