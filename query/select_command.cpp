// select: the ranges put into the electrical form of each series searched as the user
// types them, and the screens' search and sort. With --code, the one series and its
// columns; with characteristics (some or none), every series that fits them in one list.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/heap_budget.h"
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
#include "shell/catalog_files.h"

namespace kestravon::query {

namespace {

using selection::InquiryForm;
using selection::SeriesHeader;

constexpr int kToleranceRow = 2;
constexpr int kResistanceColumn = selection::PartRecord::kAvailabilityColumn;
constexpr int kTempcoRow = 3;

// One series' search as the screens run it, its parts held until released.
struct SeriesSearch {
    SeriesHeader header;
    InquiryForm form;
    InquiryForm widened;  // the form as the search left it
    bool wasWidened = false;
    bool lowMemory = false;
    console::HeapBudget heap;
    selection::InquiryState state;

    ~SeriesSearch() { selection::releaseFoundParts(heap, state); }
};

// The series' data file; the failure when it is not there.
std::variant<selection::SeriesDataFile, CommandResult> openData(const console::CatalogDir& catalog,
                                                                const std::string& code) {
    auto file = selection::SeriesDataFile::open(catalog, code);
    if (!file) {
        return catalogFailure(catalog, selection::seriesDataFileName(code),
                              shell::kNotFoundProblem);
    }
    return std::move(*file);
}

// Runs the search of the series with the form; the failure when its data file cannot be
// read.
std::optional<CommandResult> search(const console::CatalogDir& catalog,
                                    selection::SeriesDataFile& file, SeriesSearch& run) {
    const std::string fileName = selection::seriesDataFileName(run.header.MechanicalCode);
    run.widened = run.form;
    const auto outcome = selection::searchParts(file, run.form, run.heap, run.state, [&](double d) {
        selection::WidenLimits(run.widened, d);
        run.wasWidened = true;
    });
    if (outcome.problem != selection::SearchProblem::kNone) {
        return catalogFailure(catalog, fileName, selection::searchProblemText(outcome.problem));
    }
    run.lowMemory = outcome.lowMemory;
    return std::nullopt;
}

std::string widenedText(const SeriesSearch& run) {
    std::string text = "nothing lay within the ranges: widened to";
    for (const auto& row : {kFormRows[1], kFormRows[2]}) {
        text += " " + std::string(row.option) + " " +
                run.widened.inquiryMin(row.row).toDecimalText() + ".." +
                run.widened.inquiryMax(row.row).toDecimalText();
        const std::string unit = shownText(run.header.heading2(row.column));
        if (!unit.empty()) text += " " + unit;
        if (row.row == kToleranceRow) text += ",";
    }
    return text;
}
constexpr std::string_view kLowMemoryText = "memory ran short: not every part is listed";

// A column's name in the list: its heading, and its unit in brackets.
std::string columnName(const SeriesHeader& header, int c) {
    const std::string unit = shownText(header.heading2(c));
    return shownText(header.heading1(c)) + (unit.empty() ? "" : " (" + unit + ")");
}

// The part differs from the one before only in its number and resistance: the next
// member of the same family.
bool sameFamily(const selection::PartRecord* before, const selection::PartRecord& part) {
    if (before == nullptr || before->ColumnText != part.ColumnText) return false;
    for (int c = 1; c <= selection::kNumericColumns; ++c) {
        if (c != kResistanceColumn && !before->value(c).sameBytes(part.value(c))) {
            return false;
        }
    }
    return true;
}

// The one series of --code, as the results list shows it.
CommandResult selectOneSeries(const console::CatalogDir& catalog, const Request& request,
                              const InquiryRanges& ranges, ResultWriter& writer) {
    const std::string& code = request.code;
    const auto header = selection::findSeriesHeader(catalog, code);
    if (!header) {
        return catalogFailure(catalog, selection::kSeriesIndexName,
                              catalog.find(selection::kSeriesIndexName)
                                  ? selection::kNoSeriesProblem
                                  : shell::kNotFoundProblem);
    }
    if (header->MechanicalCode != code) return nothingFound("no series " + shownText(code));
    SeriesSearch run;
    run.header = *header;
    run.form = selection::openInquiryForm(*header);
    if (std::string error = fillForm(run.form, *header, ranges); !error.empty()) {
        return usageFailure(error);
    }
    const auto headings = numericHeadings(*header);
    auto sorting = sortParameters(headings, request.sort, [&](const std::string& name) {
        std::string list;
        for (int c = 1; c <= selection::kNumericColumns; ++c) {
            list += (c == 1 ? "" : ", ") + std::to_string(c) + " " +
                    *headings[static_cast<std::size_t>(c - 1)];
        }
        return "--sort=" + name + " does not name one numeric column of " + shownText(code) + " (" +
               list + ")";
    });
    if (auto* failure = std::get_if<CommandResult>(&sorting)) return std::move(*failure);
    const auto sortBy = std::get<std::array<int, 2>>(sorting);

    auto file = openData(catalog, code);
    if (auto* failure = std::get_if<CommandResult>(&file)) return std::move(*failure);
    if (auto failure = search(catalog, std::get<selection::SeriesDataFile>(file), run)) {
        return std::move(*failure);
    }
    // F5 on the list: the screen's own order, ties and all.
    if (sortBy[0] != 0) selection::sortFoundParts(run.state, sortBy[0], sortBy[1]);
    if (run.state.FoundParts.empty()) {
        return nothingFound("no part of " + shownText(code) + " lies within the ranges");
    }

    std::vector<std::string> columns{"part_number"};
    for (int c = 1; c <= selection::kTextColumns; ++c) columns.push_back(columnName(*header, c));
    writer.setColumns(std::move(columns));
    if (run.wasWidened) writer.notice(widenedText(run));
    if (run.lowMemory) writer.notice(std::string(kLowMemoryText));
    CellViews cells(1 + selection::kTextColumns);
    CellTexts texts;
    ResultWriter::ChangedCells member(2);
    const selection::PartRecord* before = nullptr;
    for (const auto& part : run.state.FoundParts) {
        texts.startRow();
        const std::string model = shownText(part.ModelNumber);
        if (sameFamily(before, part)) {
            member[0] = {0, model};
            member[1] = {kResistanceColumn, texts.text(*header, part, kResistanceColumn)};
            writer.writeChangedCells(member);
        } else {
            cells[0] = model;
            for (int c = 1; c <= selection::kTextColumns; ++c) {
                cells[static_cast<std::size_t>(c)] = texts.text(*header, part, c);
            }
            writer.writeCells(cells);
        }
        before = &part;
    }
    return {};
}

// The series of a search over several, each with its own form and its columns' places in
// the merged list.
struct SearchedSeries {
    SeriesHeader header;
    InquiryForm form;
    std::array<std::size_t, selection::kTextColumns> place{};  // [c - 1]: cell of column c
    std::string code;                                          // as shown
    std::array<int, 2> sortColumns{0, 0};
    std::optional<selection::SeriesDataFile> file;  // opened before any part is written
    long long parts = 0;
    std::optional<InquiryForm> widened;
};

// The headings of the numeric columns that every series has, in the first one's order.
SortHeadings sharedHeadings(const std::vector<SearchedSeries>& series) {
    auto shared = numericHeadings(series.front().header);
    for (auto& heading : shared) {
        for (const auto& other : series) {
            const auto theirs = numericHeadings(other.header);
            if (std::find(theirs.begin(), theirs.end(), heading) == theirs.end()) heading.reset();
        }
    }
    return shared;
}

// The first numeric column of a series with the heading.
int columnWithHeading(const SeriesHeader& header, const std::optional<std::string>& heading) {
    const auto headings = numericHeadings(header);
    const auto at = std::find(headings.begin(), headings.end(), heading);
    return static_cast<int>(at - headings.begin()) + 1;
}

Record seriesRecord(const SearchedSeries& series) {
    Record record{textField("code", shownText(series.header.MechanicalCode)),
                  countField("parts", series.parts)};
    if (series.widened) {
        for (const auto& row : {kFormRows[1], kFormRows[2]}) {
            const std::string name = "widened." + std::string(row.option);
            record.push_back(numberField(name + ".min", series.widened->inquiryMin(row.row)));
            record.push_back(numberField(name + ".max", series.widened->inquiryMax(row.row)));
        }
    }
    return record;
}

// Every series that fits the characteristics, as one list with each part's series.
CommandResult selectAcrossSeries(const console::CatalogDir& catalog, const Request& request,
                                 const InquiryRanges& ranges, ResultWriter& writer) {
    auto fitting = fittingSeries(catalog, request.mechanical);
    if (auto* failure = std::get_if<CommandResult>(&fitting)) return std::move(*failure);

    // The series whose limits meet the ranges, and the union of their columns.
    std::vector<SearchedSeries> searched;
    std::vector<std::string> columns{"part_number", "series"};
    for (auto& header : std::get<std::vector<SeriesHeader>>(fitting)) {
        SearchedSeries series;
        series.header = header;
        series.code = shownText(header.MechanicalCode);
        series.form = selection::openInquiryForm(header);
        if (!fitForm(series.form, ranges)) continue;
        for (int c = 1; c <= selection::kTextColumns; ++c) {
            // The first column of the name that this series does not fill yet: the same
            // heading twice in one series stays two columns.
            const std::string name = columnName(header, c);
            const auto taken = series.place.begin() + (c - 1);
            std::size_t at = 2;
            while (at < columns.size() &&
                   (columns[at] != name || std::find(series.place.begin(), taken, at) != taken)) {
                ++at;
            }
            if (at == columns.size()) columns.push_back(name);
            series.place[static_cast<std::size_t>(c - 1)] = at;
        }
        searched.push_back(std::move(series));
    }
    const std::string given = characteristicsText(request.mechanical);
    if (searched.empty()) {
        return nothingFound("the ranges lie outside the limits of every series" +
                            (given.empty() ? std::string() : " that is " + given));
    }

    // A sort by a heading every series searched has, whichever column it is there.
    const auto shared = sharedHeadings(searched);
    auto sorting = sortParameters(shared, request.sort, [&](const std::string& name) {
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
            series.sortColumns[k] =
                columnWithHeading(series.header, shared[static_cast<std::size_t>(sortBy[k] - 1)]);
        }
    }
    // A file that is not there or holds nothing is reported before any part is written.
    for (auto& series : searched) {
        const std::string& code = series.header.MechanicalCode;
        auto file = openData(catalog, code);
        if (auto* failure = std::get_if<CommandResult>(&file)) return std::move(*failure);
        series.file = std::move(std::get<selection::SeriesDataFile>(file));
        if (series.file->recordCount() == 0) {
            return catalogFailure(
                catalog, selection::seriesDataFileName(code),
                selection::searchProblemText(selection::SearchProblem::kNoRecord));
        }
    }

    writer.setColumns(columns);
    CellViews cells(columns.size());
    CellTexts texts;
    ResultWriter::ChangedCells member(2);
    const selection::PartRecord* before = nullptr;
    const SearchedSeries* beforeSeries = nullptr;
    const auto writePart = [&](const SearchedSeries& series, const selection::PartRecord& part) {
        texts.startRow();
        const std::string model = shownText(part.ModelNumber);
        if (beforeSeries == &series && sameFamily(before, part)) {
            member[0] = {0, model};
            member[1] = {series.place[kResistanceColumn - 1],
                         texts.text(series.header, part, kResistanceColumn)};
            writer.writeChangedCells(member);
        } else {
            std::fill(cells.begin(), cells.end(), std::nullopt);
            cells[0] = model;
            cells[1] = series.code;
            for (int c = 1; c <= selection::kTextColumns; ++c) {
                cells[series.place[static_cast<std::size_t>(c - 1)]] =
                    texts.text(series.header, part, c);
            }
            writer.writeCells(cells);
        }
        before = &part;
        beforeSeries = &series;
    };
    // Without a sort, each series' parts are written as its search gives them, and let go.
    // A sort needs every part at once.
    std::vector<std::pair<std::size_t, selection::PartRecord>> held;
    for (std::size_t s = 0; s < searched.size(); ++s) {
        SearchedSeries& series = searched[s];
        SeriesSearch run;
        run.header = series.header;
        run.form = series.form;
        if (auto failure = search(catalog, *series.file, run)) return std::move(*failure);
        series.file.reset();
        const std::string code = shownText(series.header.MechanicalCode);
        if (run.wasWidened) {
            series.widened = run.widened;
            if (writer.format() != Format::kJson) writer.notice(code + ": " + widenedText(run));
        }
        if (run.lowMemory) writer.notice(code + ": " + std::string(kLowMemoryText));
        series.parts = static_cast<long long>(run.state.FoundParts.size());
        for (auto& part : run.state.FoundParts) {
            if (sortBy[0] == 0) {
                writePart(series, part);
            } else {
                held.emplace_back(s, std::move(part));
            }
        }
    }
    if (sortBy[0] != 0) {
        std::vector<selection::SortKey> keys;
        keys.reserve(held.size());
        for (std::size_t n = 0; n < held.size(); ++n) {
            const auto& [s, part] = held[n];
            const auto& columnsOf = searched[s].sortColumns;
            keys.push_back({part.value(columnsOf[0]).toDouble(),
                            part.value(columnsOf[1]).toDouble(), static_cast<int>(n)});
        }
        selection::sortKeysInListOrder(keys);
        for (const auto& key : keys) {
            const auto& [s, part] = held[static_cast<std::size_t>(key.part)];
            writePart(searched[s], part);
        }
    }
    std::vector<Record> seriesRecords;
    for (const auto& series : searched) seriesRecords.push_back(seriesRecord(series));
    writer.addSection("series", std::move(seriesRecords));
    if (writer.recordCount() == 0) return nothingFound("no part lies within the ranges");
    return {};
}

}  // namespace

CommandResult runSelect(const console::CatalogDir& catalog, const Request& request,
                        ResultWriter& writer) {
    auto ranges = readRanges(request);
    if (auto* error = std::get_if<std::string>(&ranges)) return usageFailure(std::move(*error));
    const auto& read = std::get<InquiryRanges>(ranges);
    if (!request.code.empty()) return selectOneSeries(catalog, request, read, writer);
    return selectAcrossSeries(catalog, request, read, writer);
}

}  // namespace kestravon::query
