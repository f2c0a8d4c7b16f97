#include "lookup/describe_code.h"
#include "query/commands.h"
#include "query/inquiry_ranges.h"
#include "query/series_choice.h"
#include "selection/mechanical_code.h"
#include "selection/series_files.h"
#include "shell/catalog_files.h"
#include "shell/startup_files.h"

namespace kestravon::query {

namespace {

using selection::SeriesHeader;

constexpr int kTempcoColumn = 3;
constexpr int kResistanceColumn = 4;
constexpr int kToleranceColumn = 5;

// "10..2M" in the way the ranges of select are written; the unit after it.
std::string limitsOf(const SeriesHeader& header, int column) {
    return limitsText(header.min(column), header.max(column), column == kResistanceColumn,
                      shownText(header.heading2(column)));
}

}  // namespace

CommandResult runSeries(const console::CatalogDir& catalog, ResultWriter& writer) {
    const auto headers = selection::readSeriesHeaders(catalog);
    if (headers.empty()) {
        return catalogFailure(catalog, selection::kSeriesIndexName,
                              catalog.find(selection::kSeriesIndexName)
                                  ? selection::kNoSeriesProblem
                                  : shell::kNotFoundProblem);
    }
    std::vector<std::string> columns{"code"};
    for (int position = 1; position <= selection::kMechanicalCodeLength; ++position) {
        columns.emplace_back(selection::mechanicalCharacteristic(position).name);
    }
    columns.insert(columns.end(),
                   {"resistance", "tolerance", "tempco", "column1", "column2", "offered"});
    writer.setColumns(std::move(columns));
    for (const auto& header : headers) {
        Cells row{shownText(header.MechanicalCode)};
        for (const auto& text : lookup::constructionTexts(header.MechanicalCode)) {
            row.push_back(shownText(text));
        }
        row.push_back(limitsOf(header, kResistanceColumn));
        row.push_back(limitsOf(header, kToleranceColumn));
        row.push_back(limitsOf(header, kTempcoColumn));
        for (int column : {1, 2}) {
            row.push_back(shownText(header.heading1(column)) + " " + limitsOf(header, column));
        }
        // Whether select finds it by its characteristics alone.
        row.push_back(offeredByCharacteristics(header.MechanicalCode) ? "yes" : "no");
        writer.writeCells(row);
    }
    return {};
}

}  // namespace kestravon::query
