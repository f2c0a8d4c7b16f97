/*
 * Exercises the conversions between the six stored bytes of a Real6, doubles and decimal text. One
 * table of examples is decoded to doubles and, where a row has text, parsed and printed again; the
 * other tests build their own values, mostly through ParseDecimal. Two kinds of equality are kept
 * apart: == compares the numbers, SameBytes the stored form, which matters because zero has many
 * encodings.
 */
#include "selection/real6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/support/table_case.h"

namespace kestravon::selection {
namespace {

using Bytes = std::array<std::uint8_t, 6>;

// Byte 0 is the exponent plus 129, and bytes 1 to 5 hold a 39-bit fraction, lowest byte first,
// with the sign in the top bit of byte 5. For 100, 0x87 gives 2^6 and 0x48 gives 72/128, so (1 +
// 0.5625) * 64 = 100. A null text keeps the row out of the text test.
struct Example {
    Bytes bytes;
    double value;
    const char* text;
};

// The worked examples of the file format, plus the ends of the range.
const Example kExamples[] = {
    {{0x81, 0x00, 0x00, 0x00, 0x00, 0x00}, 1.0, "1"},
    {{0x81, 0x00, 0x00, 0x00, 0x00, 0x80}, -1.0, "-1"},
    {{0x87, 0x00, 0x00, 0x00, 0x00, 0x48}, 100.0, "100"},
    // 0.1 * 2^39 = 54975581388.8, cut to 54975581388 = 0x0CCCCCCCCC.
    {{0x81, 0xCC, 0xCC, 0xCC, 0xCC, 0x0C}, 1.0 + std::ldexp(54975581388.0, -39), "1.1"},
    {{0x80, 0x00, 0x00, 0x00, 0x00, 0x00}, 0.5, "0.5"},
    {{0x01, 0x00, 0x00, 0x00, 0x00, 0x00}, std::ldexp(1.0, -128), nullptr},
    {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, std::ldexp(std::ldexp(1.0, 40) - 1, 126 - 39), nullptr},
};

TEST(Real6Test, DecodesTheWorkedExamples) {
    for (const auto& example : kExamples) {
        SCOPED_TRACE(example.text ? example.text : "range end");
        // Exact comparison is right here: the 40 significant bits fit in a double's 53.
        EXPECT_EQ(Real6(example.bytes).ToDouble(), example.value);
    }
}

TEST(Real6Test, DecimalTextLandsOnTheCatalogBytes) {
    for (const auto& example : kExamples) {
        if (!example.text) continue;
        SCOPED_TRACE(example.text);
        const auto parsed = Real6::ParseDecimal(example.text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->Bytes(), example.bytes);
        EXPECT_EQ(parsed->ToDecimalText(), example.text);
    }
}

TEST(Real6Test, TruncatesTowardZeroOntoTheFraction) {
    // 0.1 * 2^39 = 54975581388.8: the fraction is cut, not rounded.
    EXPECT_EQ(Real6::ParseDecimal("1.1")->Bytes()[1], 0xCC);
    // The sign bit turns 0x0C into 0x8C and the fraction stays that of 1.1; rounding downward
    // instead would end in 0xCD at byte 1.
    EXPECT_EQ(Real6::ParseDecimal("-1.1")->Bytes(), (Bytes{0x81, 0xCC, 0xCC, 0xCC, 0xCC, 0x8C}));
    // Just under 1: never rounded up to 1.
    const auto below = Real6::ParseDecimal("0.99999999999999999999");
    ASSERT_TRUE(below);
    EXPECT_LT(below->ToDouble(), 1.0);
    // The double nearest to this text is 1.0, so a parser that went through double would fail
    // here.
    EXPECT_EQ(below->Bytes(), (Bytes{0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
    // A double takes the same rule.
    EXPECT_TRUE(Real6::FromDouble(1.1).SameBytes(*Real6::ParseDecimal("1.1")));
    EXPECT_TRUE(Real6::FromDouble(-0.3).SameBytes(*Real6::ParseDecimal("-0.3")));
}

TEST(Real6Test, ExponentZeroIsZeroWhateverTheFraction) {
    const Real6 junk(Bytes{0x00, 0x12, 0x34, 0x56, 0x78, 0x9A});
    EXPECT_TRUE(junk.IsZero());
    EXPECT_FALSE(junk.IsNegative());
    EXPECT_EQ(junk.ToDouble(), 0.0);
    EXPECT_EQ(junk, Real6{});
    // Equal in value, yet the leftover fraction and sign bits still tell the two apart.
    EXPECT_FALSE(junk.SameBytes(Real6{}));
    EXPECT_EQ(junk.ToDecimalText(), "0");
}

TEST(Real6Test, ParsesTheTextForms) {
    // An empty optional marks text that must be rejected, including blanks at either end and an
    // exponent without digits.
    const testing::Case<const char*, std::optional<double>> cases[] = {
        {"0", 0.0},  {"000.000", 0.0}, {"-0", 0.0},       {"47", 47.0},   {"+2.5", 2.5},
        {".5", 0.5}, {"5.", 5.0},      {"4.7e3", 4700.0}, {"47E-1", 4.7}, {"1e6", 1e6},
        {"", {}},    {"-", {}},        {".", {}},         {"1.2.3", {}},  {"12a", {}},
        {"1e", {}},  {" 1", {}},       {"1 ", {}},        {"1e+", {}},    {"0x10", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto parsed = Real6::ParseDecimal(c.input);
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            // Both sides are cut to 40 bits; 4.7 has no exact Real6, so comparing with the plain
            // double would fail.
            EXPECT_EQ(parsed->ToDouble(), Real6::FromDouble(*c.expected).ToDouble());
        }
    }
}

TEST(Real6Test, RangeLimits) {
    // Largest: (2 - 2^-39) * 2^126, about 1.7e38.
    const auto largest = Real6::ParseDecimal("170141183460469231731687303715884105727");
    ASSERT_TRUE(largest);
    // The text is 2^127 - 1, whose lower bits are cut off, leaving 40 one bits.
    EXPECT_EQ(largest->Bytes(), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
    // One more needs exponent byte 127 + 129 = 256, which does not fit. Text that is too large
    // gives no value, while text that is too small gives zero.
    EXPECT_FALSE(Real6::ParseDecimal("170141183460469231731687303715884105728"));  // 2^127
    EXPECT_FALSE(Real6::ParseDecimal("1e39"));
    EXPECT_FALSE(Real6::ParseDecimal("1e100000000"));
    // Smallest: 2^-128 = 2.93873587705571876992184134305561...e-39; anything below is 0.
    const auto smallest = Real6::ParseDecimal("2.9387358770557187699218413430557e-39");
    ASSERT_TRUE(smallest);
    EXPECT_EQ(smallest->Bytes(), (Bytes{0x01, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(Real6::ParseDecimal("2.9e-39")->IsZero());
    EXPECT_TRUE(Real6::ParseDecimal("1e-100000000")->IsZero());
    // Doubles beyond the range clamp.
    EXPECT_TRUE(Real6::FromDouble(1e300).SameBytes(*largest));
    EXPECT_TRUE(Real6::FromDouble(1e-300).IsZero());
    EXPECT_TRUE(Real6::FromDouble(std::nan("")).IsZero());
    EXPECT_EQ(Real6::FromDouble(-INFINITY).ToDouble(), -largest->ToDouble());
    // Both ends come back through their shortest text.
    for (const Real6& end : {*largest, *smallest}) {
        EXPECT_TRUE(Real6::ParseDecimal(end.ToDecimalText())->SameBytes(end));
    }
}

TEST(Real6Test, ShortestTextComesBackOntoTheSameBytes) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 3000; ++i) {
        Bytes bytes{};
        for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
        // Exponent 0 prints as "0", which would lose the random fraction, so it is kept out.
        if (bytes[0] == 0) bytes[0] = 1;
        const Real6 value(bytes);
        const std::string text = value.ToDecimalText();
        const auto back = Real6::ParseDecimal(text);
        ASSERT_TRUE(back) << text;
        // Parsing cuts toward zero, so the printed text may not be smaller in magnitude than the
        // stored value, or it would land one step lower.
        ASSERT_TRUE(back->SameBytes(value)) << text;
    }
}

TEST(Real6Test, ShortTextsStayShort) {
    const char* texts[] = {"0.25", "2000000", "4700", "0.5", "250", "-40", "0.001", "12345.678"};
    for (const char* text : texts) {
        EXPECT_EQ(Real6::ParseDecimal(text)->ToDecimalText(), text);
    }
}

TEST(Real6Test, TypedValueEqualsCatalogValue) {
    // The electrical form compares typed limits with catalog limits as Real6 values.
    const Real6 catalog = *Real6::ParseDecimal("0.1");
    EXPECT_EQ(*Real6::ParseDecimal("0.10"), catalog);
    EXPECT_EQ(*Real6::ParseDecimal("1e-1"), catalog);
    // Near 0.1 neighbouring values lie 2^-43 apart, so this gap of 1e-11 spans about 88 steps.
    EXPECT_LT(*Real6::ParseDecimal("0.09999999999"), catalog);
}

TEST(Real6Test, ComparesByValue) {
    const Real6 minusTwo = *Real6::ParseDecimal("-2");
    const Real6 minusOne = *Real6::ParseDecimal("-1");
    const Real6 zero;
    const Real6 negativeZeroBytes(Bytes{0x00, 0, 0, 0, 0, 0x80});
    const Real6 half = *Real6::ParseDecimal("0.5");
    const Real6 two = *Real6::ParseDecimal("2");
    // -2 has the larger exponent byte (0x82 against 0x81), so the order must reverse for negative
    // numbers.
    EXPECT_LT(minusTwo, minusOne);
    EXPECT_LT(minusOne, zero);
    EXPECT_EQ(zero, negativeZeroBytes);
    EXPECT_LT(zero, half);
    EXPECT_LT(half, two);
    EXPECT_GT(two, minusTwo);
}

TEST(Real6Test, ReadsAndWritesAtAnOffset) {
    std::array<std::uint8_t, 10> record{};
    const Real6 value = *Real6::ParseDecimal("100");
    value.Write(record, 3);
    EXPECT_EQ(record[3], 0x87);
    // The offset counts from 0, so the value fills bytes 3 to 8 and its sign byte comes last.
    EXPECT_EQ(record[8], 0x48);
    EXPECT_TRUE(Real6::Read(record, 3).SameBytes(value));
}

}  // namespace
}  // namespace kestravon::selection
