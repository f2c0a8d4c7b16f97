#pragma once
// What the checks of a catalog share: the files, loaded once, and the facts that one
// file's check needs from another (how many menus, which actions are used, ...).

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/cut_short.h"
#include "console/files.h"
#include "console/one_based.h"
#include "selection/series_header.h"
#include "shell/action_codes.h"
#include "shell/help_page.h"
#include "shell/panel_record.h"
#include "sources/diagnostics.h"
#include "tools/action_codes.h"

namespace kestravon::tools::check {

struct LoadedFile {
    std::string name;                  // as found on disk, else as the program spells it
    std::optional<std::string> bytes;  // nullopt when missing or unreadable
};

class CheckContext {
  public:
    CheckContext(const std::filesystem::path& dir, sources::Diagnostics& diagnostics);

    const console::CatalogDir& Dir() const { return dir_; }
    sources::Diagnostics& Diagnostics() { return diagnostics_; }
    // The file of that name (letter case ignored), loaded once.
    const LoadedFile& File(std::string_view name);
    sources::FileDiagnostics Report(const LoadedFile& file) { return {diagnostics_, file.name}; }

    // Facts, filled by the checks in order.
    // Menu m, help page k and the name of document k, as the start-up files hold them.
    console::OneBasedVector<shell::PanelRecord> menus;
    console::OneBasedVector<shell::HelpPage> helpPages;
    console::OneBasedVector<std::string> documentNames;
    std::set<shell::ActionKind> actionsUsed;
    std::set<int> lookupsUsed;  // kinds 1..3
    std::vector<selection::SeriesHeader> headers;
    std::map<std::string, long> dataFileRecords;  // code -> whole records; absent when missing
    std::optional<console::OneBasedVector<std::string>> zipDataLines;  // line n of zipdata.dat

    bool Uses(shell::ActionKind kind) const { return actionsUsed.contains(kind); }

  private:
    console::CatalogDir dir_;
    sources::Diagnostics& diagnostics_;
    std::map<std::string, LoadedFile, std::less<>> files_;
};

// The whole records of a file as bytes spans; each check reports a file cut short itself
// (console::CutShortProblem).
std::vector<std::string_view> WholeRecords(std::string_view bytes, std::size_t size);

// The whole records of a file, each parsed by its record type.
template <typename Record>
std::vector<Record> ParseRecords(std::string_view bytes) {
    std::vector<Record> list;
    for (auto raw : WholeRecords(bytes, Record::kSize)) {
        std::array<std::uint8_t, Record::kSize> record{};
        // Never more than the record holds: WholeRecords cuts spans of its size, which the
        // compiler cannot see (GCC 12 warns of an overflow at -O3).
        std::copy_n(raw.begin(), std::min(raw.size(), record.size()), record.begin());
        list.push_back(Record::Parse(record));
    }
    return list;
}

// Warns about the bytes that the screen takes as control codes (bell, backspace, line
// feed, carriage return) in a text that is written to the screen.
void WarnControlBytes(sources::FileDiagnostics& d, const std::string& place, std::string_view what,
                      std::string_view text);

void CheckShellFiles(CheckContext& context);
void CheckSeriesFiles(CheckContext& context);
void CheckLookupFiles(CheckContext& context);
void CheckMailForm(CheckContext& context);

}  // namespace kestravon::tools::check
