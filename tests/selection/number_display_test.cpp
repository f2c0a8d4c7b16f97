#include "selection/number_display.h"

#include <gtest/gtest.h>

#include "selection/real6.h"

namespace kestravon::selection {
namespace {

struct Case {
    double value;
    int width;
    int decimals;
    const char* text;
};

TEST(NumberDisplay, FixedPointRoundedHalfAwayFromZeroToElevenDigits) {
    const Case cases[] = {
        {1.5, 5, 0, "    2"},
        {0.5, 0, 0, "1"},
        {2.5, 0, 0, "3"},
        {-2.5, 0, 0, "-3"},
        {0.125, 0, 2, "0.13"},
        {-0.125, 7, 2, "  -0.13"},
        {1234.5678, 9, 2, "  1234.57"},
        {99.996, 0, 2, "100.00"},
        {0.006, 0, 2, "0.01"},
        {0.004, 0, 2, "0.00"},
        {-0.004, 0, 2, "-0.00"},  // negative, though it rounds to zero
        {-0.001, 7, 2, "  -0.00"},
        {-0.4, 0, 0, "-0"},
        {-0.5, 3, 0, " -1"},
        {-0.0, 3, 0, "  0"},  // a zero has no sign, whichever its bit
        {-0.0, 0, 2, "0.00"},
        {0, 5, 0, "    0"},
        {0, 0, 3, "0.000"},
        {1.0 / 3.0, 0, 11, "0.33333333333"},
        {2.0 / 3.0, 0, 11, "0.66666666667"},
        {123456789012.0, 0, 2, "123456789010.00"},  // the 12th digit and on show as 0
        {987654321098765.0, 0, 0, "987654321100000"},
        {0.00001, 0, 11, "0.00001000000"},
        {1.0, 0, 15, "1.00000000000"},  // at most 11 decimals
        {150.0, 0, -1, "150"},
        {12345678.0, 3, 0, "12345678"},  // a longer text takes the room it needs
        {-7.0, 5, 1, " -7.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FixedPointText(c.value, c.width, c.decimals), c.text)
            << c.value << " " << c.width << " " << c.decimals;
    }
}

TEST(NumberDisplay, CatalogValuesShowAsTyped) {
    // Catalog numbers are truncated onto 39 bits; shown at their decimals they read back
    // as written.
    for (const char* text : {"1.1", "0.05", "4.7", "250", "0.333"}) {
        const auto value = Real6::ParseDecimal(text);
        ASSERT_TRUE(value);
        const std::string shown(text);
        const auto point = shown.find('.');
        const int decimals =
            point == std::string::npos ? 0 : static_cast<int>(shown.size() - point - 1);
        EXPECT_EQ(FixedPointText(value->ToDouble(), 0, decimals), shown);
    }
    // Shown at fewer decimals than written, a value held just below a half (0.35 is
    // 0.3499999999997...) rounds as the half it was written as.
    struct Fewer {
        const char* text;
        int decimals;
        const char* shown;
    } const fewer[] = {
        {"0.35", 1, "0.4"}, {"2.675", 2, "2.68"}, {"-0.125", 2, "-0.13"}, {"4.7", 0, "5"}};
    for (const Fewer& f : fewer) {
        EXPECT_EQ(FixedPointText(Real6::ParseDecimal(f.text)->ToDouble(), 0, f.decimals), f.shown)
            << f.text;
    }
    // A Real6 with exponent 0 is zero whatever its sign bit and fraction say.
    for (const auto& bytes : {std::array<std::uint8_t, Real6::kSize>{0, 0, 0, 0, 0, 0x80},
                              std::array<std::uint8_t, Real6::kSize>{0, 1, 2, 3, 4, 0xFF}}) {
        EXPECT_EQ(FixedPointText(Real6(bytes).ToDouble(), 5, 2), " 0.00");
    }
    EXPECT_EQ(FixedPointText(Real6::ParseDecimal("-0.001")->ToDouble(), 0, 2), "-0.00");
    const Real6 largest = Real6::FromDouble(1e300);
    EXPECT_EQ(FixedPointText(largest.ToDouble(), 0, 0).size(), 39u);
}

}  // namespace
}  // namespace kestravon::selection
