// select: the ranges put into the electrical form of each series searched as the user
// types them, and the screens' search and sort. With --code, the one series and its
// columns; with characteristics (some or none), every series that fits them in one list.

#include <algorithm>
#include <array>
#include <bit>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/cp437.h"
#include "console/heap_budget.h"
#include "console/one_based.h"
#include "query/cell_texts.h"
#include "query/commands.h"
#include "query/inquiry_ranges.h"
#include "query/series_choice.h"
#include "query/sort_parameters.h"
#include "selection/found_parts.h"
#include "selection/inquiry_form.h"
#include "selection/mechanical_code.h"
#include "selection/parametric_search.h"
#include "selection/result_sorting.h"
#include "selection/results_list.h"
#include "selection/series_files.h"
#include "selection/standard_values.h"
#include "shell/catalog_files.h"
#include "shell/counted_string.h"

namespace kestravon::query {

namespace {

using selection::InquiryForm;
using selection::SeriesHeader;

constexpr int kToleranceRow = 2;
constexpr int kResistanceColumn = selection::PartRecord::kAvailabilityColumn;
constexpr int kTempcoRow = 3;

// One series' search as the screens run it: the families it keeps, and their parts when
// they are held for a sort, until released.
struct SeriesSearch {
    SeriesHeader header;
    InquiryForm form;  // as the search left it: widened, when it was
    bool wasWidened = false;
    std::vector<selection::FamilyBytes> families;
    bool lowMemory = false;
    console::HeapBudget heap;
    selection::InquiryState state;

    ~SeriesSearch() { selection::ReleaseFoundParts(heap, state); }
};

// The series' data file; the failure when it is not there.
std::variant<selection::SeriesDataFile, CommandResult> OpenData(const console::CatalogDir& catalog,
                                                                const std::string& code) {
    auto file = selection::SeriesDataFile::Open(catalog, code);
    if (!file) {
        return CatalogFailure(catalog, selection::SeriesDataFileName(code),
                              shell::kNotFoundProblem);
    }
    return std::move(*file);
}

// Runs the passes of the series' search with its form; the failure when its data file
// cannot be read.
std::optional<CommandResult> Search(const console::CatalogDir& catalog,
                                    selection::SeriesDataFile& file, SeriesSearch& run) {
    auto found = selection::FindFamilies(file, run.form, [&](double) { run.wasWidened = true; });
    if (found.problem != selection::SearchProblem::kNone) {
        return CatalogFailure(catalog, selection::SeriesDataFileName(run.header.MechanicalCode),
                              selection::SearchProblemText(found.problem));
    }
    run.families = std::move(found.families);
    return std::nullopt;
}

// The parts of the families found, made and held as the screens hold them, for a sort.
void HoldParts(SeriesSearch& run) {
    run.lowMemory = selection::ExpandResistances(run.families, run.form, run.heap, run.state);
}

// The parts that the families found give.
std::size_t PartCount(const SeriesSearch& run) {
    return selection::ExpandedPartCount(run.families,
                                        selection::WantedOfFamilies(run.families, run.form));
}

std::string WidenedText(const SeriesSearch& run) {
    std::string text = "nothing lay within the ranges: widened to";
    for (const auto& row : {kFormRows[1], kFormRows[2]}) {
        text += " " + std::string(row.option) + " " + run.form.InquiryMin[row.row].ToDecimalText() +
                ".." + run.form.InquiryMax[row.row].ToDecimalText();
        const std::string unit = ShownText(run.header.Heading2(row.column));
        if (!unit.empty()) text += " " + unit;
        if (row.row == kToleranceRow) text += ",";
    }
    return text;
}
constexpr std::string_view kLowMemoryText = "memory ran short: not every part is listed";

// A column's name in the list: its heading, and its unit in brackets.
std::string ColumnName(const SeriesHeader& header, int c) {
    const std::string unit = ShownText(header.Heading2(c));
    return ShownText(header.Heading1(c)) + (unit.empty() ? "" : " (" + unit + ")");
}

// The part differs from the one before only in its number and resistance: the next
// member of the same family.
bool SameFamily(const selection::PartRecord* before, const selection::PartRecord& part) {
    if (before == nullptr || before->ColumnText != part.ColumnText) return false;
    for (int c = 1; c <= selection::kNumericColumns; ++c) {
        if (c != kResistanceColumn && !before->Value(c).SameBytes(part.Value(c))) {
            return false;
        }
    }
    return true;
}

// Where each column of a series goes in the list's row: place[c] is the cell of column c.
using ColumnPlaces = console::OneBasedArray<std::size_t, selection::kTextColumns>;

// The texts that the members of every family share, made ready for the writer once: the
// codes of the standard values, and their resistances as the list writes them, which
// differ only with the decimals of the resistance column (as CellTexts has them).
class MemberTexts {
  public:
    // Standard value j's.
    using Texts = console::OneBasedArray<ResultWriter::ReadyText, selection::kStandardValueCount>;
    using Ohms = console::OneBasedArray<selection::Real6, selection::kStandardValueCount>;

