// The texts of a row's cells made once for each value: the same as the results list's,
// whatever values meet in the cache, for as long as their row lasts.

#include "query/cell_texts.h"

#include <gtest/gtest.h>

#include <random>

#include "query/commands.h"
#include "selection/results_list.h"
#include "tests/selection/selection_fixture.h"

namespace kestravon::query {
namespace {

TEST(CellTexts, EveryCellOfARowIsTheResultsListsTextUntilTheNextRow) {
    auto header = testing::seriesHeader("CCLSSLBT");
    header.ColumnDecimals = {2, 0, 1, 0, 3};
    std::mt19937 random(17);
    // Few values, as a catalog has them, and many, so that values meet in one place.
    std::uniform_int_distribution<int> few(0, 9), many(0, 100000);
    CellTexts texts;
    for (int row = 0; row < 3000; ++row) {
        selection::PartRecord part;
        for (int c = 1; c <= selection::kNumericColumns; ++c) {
            const int n = row % 2 == 0 ? few(random) : many(random);
            part.value(c) = selection::Real6::fromDouble(n * 0.25 - (c == 3 ? 500 : 0));
        }
        part.ColumnText = {row % 3 == 0 ? "In\tline" : "PC Pins", "Top"};
        texts.startRow();
        std::vector<const std::string*> cells;
        for (int c = 1; c <= selection::kTextColumns; ++c)
            cells.push_back(&texts.text(header, part, c));
        for (int c = 1; c <= selection::kTextColumns; ++c) {
            std::string expected = selection::resultCellText(header, part, c);
            if (c > selection::kNumericColumns) expected = shownText(expected);
            ASSERT_EQ(*cells[static_cast<std::size_t>(c - 1)], expected)
                << "row " << row << ", column " << c;
        }
    }
}

}  // namespace
}  // namespace kestravon::query
