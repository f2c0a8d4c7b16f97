// cross and zip: the look-up files searched by key, each record given as data (the
// competitor's number and its equivalent; the office's heading and contact lines) and, in
// the table, as the result panel shows it.

#include <algorithm>
#include <optional>
#include <string_view>
#include <variant>

#include "console/cp437.h"
#include "console/text_helpers.h"
#include "lookup/key_text.h"
#include "lookup/lookup_index.h"
#include "lookup/lookup_kind.h"
#include "lookup/lookup_records.h"
#include "lookup/result_panels.h"
#include "lookup/zip_data.h"
#include "query/commands.h"
#include "query/panel_text.h"
#include "shell/file_problem_text.h"

namespace kestravon::query {

namespace {

using lookup::LookupIndex;
using lookup::LookupKind;

// The numbers of the records whose searched key is the text (letter case aside), or when
// there is none, of those whose key begins with it.
std::vector<int> MatchingRecords(LookupIndex& index, const std::string& key) {
    const std::string wanted = console::AsciiUpper(key);
    std::vector<int> exact;
    std::vector<int> prefixed;
    for (int n = 1; n <= index.LookupCount(); ++n) {
        if (!(n == 1 ? index.ReadLookupRecord(n) : index.ReadNextRecord())) continue;
        const std::string text = console::AsciiUpper(index.SearchText());
        if (text == wanted) {
            exact.push_back(n);
        } else if (text.starts_with(wanted)) {
            prefixed.push_back(n);
        }
    }
    return exact.empty() ? prefixed : exact;
}

std::variant<std::pair<LookupIndex, std::vector<int>>, CommandResult> LookUp(
    const console::CatalogDir& catalog, LookupKind kind, const std::string& key,
    std::string_view what, std::string_view shownKey, ResultWriter& writer) {
    const auto& file = lookup::FactsOf(kind);
    auto index = LookupIndex::OpenLookup(catalog, kind);
    if (!index) return CatalogFailure(catalog, file.fileName, shell::kNotFoundProblem);
    NoticeCutShort(catalog, file.fileName, file.recordSize, writer);
    auto found = MatchingRecords(*index, key);
    if (found.empty()) {
        return NothingFound("no " + std::string(what) + " " + std::string(shownKey));
    }
    return std::pair{std::move(*index), std::move(found)};
}

CommandResult RunCross(const console::CatalogDir& catalog, const std::string& key,
                       ResultWriter& writer) {
    // A leading micro sign is searched as "U", as the stored keys are.
    lookup::CrossRefRecord asTyped;
    asTyped.CompetitorPartNumber = console::Utf8ToCp437(key);
    auto found = LookUp(catalog, LookupKind::kCrossReference, lookup::SearchKeyText(asTyped),
                        "competitor's part number", key, writer);
    if (auto* failure = std::get_if<CommandResult>(&found)) return std::move(*failure);
    auto& [index, records] = std::get<0>(found);
    writer.SetColumns({"competitor_part", "competitor", "equivalent"});
    for (int n : records) {
        index.ReadLookupRecord(n);
        const auto& record = index.CrossRef();
        const std::vector<std::string> texts{Cp437Glyphs(record.CompetitorPartNumber),
                                             Cp437Glyphs(record.CompetitorName),
                                             Cp437Glyphs(record.EquivalentPartNumber)};
        writer.WriteRecord({TextField("competitor_part", texts[0]),
                            TextField("competitor", texts[1]), TextField("equivalent", texts[2])},
                           texts);
    }
    return {};
}

// The office of a ZIP index record as data: its heading (field 2 of its line) and every
// contact line after it; no office where the prefix has none or its line is not there.
Record OfficeRecord(const console::CatalogDir& catalog, const lookup::ZipIndexRecord& record,
                    const std::string& prefix) {
    std::optional<std::string> line;
    if (record.DataLine != 0) {
        line = lookup::ReadZipDataLine(catalog, record.DataLine, lookup::kPanelLineLength);
    }
    const auto fields = line ? lookup::OfficeFields(*line) : std::vector<std::string>{};
    std::vector<std::string> contact;
    for (std::size_t i = 2; i < fields.size(); ++i) contact.push_back(Cp437Glyphs(fields[i]));
    return {TextField("prefix", prefix),
            fields.size() >= 2 ? TextField("office", Cp437Glyphs(fields[1])) : NullField("office"),
            TextListField("contact", std::move(contact))};
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What zip looks up for the text: a ZIP code (10115), one with its +4 (10115-1234 or
// 101151234) by its prefix, the first three digits; one to three digits as they are, the
// prefixes that begin with them. nullopt for anything else.
std::optional<std::string> ZipKey(std::string_view text) {
    const bool plus4 = text.size() == 10 && text[5] == '-' && AllDigits(text.substr(0, 5)) &&
                       AllDigits(text.substr(6));
    if (plus4 || (AllDigits(text) && (text.size() == 5 || text.size() == 9))) {
        return std::string(text.substr(0, 3));
    }
    if (AllDigits(text) && text.size() <= 3) return std::string(text);
    return std::nullopt;
}

CommandResult RunZip(const console::CatalogDir& catalog, const std::string& key,
                     ResultWriter& writer) {
    const auto prefix = ZipKey(key);
    if (!prefix) {
        return UsageFailure("zip " + key +
                            ": a ZIP code is five digits (10115), or five and four "
                            "(10115-1234); one to three digits give the prefixes that begin "
                            "with them");
    }
    auto found = LookUp(catalog, LookupKind::kZipCode, *prefix, "ZIP code prefix", key, writer);
    if (auto* failure = std::get_if<CommandResult>(&found)) return std::move(*failure);
    auto& [index, records] = std::get<0>(found);
    writer.SetColumns({"prefix", "office", "contact"});
    PanelPages pages(catalog, writer);
    for (int n : records) {
        index.ReadLookupRecord(n);
        const std::string shown = Cp437Glyphs(index.ListedText());
        const auto panel =
            lookup::SalesOfficeFor(catalog, index.ZipIndex(), "", index.FileName(), n);
        std::vector<std::string> row{shown, "", ""};
        if (const auto* page = pages.PageOf(panel)) {
            row[1] = Cp437Glyphs(page->Title);
            row[2] = PanelText(*page);
        }
        writer.WriteRecord(OfficeRecord(catalog, index.ZipIndex(), shown), std::move(row));
    }
    return {};
}

}  // namespace

const shell::HelpPage* PanelPages::PageOf(const lookup::PanelResult& panel) {
    if (const auto* page = std::get_if<shell::HelpPage>(&panel)) return page;
    const auto& problem = std::get<lookup::PanelProblem>(panel);
    const std::string notice =
        shell::FileProblemText(catalog_.Root(), problem.fileName, problem.problem);
    if (std::find(told_.begin(), told_.end(), notice) == told_.end()) {
        writer_.Notice(notice);
        told_.push_back(notice);
    }
    return nullptr;
}

std::string PanelText(const shell::HelpPage& page) {
    std::vector<std::string> lines;
    for (int i = 1; i <= page.LineCount; ++i) {
        std::string line = page.Lines[i];
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(Cp437Glyphs(line));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    const auto first =
        std::find_if(lines.begin(), lines.end(), [](const auto& line) { return !line.empty(); });
    std::string text;
    for (auto line = first; line != lines.end(); ++line)
        text += (line == first ? "" : "\n") + *line;
    return text;
}

CommandResult RunLookup(const console::CatalogDir& catalog, Command command, const std::string& key,
                        ResultWriter& writer) {
    switch (command) {
        case Command::kPart:
            return RunPart(catalog, key, writer);
        case Command::kCross:
            return RunCross(catalog, key, writer);
        default:
            break;
    }
    return RunZip(catalog, key, writer);
}

}  // namespace kestravon::query