    MemberTexts(ResultWriter& writer, CellTexts& texts) : writer_(writer), texts_(texts) {
        for (int j = 1; j <= selection::kStandardValueCount; ++j) {
            const std::string_view code = selection::StandardCode(j);
            longestCode_ = std::max(longestCode_, code.size());
            codeHasMark_ |= code.find(selection::PartRecord::kCodePlaceholder) != code.npos;
            codes_[j] = writer.MakeReady(ShownText(code));
            ohms_[j] = selection::MemberOhms(j);
        }
    }

    const Texts& Codes() const { return codes_; }
    // The value of each member's resistance.
    const Ohms& MemberValues() const { return ohms_; }
    const Texts& OhmsCells(const SeriesHeader& header) {
        const std::uint8_t decimals = header.Decimals(kResistanceColumn);
        for (const auto& [made, cells] : ohmsCells_) {
            if (made == decimals) return cells;
        }
        auto& [made, cells] = ohmsCells_.emplace_back(decimals, Texts{});
        selection::PartRecord member;
        for (int j = 1; j <= selection::kStandardValueCount; ++j) {
            texts_.StartRow();
            member.Value(kResistanceColumn) = ohms_[j];
            cells[j] = writer_.MakeReady(texts_.Text(header, member, kResistanceColumn));
        }
        return cells;
    }
    // Whether a pattern is short enough that no code cuts its members' numbers, and no
    // code has a "@" to be taken for the pattern's: its members' numbers are then its
    // text before the "@", the code and its text after.
    bool CodesFit(std::string_view pattern) const {
        return !codeHasMark_ &&
               pattern.size() + longestCode_ <= selection::PartRecord::kModelCapacity;
    }

  private:
    ResultWriter& writer_;
    CellTexts& texts_;
    Texts codes_;
    Ohms ohms_;
    std::deque<std::pair<std::uint8_t, Texts>> ohmsCells_;  // that stay where they are
    std::size_t longestCode_ = 0;
    bool codeHasMark_ = false;
};

// The parts of one series in the list, family by family: the cells of a family are made
// once, and its members differ from each other only in their number and resistance.
class SeriesLines {
  public:
    // place[c]: the cell of column c; code: the series' code in cell 1, or empty.
    SeriesLines(ResultWriter& writer, CellTexts& texts, MemberTexts& members,
                const SeriesHeader& header, const ColumnPlaces& place, const std::string& code,
                std::size_t width)
        : writer_(writer),
          texts_(texts),
          members_(members),
          header_(header),
          place_(place),
          cells_(width),
          ohmsCells_(members.OhmsCells(header)) {
        if (code.empty()) return;
        FamilyCell& cell = cells_[1];
        cell.plain = PlainCell(writer.OutputFormat(), code);
        cell.inBlock = code.size() <= codeRoom_.size();
        if (cell.inBlock) {
            std::copy(code.begin(), code.end(), codeRoom_.begin());
            cell.text = std::string_view(codeRoom_.data(), code.size());
        } else {
            code_ = code;
            cell.text = code_;
        }
    }
    // The cells point into the object itself.
    SeriesLines(const SeriesLines&) = delete;
    SeriesLines& operator=(const SeriesLines&) = delete;

    // Every part of the families found, in the expansion's order, none of them held; how
    // many.
    long long WriteFamilies(const SeriesSearch& run) {
        const auto wanted = selection::WantedOfFamilies(run.families, run.form);
        long long parts = 0;
        for (const auto& family : run.families) {
            const auto mask = selection::FamilyValues(family) & wanted;
            if (mask == 0) continue;
            WriteFamily(family, mask);
            parts += std::popcount(mask);
        }
        return parts;
    }

