#include "selection/number_display.h"

#include <gtest/gtest.h>

namespace kestravon::selection {
namespace {

TEST(NumberDisplay, FixedPointRightAlignedRoundedHalfAwayFromZero) {
    struct Case {
        double value;
        int width, decimals;
        const char* text;
    } const cases[] = {
        {1.5, 9, 2, "     1.50"},
        {-1.5, 9, 2, "    -1.50"},
        {0.125, 6, 2, "  0.13"},  // an exact half goes away from zero
        {-0.125, 6, 2, " -0.13"},
        {2.5, 3, 0, "  3"},  // no point without decimals
        {0, 5, 1, "  0.0"},
        {0.04, 1, 1, "0.0"},  // a longer text takes the columns it needs
        {-0.04, 1, 1, "-0.0"},
        {47000, 9, 0, "    47000"},
        {0.999, 4, 2, "1.00"},
        {9.96, 5, 1, " 10.0"},
        {50, 5, 1, " 50.0"},
        {100, 5, 1, "100.0"},
        {1.0 / 3, 1, 14, "0.33333333333"},  // 11 decimals at most, 11 significant digits
        {123456789012345.0, 1, 2, "123456789010000.00"},  // digits past the 11th show as 0
        {99999999999.5, 1, 0, "100000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatNumber(Real6::fromDouble(c.value), c.width, c.decimals), c.text)
            << c.value << " in " << c.width << " with " << c.decimals;
    }
}

TEST(NumberDisplay, CatalogValuesShowAsTheyWereWritten) {
    // The catalog truncates onto the binary fraction (2.675 is stored a little below);
    // the 11 significant digits bring such a value back before the shown decimals.
    struct Case {
        const char* catalog;
        int decimals;
        const char* text;
    } const cases[] = {
        {"2.675", 2, "2.68"}, {"4.7", 1, "4.7"},      {"4.7", 3, "4.700"},
        {"0.05", 1, "0.1"},   {"-0.125", 2, "-0.13"}, {"1000000", 0, "1000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatNumber(*Real6::parseDecimal(c.catalog), 1, c.decimals), c.text)
            << c.catalog;
    }
}

}  // namespace
}  // namespace kestravon::selection
