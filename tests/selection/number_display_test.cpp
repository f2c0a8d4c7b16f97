#include "selection/number_display.h"

#include <gtest/gtest.h>

namespace kestravon::selection {
namespace {

TEST(FormatNumber, FixedPointRightAligned) {
    struct Case {
        const char* value;
        int width;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {"0", 8, 0, "       0"},
        {"0", 8, 2, "    0.00"},
        {"5000000", 8, 0, " 5000000"},
        {"20", 8, 1, "    20.0"},
        {"0.25", 6, 1, "   0.3"},  // a half rounds away from zero
        {"0.35", 6, 1, "   0.4"},  // 0.35 is held just below itself; still rounds up
        {"25", 6, 1, "  25.0"},
        {"1.1", 8, 2, "    1.10"},  // 1.1 is held just below 1.1
        {"2.5", 8, 0, "       3"},
        {"-2.5", 8, 0, "      -3"},
        {"-0.25", 8, 2, "   -0.25"},
        {"0.004", 8, 2, "    0.00"},
        {"0.005", 8, 2, "    0.01"},
        {"999.96", 6, 1, "1000.0"},
        {"123456789012345", 8, 0, "123456789010000"},  // 11 significant digits, longer than 8
        {"1.23456789012345", 8, 14, "1.23456789010"},  // at most 11 decimals
        {"12345", 3, 0, "12345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formatNumber(*Real6::parseDecimal(c.value), c.width, c.decimals), c.text);
    }
}

}  // namespace
}  // namespace kestravon::selection