    // A part as the search made it, after the part before it in the same list (nullptr
    // for none, or one of another series).
    void WritePart(const selection::PartRecord& part, const selection::PartRecord* before) {
        if (!SameFamily(before, part)) {
            texts_.StartRow();
            for (int c = 1; c <= selection::kTextColumns; ++c) {
                if (c != kResistanceColumn) SetCell(c, texts_.CellOf(header_, part, c));
            }
            writer_.StartFamily(cells_, place_[kResistanceColumn]);
        }
        // The family's cells last while it lasts: the resistance is not taken from texts_.
        const auto& ohms = members_.MemberValues();
        int j = 1;
        while (j <= selection::kStandardValueCount &&
               !ohms[j].SameBytes(part.Value(kResistanceColumn))) {
            ++j;
        }
        const std::string model = ShownText(part.ModelNumber);
        if (j <= selection::kStandardValueCount) {
            writer_.WriteMember(model, writer_.Text(ohmsCells_[j]));
        } else {
            writer_.WriteMember(model, selection::ResultCellText(header_, part, kResistanceColumn));
        }
    }

  private:
    void SetCell(int c, const CellTexts::Cell& cell) {
        cells_[place_[c]] = {cell.text, cell.plain, cell.inBlock};
    }

    // The members of the family record that the values of the mask ask for, ascending,
    // as the expansion makes them.
    void WriteFamily(const selection::FamilyBytes& record, selection::AvailabilityMask mask) {
        texts_.StartRow();
        for (int c = 1; c <= selection::kTextColumns; ++c) {
            if (c != kResistanceColumn) SetCell(c, texts_.CellOf(header_, record, c));
        }
        const std::string_view model = shell::CountedStringView(
            record, selection::PartRecord::kModelOffset, selection::PartRecord::kModelCapacity);
        const bool fits = members_.CodesFit(model);
        if (fits) {
            // The glyphs of the text before the pattern's "@" and after it (or of all of
            // it, when the code goes in front).
            const std::size_t at = model.find(selection::PartRecord::kCodePlaceholder);
            std::string_view head = at == model.npos ? std::string_view() : model.substr(0, at);
            std::string_view tail = at == model.npos ? model : model.substr(at + 1);
            if (!console::Cp437GlyphsAreAscii(model)) {
                head = head_ = ShownText(head);
                tail = tail_ = ShownText(tail);
            }
            writer_.StartFamily(cells_, place_[kResistanceColumn], head, tail);
        } else {
            writer_.StartFamily(cells_, place_[kResistanceColumn]);
        }
        std::array<ResultWriter::Member, selection::kStandardValueCount> members;
        std::size_t count = 0;
        for (auto values = mask; values != 0; values &= values - 1) {
            const int j = std::countr_zero(values) + 1;
            const auto& cell = ohmsCells_[j];
            if (fits) {
                members[count++] = {&members_.Codes()[j], &cell};
            } else {
                writer_.WriteMember(
                    ShownText(selection::MemberModelNumber(model, selection::StandardCode(j))),
                    writer_.Text(cell));
            }
        }
        writer_.WriteMembers(std::span(members.data(), count));
    }

