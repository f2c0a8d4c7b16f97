#include "console/cp437.h"
#include "lookup/describe_code.h"
#include "query/commands.h"
#include "selection/mechanical_code.h"
#include "selection/series_files.h"
#include "shell/startup_files.h"
#include "tools/quantity.h"

namespace kestravon::query {

namespace {

using selection::SeriesHeader;

constexpr int kTempcoColumn = 3;
constexpr int kResistanceColumn = 4;
constexpr int kToleranceColumn = 5;

// "10..2M" in the way the ranges of select are written; the unit after it.
std::string limitsText(const SeriesHeader& header, int column) {
    const bool ohms = column == kResistanceColumn;
    std::string text = tools::formatQuantity(header.min(column), ohms) + ".." +
                       tools::formatQuantity(header.max(column), ohms);
    const std::string unit = console::cp437ToUtf8(header.heading2(column));
    if (!unit.empty() && !ohms) text += " " + unit;
    return text;
}

}  // namespace

CommandResult catalogFailure(const console::CatalogDir& catalog, std::string_view fileName,
                             std::string_view problem) {
    return CommandResult{
        kExitNothing,
        {},
        "kestravon-query: " + shell::fileProblemText(catalog.root(), fileName, problem)};
}

CommandResult runSeries(const console::CatalogDir& catalog) {
    const auto headers = selection::readSeriesHeaders(catalog);
    if (headers.empty()) {
        return catalogFailure(catalog, selection::kSeriesIndexName,
                              catalog.find(selection::kSeriesIndexName)
                                  ? selection::kNoSeriesProblem
                                  : shell::kNotFoundProblem);
    }
    CommandResult result;
    auto& table = result.table;
    table.columns = {"code"};
    for (int position = 1; position <= selection::kMechanicalCodeLength; ++position) {
        table.columns.emplace_back(selection::mechanicalCharacteristic(position).name);
    }
    table.columns.insert(table.columns.end(),
                         {"resistance", "tolerance", "tempco", "column1", "column2"});
    for (const auto& header : headers) {
        std::vector<std::string> row{console::cp437ToUtf8(header.MechanicalCode)};
        for (const auto& text : lookup::constructionTexts(header.MechanicalCode)) {
            row.push_back(console::cp437ToUtf8(text));
        }
        row.push_back(limitsText(header, kResistanceColumn));
        row.push_back(limitsText(header, kToleranceColumn));
        row.push_back(limitsText(header, kTempcoColumn));
        for (int column : {1, 2}) {
            row.push_back(console::cp437ToUtf8(header.heading1(column)) + " " +
                          limitsText(header, column));
        }
        table.rows.push_back(std::move(row));
    }
    return result;
}

}  // namespace kestravon::query
