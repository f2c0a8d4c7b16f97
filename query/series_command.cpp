/*
 * Lists the series of the catalog, one row for each header read. The column names are set once
 * before the first row, and each row pushes its cells in that same order, since only their
 * position ties them to the names. When no header can be read, the command ends in a failure
 * result before any column is set.
 */
#include "lookup/describe_code.h"
#include "query/commands.h"
#include "query/inquiry_ranges.h"
#include "query/series_choice.h"
#include "selection/form_rows.h"
#include "selection/mechanical_code.h"
#include "selection/series_files.h"

namespace kestravon::query {

namespace {

using selection::SeriesHeader;

// "10..2M" in the way the ranges of select are written; the unit after it.
std::string LimitsOf(const SeriesHeader& header, int column) {
    return LimitsText(header.Min(column), header.Max(column),
                      column == selection::kResistanceColumn, Cp437Glyphs(header.Heading2(column)));
}

}  // namespace

CommandResult RunSeries(const console::CatalogDir& catalog, ResultWriter& writer) {
    const auto headers = selection::ReadSeriesHeaders(catalog);
    // Comes before the test for no headers, so an index cut short is looked for even when nothing
    // could be read from it.
    NoticeCutShort(catalog, selection::kSeriesIndexName, SeriesHeader::kSize, writer);
    if (headers.empty()) return SeriesIndexFailure(catalog);
    std::vector<std::string> columns{"code"};
    for (int position = 1; position <= selection::kMechanicalCodeLength; ++position) {
        columns.emplace_back(selection::MechanicalCharacteristicAt(position).name);
    }
    for (const auto& formRow : selection::kFormRows) columns.emplace_back(formRow.option);
    columns.insert(columns.end(), {"column1", "column2", "offered"});
    writer.SetColumns(std::move(columns));
    for (const auto& header : headers) {
        Cells row{Cp437Glyphs(header.MechanicalCode)};
        // One text for each position of the code is needed, or the limits that follow would stand
        // under the wrong names.
        for (const auto& text : lookup::ConstructionTexts(header.MechanicalCode)) {
            row.push_back(Cp437Glyphs(text));
        }
        for (const auto& formRow : selection::kFormRows)
            row.push_back(LimitsOf(header, formRow.column));
        // The names column1 and column2 do not tell the quantity, so each cell carries the series'
        // own heading before its limits.
        for (int column : {1, 2}) {
            row.push_back(Cp437Glyphs(header.Heading1(column)) + " " + LimitsOf(header, column));
        }
        // Whether select finds it by its characteristics alone.
        row.push_back(OfferedByCharacteristics(header.MechanicalCode) ? "yes" : "no");
        writer.WriteCells(row);
    }
    return {};
}

}  // namespace kestravon::query