    ResultWriter& writer_;
    CellTexts& texts_;
    MemberTexts& members_;
    const SeriesHeader& header_;
    ColumnPlaces place_;
    std::array<char, kCopyBlock> codeRoom_{};
    std::string code_;
    FamilyCells cells_;
    const MemberTexts::Texts& ohmsCells_;
    std::string head_, tail_;  // the glyphs of a pattern that has other than ASCII
};

// The one series of --code, as the results list shows it.
CommandResult SelectOneSeries(const console::CatalogDir& catalog, const Request& request,
                              const InquiryRanges& ranges, ResultWriter& writer) {
    const std::string& code = request.code;
    const auto header = selection::FindSeriesHeader(catalog, code);
    if (!header) return SeriesIndexFailure(catalog);
    if (header->MechanicalCode != code) return NothingFound("no series " + ShownText(code));
    SeriesSearch run;
    run.header = *header;
    run.form = selection::OpenInquiryForm(*header);
    if (std::string error = FillForm(run.form, *header, ranges); !error.empty()) {
        return UsageFailure(error);
    }
    const auto headings = NumericHeadings(*header);
    auto sorting = SortParameters(headings, request.sort, [&](const std::string& name) {
        std::string list;
        for (int c = 1; c <= selection::kNumericColumns; ++c) {
            list += (c == 1 ? "" : ", ") + std::to_string(c) + " " + *headings[c];
        }
        return "--sort=" + name + " does not name one numeric column of " + ShownText(code) + " (" +
               list + ")";
    });
    if (auto* failure = std::get_if<CommandResult>(&sorting)) return std::move(*failure);
    const auto sortBy = std::get<std::array<int, 2>>(sorting);

    auto file = OpenData(catalog, code);
    if (auto* failure = std::get_if<CommandResult>(&file)) return std::move(*failure);
    if (auto failure = Search(catalog, std::get<selection::SeriesDataFile>(file), run)) {
        return std::move(*failure);
    }
    // F5 on the list: the screen's own order, ties and all. Without a sort, the parts are
    // written as the expansion gives them, none held.
    if (sortBy[0] != 0) {
        HoldParts(run);
        selection::SortFoundParts(run.state, sortBy[0], sortBy[1]);
    }
    if (sortBy[0] != 0 ? run.state.FoundParts.empty() : PartCount(run) == 0) {
        return NothingFound("no part of " + ShownText(code) + " lies within the ranges");
    }

    std::vector<std::string> columns{"part_number"};
    for (int c = 1; c <= selection::kTextColumns; ++c) columns.push_back(ColumnName(*header, c));
    writer.SetColumns(std::move(columns));
    if (run.wasWidened) writer.Notice(WidenedText(run));
    if (run.lowMemory) writer.Notice(std::string(kLowMemoryText));
    CellTexts texts(writer.OutputFormat());
    MemberTexts members(writer, texts);
    ColumnPlaces place{};
    for (int c = 1; c <= selection::kTextColumns; ++c) place[c] = static_cast<std::size_t>(c);
    SeriesLines lines(writer, texts, members, *header, place, {}, 1 + selection::kTextColumns);
    if (sortBy[0] == 0) lines.WriteFamilies(run);
    const selection::PartRecord* before = nullptr;
    for (const auto& part : run.state.FoundParts) {
        lines.WritePart(part, before);
        before = &part;
    }
    return {};
}

// The series of a search over several, each with its own form and its columns' places in
// the merged list.
struct SearchedSeries {
    SeriesHeader header;
    InquiryForm form;
    ColumnPlaces place{};
    std::string code;  // as shown
    std::array<int, 2> sortColumns{0, 0};
    std::optional<selection::SeriesDataFile> file;  // opened before any part is written
    long long parts = 0;
    std::optional<InquiryForm> widened;
};

// The headings of the numeric columns that every series has, in the first one's order.
SortHeadings SharedHeadings(const std::vector<SearchedSeries>& series) {
    auto shared = NumericHeadings(series.front().header);
    for (auto& heading : shared) {
        for (const auto& other : series) {
            const auto theirs = NumericHeadings(other.header);
            if (std::find(theirs.begin(), theirs.end(), heading) == theirs.end()) heading.reset();
        }
    }
    return shared;
}

// The first numeric column of a series with the heading.
int ColumnWithHeading(const SeriesHeader& header, const std::optional<std::string>& heading) {
    const auto headings = NumericHeadings(header);
    const auto at = std::find(headings.begin(), headings.end(), heading);
    return static_cast<int>(at - headings.begin()) + 1;
}

Record SeriesRecord(const SearchedSeries& series) {
    Record record{TextField("code", ShownText(series.header.MechanicalCode)),
                  CountField("parts", series.parts)};
    if (series.widened) {
        for (const auto& row : {kFormRows[1], kFormRows[2]}) {
            const std::string name = "widened." + std::string(row.option);
            record.push_back(NumberField(name + ".min", series.widened->InquiryMin[row.row]));
            record.push_back(NumberField(name + ".max", series.widened->InquiryMax[row.row]));
        }
    }
    return record;
}

// Every series that fits the characteristics, as one list with each part's series.
CommandResult SelectAcrossSeries(const console::CatalogDir& catalog, const Request& request,
                                 const InquiryRanges& ranges, ResultWriter& writer) {
    auto fitting = FittingSeries(catalog, request.mechanical);
    if (auto* failure = std::get_if<CommandResult>(&fitting)) return std::move(*failure);

    // The series whose limits meet the ranges, and the union of their columns.
    std::vector<SearchedSeries> searched;
    std::vector<std::string> columns{"part_number", "series"};
    for (auto& header : std::get<std::vector<SeriesHeader>>(fitting)) {
        SearchedSeries series;
        series.header = header;
        series.code = ShownText(header.MechanicalCode);
        series.form = selection::OpenInquiryForm(header);
        if (!FitForm(series.form, ranges)) continue;
        for (int c = 1; c <= selection::kTextColumns; ++c) {
            // The first column of the name that this series does not fill yet: the same
            // heading twice in one series stays two columns.
            const std::string name = ColumnName(header, c);
            const auto taken = series.place.begin() + (c - 1);  // past the places of 1..c-1
            std::size_t at = 2;
            while (at < columns.size() &&
                   (columns[at] != name || std::find(series.place.begin(), taken, at) != taken)) {
                ++at;
            }
            if (at == columns.size()) columns.push_back(name);
            series.place[c] = at;
        }
        searched.push_back(std::move(series));
    }
    const std::string given = CharacteristicsText(request.mechanical);
    if (searched.empty()) {
        return NothingFound("the ranges lie outside the limits of every series" +
                            (given.empty() ? std::string() : " that is " + given));
    }

    // A sort by a heading every series searched has, whichever column it is there.
    const auto shared = SharedHeadings(searched);
    auto sorting = SortParameters(shared, request.sort, [&](const std::string& name) {
        std::string list;
        for (const auto& heading : shared) {
            if (heading) list += (list.empty() ? "" : ", ") + *heading;
        }
        return "--sort=" + name + " is not a heading that every series searched has (" +
               (list.empty() ? std::string("they share none") : list) + ")";
    });
    if (auto* failure = std::get_if<CommandResult>(&sorting)) return std::move(*failure);
    const auto sortBy = std::get<std::array<int, 2>>(sorting);
    for (auto& series : searched) {
        for (std::size_t k = 0; k < 2 && sortBy[0] != 0; ++k) {
            series.sortColumns[k] = ColumnWithHeading(series.header, shared[sortBy[k]]);
        }
    }
    // A file that is not there or holds nothing is reported before any part is written.
    for (auto& series : searched) {
        const std::string& code = series.header.MechanicalCode;
        auto file = OpenData(catalog, code);
        if (auto* failure = std::get_if<CommandResult>(&file)) return std::move(*failure);
        series.file = std::move(std::get<selection::SeriesDataFile>(file));
        if (series.file->RecordCount() == 0) {
            return CatalogFailure(
                catalog, selection::SeriesDataFileName(code),
                selection::SearchProblemText(selection::SearchProblem::kNoRecord));
        }
    }

    writer.SetColumns(columns);
    CellTexts texts(writer.OutputFormat());
    MemberTexts members(writer, texts);
    std::vector<std::unique_ptr<SeriesLines>> lines;
    for (const auto& series : searched) {
        lines.push_back(std::make_unique<SeriesLines>(writer, texts, members, series.header,
                                                      series.place, series.code, columns.size()));
    }
    // Without a sort, each series' parts are written as its search gives them, none held.
    // A sort needs every part at once.
    std::vector<std::pair<std::size_t, selection::PartRecord>> held;
    for (std::size_t s = 0; s < searched.size(); ++s) {
        SearchedSeries& series = searched[s];
        SeriesSearch run;
        run.header = series.header;
        run.form = series.form;
        if (auto failure = Search(catalog, *series.file, run)) return std::move(*failure);
        series.file.reset();
        if (run.wasWidened) {
            series.widened = run.form;
            if (writer.OutputFormat() != Format::kJson) {
                writer.Notice(series.code + ": " + WidenedText(run));
            }
        }
        if (sortBy[0] == 0) {
            series.parts = lines[s]->WriteFamilies(run);
            continue;
        }
        HoldParts(run);
        if (run.lowMemory) writer.Notice(series.code + ": " + std::string(kLowMemoryText));
        series.parts = static_cast<long long>(run.state.FoundParts.size());
        for (auto& part : run.state.FoundParts) held.emplace_back(s, std::move(part));
    }
    if (sortBy[0] != 0) {
        std::vector<selection::SortKey> keys;
        keys.reserve(held.size());
        for (std::size_t n = 0; n < held.size(); ++n) {
            const auto& [s, part] = held[n];
            const auto& columnsOf = searched[s].sortColumns;
            keys.push_back({part.Value(columnsOf[0]).ToDouble(),
                            part.Value(columnsOf[1]).ToDouble(), static_cast<int>(n)});
        }
        selection::SortKeysInListOrder(keys);
        const std::pair<std::size_t, selection::PartRecord>* before = nullptr;
        for (const auto& key : keys) {
            const auto& part = held[static_cast<std::size_t>(key.part)];
            lines[part.first]->WritePart(
                part.second, before && before->first == part.first ? &before->second : nullptr);
            before = &part;
        }
    }
    std::vector<Record> seriesRecords;
    for (const auto& series : searched) seriesRecords.push_back(SeriesRecord(series));
    writer.AddSection("series", std::move(seriesRecords));
    if (writer.RecordCount() == 0) return NothingFound("no part lies within the ranges");
    return {};
}

}  // namespace

CommandResult RunSelect(const console::CatalogDir& catalog, const Request& request,
                        ResultWriter& writer) {
    auto ranges = ReadRanges(request);
    if (auto* error = std::get_if<std::string>(&ranges)) return UsageFailure(std::move(*error));
    const auto& read = std::get<InquiryRanges>(ranges);
    if (!request.code.empty()) return SelectOneSeries(catalog, request, read, writer);
    return SelectAcrossSeries(catalog, request, read, writer);
}

}  // namespace kestravon::query
