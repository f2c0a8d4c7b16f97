#pragma once
// --sort=FIRST[,SECOND] as the results list's two sort menus take it: a numeric column by
// its number or by the start of its heading, then another one or NONE.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/one_based.h"
#include "query/commands.h"
#include "selection/series_header.h"

namespace kestravon::query {

// The headings of the five numeric columns a sort may name; nullopt for one it may not
// (over several series, one that not every series has).
using SortHeadings = console::OneBasedArray<std::optional<std::string>, selection::kNumericColumns>;

SortHeadings NumericHeadings(const selection::SeriesHeader& header);

// The columns a sort parameter may mean: a number 1..5 where that column may be named,
// else the heading itself, or every heading it is the start of (letter case aside).
std::vector<int> ColumnsNamed(const SortHeadings& headings, std::string_view name);

// The first parameter, then another or NONE (left out, or named), which sorts by the
// first alone; {0, 0} for no sort. refused says why a name is not a column; a name that
// begins more than one heading is refused with those it begins.
std::variant<std::array<int, 2>, CommandResult> SortParameters(
    const SortHeadings& headings, const std::vector<std::string>& sort,
    const std::function<std::string(const std::string&)>& refused);

}  // namespace kestravon::query
