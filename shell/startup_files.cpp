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
std::vector<Record> readRecords(Shell& shell, std::string_view fileName, bool& partial) {
    auto file = console::RecordFile::open(shell.console.catalog(), fileName, Record::kSize);
    if (!file) failStartup(shell, fileName, kNotFoundProblem);
    std::vector<Record> records;
    std::array<std::uint8_t, Record::kSize> bytes{};
    file->seek(0);
    for (std::size_t k = 0; k < file->recordCount(); ++k) {
        if (!file->read(bytes)) failStartup(shell, fileName, kUnreadableProblem);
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

void failStartup(Shell& shell, std::string_view fileName, std::string_view problem) {
    shell.console.endProgram(1,
                             startupFailureLine(shell.console.catalog().root(), fileName, problem));
}

void readMenuFile(Shell& shell, StartupTables& tables) {
    tables.menus = readRecords<PanelRecord>(shell, kMenuFileName, tables.menusPartial);
}

void readHelpFile(Shell& shell, StartupTables& tables) {
    tables.helpPages = readRecords<HelpPage>(shell, kHelpFileName, tables.helpPartial);
}

void readDocumentNames(Shell& shell, StartupTables& tables) {
    auto file = console::TextFile::open(shell.console.catalog(), kDocumentNamesFileName);
    if (!file) failStartup(shell, kDocumentNamesFileName, kNotFoundProblem);
    tables.documentNames.clear();
    while (!file->atEnd()) tables.documentNames.push_back(file->readLine(kLongestLineRead));
    if (file->failed()) failStartup(shell, kDocumentNamesFileName, kUnreadableProblem);
}

void fillMenus(Shell& shell, const StartupTables& tables) {
    // The scratch menus belong to panels the program builds; records past them are not menus.
    for (int m = 1; m <= kLoadedMenuLimit && m <= static_cast<int>(tables.menus.size()); ++m) {
        shell.Menus.set(m, tables.menus[static_cast<std::size_t>(m - 1)]);
    }
}

void fillHelpPages(Shell& shell, const StartupTables& tables) {
    for (int k = 1; k <= kHelpPageCount && k <= static_cast<int>(tables.helpPages.size()); ++k) {
        shell.HelpPages.set(k, tables.helpPages[static_cast<std::size_t>(k - 1)]);
    }
}

void fillDocumentNames(Shell& shell, const StartupTables& tables) {
    for (int k = 1; k <= kDocumentCount && k <= static_cast<int>(tables.documentNames.size());
         ++k) {
        shell.DocumentNames.set(k, tables.documentNames[static_cast<std::size_t>(k - 1)].substr(
                                       0, kDocumentNameCapacity));
    }
}

void LoadStartupFiles(Shell& shell) {
    StartupTables tables;
    readMenuFile(shell, tables);
    readDocumentNames(shell, tables);
    readHelpFile(shell, tables);
    std::optional<StartupProblem> first;
    checkStartupTables(tables, shell.actions.startupNeeds(), shell.console.catalog(),
                       [&first](StartupProblem problem) {
                           if (problem.error && !first) first = std::move(problem);
                       });
    if (first) {
        const std::string where = first->place.empty() ? "" : first->place + ": ";
        failStartup(shell, first->file, where + first->text + kCheckHint);
    }
    fillMenus(shell, tables);
    fillHelpPages(shell, tables);
    fillDocumentNames(shell, tables);
    shell.slots.emptyAll();
}

}  // namespace kestravon::shell
