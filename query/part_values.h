#pragma once
// The names of a part's values, the same in every command and format: each column of the
// series under a name that a script writes without knowing where the series has the
// column. The three columns the search reads are named after the ranges that test them
// (resistance, tolerance, tempco), the others after their headings: the letters and
// digits in lower case, "_" between words ("Pin Style" is pin_style, "Per Reel" per_reel);
// a heading of none is column6 and the like, and a name that the series has already
// takes "_2", "_3" after it.

#include <cstddef>
#include <string>
#include <vector>

#include "console/one_based.h"
#include "selection/part_record.h"
#include "selection/series_header.h"

namespace kestravon::query {

using ValueNames = console::OneBasedArray<std::string, selection::kTextColumns>;

ValueNames ValueNamesOf(const selection::SeriesHeader& header);

// A column of a list of parts: a value by its name, its unit, and the heading and unit
// as the table shows them ("Resistance (Ohms)").
struct ListColumn {
    std::string name;
    std::string unit;
    std::string tableHeading;
};

// The columns of a list of the parts of several series, in the order they first come: a
// column that two series share by name and unit is one; a name that the list has already
// in another unit is a column of its own ("power_2"), so that a column of CSV holds one
// unit.
class ListColumns {
  public:
    using Places = console::OneBasedArray<std::size_t, selection::kTextColumns>;
    // Where each column of the series is among the list's (from 0), adding those it lacks.
    Places Place(const selection::SeriesHeader& header);
    const std::vector<ListColumn>& Columns() const { return columns_; }
    // The names in the list of the columns of a series placed so.
    ValueNames NamesOf(const Places& places) const;

  private:
    std::vector<ListColumn> columns_;
};

}  // namespace kestravon::query
