#pragma once
// The files the program cannot start without. When one is missing or damaged the
// terminal is restored and one line names the file and the directory.

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "shell/catalog_files.h"
#include "shell/shell.h"

namespace kestravon::shell {

// Ends a message about a damaged file: where to learn more.
inline constexpr const char* kCheckHint = "; kestravon-data check lists every problem";

// "FILE in DIR: PROBLEM": what is wrong with a catalog file, for every program.
std::string fileProblemText(const std::filesystem::path& dir, std::string_view fileName,
                            std::string_view problem);
// "kestravon: FILE in DIR: PROBLEM", the one line a failed start prints.
std::string startupFailureLine(const std::filesystem::path& dir, std::string_view fileName,
                               std::string_view problem);

[[noreturn]] void failStartup(Shell& shell, std::string_view fileName, std::string_view problem);

// Reads the first `limit` whole records of a start-up file, each parsed as Record and
// handed to accept(number, record), which refuses a damaged one by calling failStartup.
// A missing or unreadable file, or one without a whole record, ends the program.
template <typename Record, typename Accept>
void loadStartupRecords(Shell& shell, std::string_view fileName, std::size_t limit,
                        std::string_view emptyProblem, Accept&& accept) {
    auto file = console::RecordFile::open(shell.console.catalog(), fileName, Record::kSize);
    if (!file) failStartup(shell, fileName, kNotFoundProblem);
    const std::size_t count = std::min(file->recordCount(), limit);
    if (count == 0) failStartup(shell, fileName, emptyProblem);
    std::array<std::uint8_t, Record::kSize> bytes{};
    file->seek(0);
    for (std::size_t k = 1; k <= count; ++k) {
        if (!file->read(bytes)) failStartup(shell, fileName, "could not be read");
        accept(static_cast<int>(k), Record::parse(bytes));
    }
}

}  // namespace kestravon::shell
