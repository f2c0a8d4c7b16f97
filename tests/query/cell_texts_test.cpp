// The texts of a row's cells made once for each value: the same as the results list's in
// the table, the catalog's number or the text's glyphs as CSV and JSON write them, from a
// part or from its record's bytes, whatever values meet in the cache, for as long as
// their row lasts.

#include "query/cell_texts.h"

#include <gtest/gtest.h>

#include <random>

#include "query/commands.h"
#include "query/format_text.h"
#include "selection/results_list.h"
#include "tests/selection/selection_fixture.h"

namespace kestravon::query {
namespace {

// Column c of the part as the format writes it.
std::string Expected(Format format, const selection::SeriesHeader& header,
                     const selection::PartRecord& part, int c) {
    if (c > selection::kNumericColumns) {
        return FieldText(format, Cp437Glyphs(part.ColumnText[c - selection::kNumericColumns]));
    }
    return format == Format::kTable ? selection::ResultCellText(header, part, c)
                                    : part.Value(c).ToDecimalText();
}

TEST(CellTexts, EveryCellOfARowIsItsFormatsTextUntilTheNextRow) {
    auto header = testing::SeriesHeader("CCLSSLBT");
    header.ColumnDecimals = {2, 0, 1, 0, 3};
    for (const Format format : {Format::kTable, Format::kCsv, Format::kJson}) {
        SCOPED_TRACE(static_cast<int>(format));
        std::mt19937 random(17);
        // Few values, as a catalog has them, and many, so that values meet in one place.
        std::uniform_int_distribution<int> few(0, 9), many(0, 100000);
        CellTexts texts(format);
        for (int row = 0; row < 3000; ++row) {
            selection::PartRecord part;
            for (int c = 1; c <= selection::kNumericColumns; ++c) {
                const int n = row % 2 == 0 ? few(random) : many(random);
                part.Value(c) = selection::Real6::FromDouble(n * 0.25 - (c == 3 ? 500 : 0));
            }
            part.ColumnText = {row % 3 == 0 ? "In\tline" : "PC, Pins", "\"Top\""};
            const auto record = part.Serialise();
            texts.StartRow();
            // Each cell once from the part and once from its record's bytes, in one row.
            std::vector<CellTexts::Cell> cells;
            for (int c = 1; c <= selection::kTextColumns; ++c) {
                cells.push_back(row % 4 < 2 ? texts.CellOf(header, part, c)
                                            : texts.CellOf(header, record, c));
                cells.push_back(row % 4 < 2 ? texts.CellOf(header, record, c)
                                            : texts.CellOf(header, part, c));
            }
            for (int c = 1; c <= selection::kTextColumns; ++c) {
                const std::string expected = Expected(format, header, part, c);
                for (std::size_t k = 0; k < 2; ++k) {
                    const auto& cell = cells[static_cast<std::size_t>(2 * (c - 1)) + k];
                    ASSERT_EQ(cell.text, expected) << "row " << row << ", column " << c;
                    // A text in a block has the block's room from its start, in the cache.
                    EXPECT_EQ(cell.inBlock, expected.size() <= CellTexts::kBlock);
                }
            }
        }
    }
}

}  // namespace
}  // namespace kestravon::query
