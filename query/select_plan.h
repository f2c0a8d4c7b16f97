#pragma once
// What a select searches, settled before any part is written, so that whatever is wrong
// is told first: the series that fit, each with its form as its search starts and the
// places of its columns in the list; the list's columns, the union of theirs; the
// headings a sort may name; the columns each series sorts by; and the data files, open.

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/files.h"
#include "console/one_based.h"
#include "query/commands.h"
#include "query/inquiry_ranges.h"
#include "query/part_values.h"
#include "query/sort_parameters.h"
#include "selection/inquiry_state.h"
#include "selection/series_files.h"

namespace kestravon::query {

struct PlannedSeries {
    selection::SeriesHeader header;
    selection::InquiryForm form;  // the ranges put in, as the search starts from them
    ListColumns::Places place{};  // where each of its columns is among the list's
    std::string code;             // as shown
    std::array<int, 2> sortColumns{0, 0};
    std::optional<selection::SeriesDataFile> file;
};

struct SelectPlan {
    // --code: the one series, as its screen lists it; else every series that fits the
    // characteristics and whose limits the ranges meet, in the order of ts.hdr.
    bool oneSeries = false;
    std::vector<PlannedSeries> series;
    // The columns of every series.
    ListColumns columns;
    // What --sort may name: the numeric columns of the one series, or the headings that
    // every series searched has (in the first one's order).
    SortHeadings sortable;
};

// The plan of the request, without its sort and files. The failure: ts.hdr cannot be
// read; a code that no series has or a value outside its limits (a wrong command line);
// no series that fits (nothing found).
std::variant<SelectPlan, CommandResult> PlanSelect(const console::CatalogDir& catalog,
                                                   const Request& request,
                                                   const InquiryRanges& ranges);

// The columns of --sort in each series; the failure when it names no column it may.
std::optional<CommandResult> PlanSort(SelectPlan& plan, const std::vector<std::string>& sort);

// Every series' data file, open; the failure when one is not there or holds nothing.
std::optional<CommandResult> OpenDataFiles(const console::CatalogDir& catalog, SelectPlan& plan);

}  // namespace kestravon::query
