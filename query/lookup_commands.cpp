#include <algorithm>
#include <cctype>

#include "console/cp437.h"
#include "lookup/key_text.h"
#include "lookup/lookup_kind.h"
#include "lookup/lookup_records.h"
#include "lookup/zip_data.h"
#include "query/commands.h"
#include "selection/series_files.h"
#include "shell/startup_files.h"

namespace kestravon::query {

namespace {

using lookup::LookupKind;

// Every whole record of a kind's index file, in file order; nullopt when it is missing.
template <typename Record>
std::optional<std::vector<Record>> readIndex(const console::CatalogDir& catalog, LookupKind kind) {
    const auto file = lookup::lookupFile(kind);
    auto records = console::RecordFile::open(catalog, file.name, file.recordSize);
    if (!records) return std::nullopt;
    std::vector<Record> all;
    std::array<std::uint8_t, Record::kSize> bytes{};
    records->seek(0);
    const auto count = static_cast<std::size_t>(
        lookup::lookupRecordCount(records->recordCount() * Record::kSize, Record::kSize));
    for (std::size_t k = 0; k < count && records->read(bytes); ++k)
        all.push_back(Record::parse(bytes));
    return all;
}

std::string upperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The records whose searched key is the text (letter case aside), or when there is none,
// those whose key begins with it.
template <typename Record>
std::vector<Record> matching(const std::vector<Record>& records, const std::string& key) {
    const std::string wanted = upperCase(key);
    std::vector<Record> exact;
    std::vector<Record> prefixed;
    for (const auto& record : records) {
        const std::string text = upperCase(lookup::searchKeyText(record));
        if (text == wanted)
            exact.push_back(record);
        else if (text.starts_with(wanted))
            prefixed.push_back(record);
    }
    return exact.empty() ? prefixed : exact;
}

CommandResult nothingFound(std::string_view what, const std::string& key) {
    return CommandResult{kExitNothing, {}, "kestravon-query: no " + std::string(what) + " " + key};
}

CommandResult partNumbers(const console::CatalogDir& catalog, const std::string& key) {
    const auto records = readIndex<lookup::PartRefRecord>(catalog, LookupKind::kPartNumber);
    if (!records)
        return catalogFailure(catalog, lookup::lookupFile(LookupKind::kPartNumber).name,
                              shell::kNotFoundProblem);
    const auto found = matching(*records, console::utf8ToCp437(key));
    if (found.empty()) return nothingFound("part number", key);
    CommandResult result;
    result.table.columns = {"part_number", "series", "family"};
    for (const auto& record : found) {
        const auto header = selection::readSeriesHeader(catalog, record.SeriesRecNo);
        result.table.rows.push_back({console::cp437ToUtf8(lookup::listedKeyText(record)),
                                     header ? console::cp437ToUtf8(header->MechanicalCode) : "",
                                     std::to_string(record.PartRecNo)});
    }
    return result;
}

CommandResult crossReferences(const console::CatalogDir& catalog, const std::string& key) {
    const auto records = readIndex<lookup::CrossRefRecord>(catalog, LookupKind::kCrossReference);
    if (!records)
        return catalogFailure(catalog, lookup::lookupFile(LookupKind::kCrossReference).name,
                              shell::kNotFoundProblem);
    // A leading micro sign is searched as "U", as the stored keys are.
    lookup::CrossRefRecord typed;
    typed.CompetitorPartNumber = console::utf8ToCp437(key);
    const auto found = matching(*records, lookup::searchKeyText(typed));
    if (found.empty()) return nothingFound("competitor's part number", key);
    CommandResult result;
    result.table.columns = {"competitor_part", "competitor", "equivalent"};
    for (const auto& record : found) {
        result.table.rows.push_back({console::cp437ToUtf8(record.CompetitorPartNumber),
                                     console::cp437ToUtf8(record.CompetitorName),
                                     console::cp437ToUtf8(record.EquivalentPartNumber)});
    }
    return result;
}

CommandResult salesOffices(const console::CatalogDir& catalog, const std::string& key) {
    if (key.empty() || !std::all_of(key.begin(), key.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        })) {
        return CommandResult{kExitUsage, {}, "kestravon-query: zip takes digits, not " + key};
    }
    const auto records = readIndex<lookup::ZipIndexRecord>(catalog, LookupKind::kZipCode);
    if (!records)
        return catalogFailure(catalog, lookup::lookupFile(LookupKind::kZipCode).name,
                              shell::kNotFoundProblem);
    // A whole ZIP code is looked up by its prefix, the first three digits.
    const std::string prefix = key.size() > 3 ? key.substr(0, 3) : key;
    const auto found = matching(*records, prefix);
    if (found.empty()) return nothingFound("ZIP code prefix", key);
    CommandResult result;
    result.table.columns = {"prefix", "office", "contact"};
    for (const auto& record : found) {
        const auto line =
            lookup::ReadZipDataLine(catalog, record.DataLine, lookup::kPanelLineLength);
        const auto office = line ? lookup::splitOfficeLine(*line) : lookup::OfficeText{};
        std::string contact;
        for (const auto& text : office.contactLines)
            contact += (contact.empty() ? "" : "\n") + console::cp437ToUtf8(text);
        result.table.rows.push_back({console::cp437ToUtf8(lookup::listedKeyText(record)),
                                     console::cp437ToUtf8(office.heading), contact});
    }
    return result;
}

}  // namespace

CommandResult runLookup(const console::CatalogDir& catalog, Command command,
                        const std::string& key) {
    switch (command) {
        case Command::kPart:
            return partNumbers(catalog, key);
        case Command::kCross:
            return crossReferences(catalog, key);
        default:
            return salesOffices(catalog, key);
    }
}

CommandResult runCommand(const console::CatalogDir& catalog, const Request& request) {
    switch (request.command) {
        case Command::kSeries:
            return runSeries(catalog);
        case Command::kSelect:
            return runSelect(catalog, request);
        default:
            return runLookup(catalog, request.command, request.key);
    }
}

}  // namespace kestravon::query
