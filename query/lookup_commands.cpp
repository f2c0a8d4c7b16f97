#include <algorithm>
#include <variant>

#include "console/cp437.h"
#include "lookup/key_text.h"
#include "lookup/lookup_index.h"
#include "lookup/lookup_kind.h"
#include "lookup/lookup_records.h"
#include "lookup/result_panels.h"
#include "lookup/zip_data.h"
#include "query/commands.h"
#include "selection/series_files.h"
#include "shell/startup_files.h"

namespace kestravon::query {

namespace {

using lookup::LookupIndex;
using lookup::LookupKind;

std::string upperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The numbers of the records whose searched key is the text (letter case aside), or when
// there is none, of those whose key begins with it.
std::vector<int> matchingRecords(LookupIndex& index, const std::string& key) {
    const std::string wanted = upperCase(key);
    std::vector<int> exact;
    std::vector<int> prefixed;
    for (int n = 1; n <= index.LookupCount(); ++n) {
        if (!(n == 1 ? index.ReadLookupRecord(n) : index.readNextRecord())) continue;
        const std::string text = upperCase(index.searchText());
        if (text == wanted) {
            exact.push_back(n);
        } else if (text.starts_with(wanted)) {
            prefixed.push_back(n);
        }
    }
    return exact.empty() ? prefixed : exact;
}

// A panel's lines as one text of several lines, without the padding of the box and the
// blank lines that only place the text in it.
std::string panelText(const shell::HelpPage& page) {
    std::vector<std::string> lines;
    for (int i = 1; i <= page.LineCount; ++i) {
        std::string line = page.Lines[static_cast<std::size_t>(i - 1)];
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(console::cp437ToUtf8(line));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    const auto first =
        std::find_if(lines.begin(), lines.end(), [](const auto& line) { return !line.empty(); });
    std::string text;
    for (auto line = first; line != lines.end(); ++line)
        text += (line == first ? "" : "\n") + *line;
    return text;
}

// The panel's text; a record that points nowhere leaves it empty and says why.
std::string panelOrNotice(lookup::PanelResult panel, ResultTable& table,
                          const console::CatalogDir& catalog) {
    if (auto* page = std::get_if<shell::HelpPage>(&panel)) return panelText(*page);
    const auto& problem = std::get<lookup::PanelProblem>(panel);
    const std::string notice =
        shell::fileProblemText(catalog.root(), problem.fileName, problem.problem);
    if (std::find(table.notices.begin(), table.notices.end(), notice) == table.notices.end()) {
        table.notices.push_back(notice);
    }
    return {};
}

CommandResult lookUp(const console::CatalogDir& catalog, LookupKind kind, const std::string& key,
                     std::string_view what, std::string_view shownKey) {
    auto index = LookupIndex::OpenLookup(catalog, kind);
    if (!index)
        return catalogFailure(catalog, lookup::lookupFile(kind).name, shell::kNotFoundProblem);
    const auto found = matchingRecords(*index, key);
    if (found.empty()) {
        return CommandResult{
            kExitNothing,
            {},
            "kestravon-query: no " + std::string(what) + " " + std::string(shownKey)};
    }
    CommandResult result;
    auto& table = result.table;
    for (int n : found) {
        index->ReadLookupRecord(n);
        switch (kind) {
            case LookupKind::kPartNumber: {
                const auto& record = index->partRef();
                const auto header = selection::readSeriesHeader(catalog, record.SeriesRecNo);
                table.rows.push_back(
                    {console::cp437ToUtf8(index->listedText()),
                     header ? console::cp437ToUtf8(header->MechanicalCode) : "",
                     panelOrNotice(lookup::partDetailsFor(catalog, record, index->fileName(), n),
                                   table, catalog)});
                break;
            }
            case LookupKind::kCrossReference: {
                const auto& record = index->crossRef();
                table.rows.push_back({console::cp437ToUtf8(record.CompetitorPartNumber),
                                      console::cp437ToUtf8(record.CompetitorName),
                                      console::cp437ToUtf8(record.EquivalentPartNumber)});
                break;
            }
            case LookupKind::kZipCode: {
                auto panel = lookup::salesOfficeFor(catalog, index->zipIndex(), "", index->fileName(), n);
                const std::string office =
                    std::holds_alternative<shell::HelpPage>(panel)
                        ? console::cp437ToUtf8(std::get<shell::HelpPage>(panel).Title)
                        : "";
                table.rows.push_back({console::cp437ToUtf8(index->listedText()), office,
                                      panelOrNotice(std::move(panel), table, catalog)});
                break;
            }
        }
    }
    switch (kind) {
        case LookupKind::kPartNumber:
            table.columns = {"part_number", "series", "details"};
            break;
        case LookupKind::kCrossReference:
            table.columns = {"competitor_part", "competitor", "equivalent"};
            break;
        case LookupKind::kZipCode:
            table.columns = {"prefix", "office", "contact"};
            break;
    }
    return result;
}

}  // namespace

CommandResult runLookup(const console::CatalogDir& catalog, Command command,
                        const std::string& key) {
    const std::string typed = console::utf8ToCp437(key);
    switch (command) {
        case Command::kPart:
            return lookUp(catalog, LookupKind::kPartNumber, typed, "part number", key);
        case Command::kCross: {
            // A leading micro sign is searched as "U", as the stored keys are.
            lookup::CrossRefRecord asTyped;
            asTyped.CompetitorPartNumber = typed;
            return lookUp(catalog, LookupKind::kCrossReference, lookup::searchKeyText(asTyped),
                          "competitor's part number", key);
        }
        default:
            break;
    }
    if (key.empty() ||
        !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return CommandResult{kExitUsage, {}, "kestravon-query: zip takes digits, not " + key};
    }
    // A whole ZIP code is looked up by its prefix, the first three digits.
    return lookUp(catalog, LookupKind::kZipCode,
                  key.substr(0, std::min<std::size_t>(key.size(), 3)), "ZIP code prefix", key);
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
