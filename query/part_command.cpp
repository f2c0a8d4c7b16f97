// part: a part family by its number as self.ref holds it ("K10P-@", "@" where the
// resistance code goes), or one part by the number select prints ("K10P-103-L"), or
// every family whose number begins with the text; given as data: the series and its
// construction, each column's heading, value and unit, the resistances made.

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/cp437.h"
#include "console/text_helpers.h"
#include "lookup/describe_code.h"
#include "lookup/key_text.h"
#include "lookup/lookup_index.h"
#include "lookup/result_panels.h"
#include "query/commands.h"
#include "query/panel_text.h"
#include "query/part_values.h"
#include "selection/mechanical_code.h"
#include "selection/number_display.h"
#include "selection/resistance_expansion.h"
#include "selection/series_files.h"
#include "selection/standard_values.h"
#include "shell/file_problem_text.h"
#include "sources/quantity.h"

namespace kestravon::query {

namespace {

using selection::PartRecord;
using selection::SeriesHeader;

using selection::kResistanceColumn;
constexpr std::size_t kNearestShown = 8;

// The standard value j whose member of the family pattern is the number, or 0.
int MemberValue(const std::string& pattern, const std::string& number) {
    // For the pattern "K10P-@-L" and the number "K10P-103-L" the place is 5 and the code "103". A
    // pattern without the placeholder has the code looked for at the start of the number.
    const std::size_t at = pattern.find(PartRecord::kCodePlaceholder);
    const std::size_t place = at == std::string::npos ? 0 : at;
    // Also keeps substr in range, since a start past the end of the number would throw.
    if (number.size() < place + 3) return 0;
    const std::string_view code = std::string_view(number).substr(place, 3);
    for (int j = 1; j <= selection::kStandardValueCount; ++j) {
        // The code alone is compared first, so the whole member number is put together only for a
        // code that agrees. That second comparison checks the text around the code.
        if (selection::StandardCode(j) == code &&
            selection::MemberModelNumber(pattern, code) == number) {
            return j;
        }
    }
    return 0;
}

// The length of the common start in bytes: "K10P-@" and "K10P-103" share 5.
std::size_t SharedStart(std::string_view a, std::string_view b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

// What one pass over self.ref finds for the text.
struct PartMatches {
    // Records are kept by their number in self.ref, counted from 1, so that they can be read again
    // when they are written.
    std::vector<int> exact;
    std::vector<std::pair<int, int>> members;  // record, standard value
    std::vector<int> prefixed;
    std::size_t nearestShared = 0;  // the longest start any family shares with the text
    // The families that tie at nearestShared, as shown to people, without repeats and in file
    // order.
    std::vector<std::string> nearest;
};

PartMatches MatchParts(lookup::LookupIndex& index, const std::string& number) {
    const std::string wanted = console::AsciiUpper(number);
    PartMatches found;
    for (int n = 1; n <= index.LookupCount(); ++n) {
        if (!(n == 1 ? index.ReadLookupRecord(n) : index.ReadNextRecord())) continue;
        const std::string pattern = console::AsciiUpper(index.SearchText());
        // The family also as the program shows it: K10P-(RC)-L.
        const std::string listed = console::AsciiUpper(index.ListedText());
        if (pattern == wanted || listed == wanted) {
            found.exact.push_back(n);
        } else if (const int j = MemberValue(pattern, wanted); j != 0) {
            found.members.emplace_back(n, j);
        } else if (pattern.starts_with(wanted) || listed.starts_with(wanted)) {
            found.prefixed.push_back(n);
        }
        const std::size_t shared = SharedStart(pattern, wanted);
        if (shared == 0 || shared < found.nearestShared) continue;
        if (shared > found.nearestShared) found.nearest.clear();
        found.nearestShared = shared;
        const std::string shown = Cp437Glyphs(index.SearchText());
        if (std::find(found.nearest.begin(), found.nearest.end(), shown) == found.nearest.end())
            found.nearest.push_back(shown);
    }
    return found;
}

// A self.ref record with what it points at; header and family are missing where the
// record points nowhere.
struct PartEntry {
    lookup::PartRefRecord reference;
    std::optional<SeriesHeader> header;
    std::optional<PartRecord> family;
};

// The writer is told of the files read that are cut short.
PartEntry ReadEntry(const console::CatalogDir& catalog, const lookup::PartRefRecord& reference,
                    ResultWriter& writer) {
    PartEntry entry{reference, selection::ReadSeriesHeader(catalog, reference.SeriesRecNo), {}};
    NoticeCutShort(catalog, selection::kSeriesIndexName, SeriesHeader::kSize, writer);
    if (entry.header && selection::IsMechanicalCode(entry.header->MechanicalCode)) {
        const std::string& code = entry.header->MechanicalCode;
        if (auto data = selection::SeriesDataFile::Open(catalog, code)) {
            NoticeCutShort(catalog, selection::SeriesDataFileName(code), PartRecord::kSize, writer);
            entry.family = data->Read(reference.PartRecNo);
        }
    }
    return entry;
}

// The numbers j of the standard values the family is made in, in rising order. They count from 1,
// which leaves 0 free to mean the family itself.
std::vector<int> MadeValues(const PartRecord& family) {
    std::vector<int> values;
    const auto mask = selection::MaskFromReal6(family.Value(kResistanceColumn));
    for (int j = 1; j <= selection::kStandardValueCount; ++j) {
        if (selection::MaskHas(mask, j)) values.push_back(j);
    }
    return values;
}

// The fields of a part (member j of the family) or of a family (j = 0), its values under
// the names of the list's columns. A family has no one resistance: its made_in tells them.
Record RecordOfPart(const PartEntry& entry, const std::string& partNumber, int j,
                    const ValueNames& names) {
    Record record{TextField("part_number", partNumber),
                  TextField("family", Cp437Glyphs(entry.reference.PartNumber))};
    if (!entry.header) return record;
    const SeriesHeader& header = *entry.header;
    record.push_back(TextField("series", Cp437Glyphs(header.MechanicalCode)));
    const auto construction = lookup::ConstructionTexts(header.MechanicalCode);
    for (int position = 1; position <= selection::kMechanicalCodeLength; ++position) {
        record.push_back(
            TextField(std::string(selection::MechanicalCharacteristicAt(position).name),
                      Cp437Glyphs(construction[position])));
    }
    if (!entry.family) return record;
    const PartRecord& family = *entry.family;
    for (int c = 1; c <= selection::kTextColumns; ++c) {
        std::string heading = Cp437Glyphs(header.Heading1(c));
        std::string unit = Cp437Glyphs(header.Heading2(c));
        if (c > selection::kNumericColumns) {
            record.push_back(PartTextField(
                names[c], std::move(heading),
                Cp437Glyphs(family.ColumnText[c - selection::kNumericColumns]), std::move(unit)));
        } else if (c != kResistanceColumn) {
            record.push_back(
                PartValueField(names[c], std::move(heading), family.Value(c), std::move(unit)));
        } else if (j != 0) {
            record.push_back(PartValueField(names[c], std::move(heading), selection::MemberOhms(j),
                                            std::move(unit)));
        }
    }
    std::vector<selection::Real6> made;
    for (int value : MadeValues(family)) made.push_back(selection::MemberOhms(value));
    record.push_back(NumberListField("made_in", made));
    return record;
}

// The fields in CSV: the part's, then the values of every series shown.
std::vector<std::string> CsvColumns(const ListColumns& values) {
    std::vector<std::string> columns{"part_number", "family", "series"};
    for (int position = 1; position <= selection::kMechanicalCodeLength; ++position) {
        columns.emplace_back(selection::MechanicalCharacteristicAt(position).name);
    }
    for (const auto& column : values.Columns()) {
        columns.push_back(std::string(kValuesPrefix) + column.name);
    }
    columns.emplace_back("made_in");
    return columns;
}

// "10000 Ohms": the resistance of a part as the list shows numbers.
std::string ResistanceText(const SeriesHeader& header, int j) {
    const std::string unit = Cp437Glyphs(header.Heading2(kResistanceColumn));
    return selection::FixedPointText(selection::StandardOhms(j), 0,
                                     header.Decimals(kResistanceColumn)) +
           (unit.empty() ? "" : " " + unit);
}

std::string MadeText(const PartRecord& family) {
    std::string text;
    for (int j : MadeValues(family))
        text += (text.empty() ? "" : ", ") + sources::StandardValueText(j);
    return text.empty() ? "no value" : text;
}

// A self.ref record to write: member j of its family, or the family (j = 0); with its
// entry where it has been read already.
struct ShownPart {
    int n = 0;
    int j = 0;
    // Set for members, whose family had to be read to see whether they are made, so it is not read
    // twice.
    std::optional<PartEntry> entry;
};

void WritePart(const console::CatalogDir& catalog, lookup::LookupIndex& index,
               const ShownPart& part, const ValueNames& names, ResultWriter& writer,
               PanelPages& pages) {
    const int n = part.n;
    const int j = part.j;
    index.ReadLookupRecord(n);
    const PartEntry& entry = *part.entry;
    const std::string partNumber =
        j != 0 ? Cp437Glyphs(selection::MemberModelNumber(entry.reference.PartNumber,
                                                          selection::StandardCode(j)))
               : Cp437Glyphs(index.ListedText());
    const auto panel = lookup::PartDetailsFor(catalog, entry.reference, index.FileName(), n);
    const auto* page = pages.PageOf(panel);
    const std::string details = page ? PanelText(*page) : "";
    const std::string series = entry.header ? Cp437Glyphs(entry.header->MechanicalCode) : "";
    const std::string resistance = j != 0 && entry.header ? ResistanceText(*entry.header, j) : "";
    writer.WriteRecord(RecordOfPart(entry, partNumber, j, names),
                       {partNumber, series, resistance, details});
}

}  // namespace

CommandResult RunPart(const console::CatalogDir& catalog, const std::string& key,
                      ResultWriter& writer) {
    const auto& file = lookup::FactsOf(lookup::LookupKind::kPartNumber);
    auto index = lookup::LookupIndex::OpenLookup(catalog, lookup::LookupKind::kPartNumber);
    if (!index) return CatalogFailure(catalog, file.fileName, shell::kNotFoundProblem);
    NoticeCutShort(catalog, file.fileName, file.recordSize, writer);
    const std::string number = console::Utf8ToCp437(key);
    const PartMatches found = MatchParts(*index, number);
    const std::string shownNumber = Cp437Glyphs(console::AsciiUpper(number));

    // The members asked for that their family is not made in.
    std::vector<ShownPart> made;
    std::string notMade;
    for (const auto& [n, j] : found.members) {
        index->ReadLookupRecord(n);
        PartEntry entry = ReadEntry(catalog, index->PartRef(), writer);
        if (entry.family &&
            !selection::MaskHas(selection::MaskFromReal6(entry.family->Value(kResistanceColumn)),
                                j)) {
            if (notMade.empty()) {
                notMade = shownNumber + " is not made: " + Cp437Glyphs(entry.reference.PartNumber) +
                          " comes in " + MadeText(*entry.family);
            }
        } else {
            made.push_back({n, j, std::move(entry)});
        }
    }
    std::vector<ShownPart> shown;
    if (!found.exact.empty()) {
        for (int n : found.exact) shown.push_back({n, 0, std::nullopt});
    } else if (!made.empty()) {
        shown = std::move(made);
    } else {
        for (int n : found.prefixed) shown.push_back({n, 0, std::nullopt});
    }
    if (shown.empty()) {
        if (!notMade.empty()) return NothingFound(notMade);
        std::string message = "no part number " + key;
        if (!found.nearest.empty()) {
            message += "; the part numbers that begin as it does (" +
                       Cp437Glyphs(console::AsciiUpper(number).substr(0, found.nearestShared)) +
                       "): ";
            for (std::size_t i = 0; i < found.nearest.size() && i < kNearestShown; ++i) {
                message += (i == 0 ? "" : ", ") + found.nearest[i];
            }
            if (found.nearest.size() > kNearestShown) {
                message += " and " + std::to_string(found.nearest.size() - kNearestShown) + " more";
            }
        }
        return NothingFound(message);
    }
    // Every entry read first: CSV's columns are the values of all of them.
    ListColumns values;
    std::vector<ValueNames> names;
    for (auto& part : shown) {
        if (!part.entry) {
            index->ReadLookupRecord(part.n);
            part.entry = ReadEntry(catalog, index->PartRef(), writer);
        }
        names.push_back(part.entry->header ? values.NamesOf(values.Place(*part.entry->header))
                                           : ValueNames{});
    }
    writer.SetColumns(CsvColumns(values), {"part_number", "series", "resistance", "details"});
    PanelPages pages(catalog, writer);
    for (std::size_t k = 0; k < shown.size(); ++k) {
        WritePart(catalog, *index, shown[k], names[k], writer, pages);
    }
    return {};
}

}  // namespace kestravon::query
