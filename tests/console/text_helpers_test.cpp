#include "console/text_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/table_case.h"

namespace kestravon::console {
namespace {

using testing::Case;

// Code page 437's accented letters (0x81 is ü, 0x9A is Ü) and UTF-8 bytes are no ASCII
// letters: a key or a name holding them keeps them as they are.
TEST(TextHelpers, OnlyTheAsciiLettersChangeCase) {
    EXPECT_EQ(AsciiUpper(std::string_view("k10p-103-l \x81\xCE\xA9 az{`@[")),
              "K10P-103-L \x81\xCE\xA9 AZ{`@[");
    EXPECT_EQ(AsciiLower(std::string_view("CCLSSLBT \x9A\xCE\xA9 AZ[@{")),
              "cclsslbt \x9A\xCE\xA9 az[@{");
    EXPECT_EQ(AsciiUpper(static_cast<std::uint8_t>('q')), 'Q');
    EXPECT_EQ(AsciiUpper(static_cast<std::uint8_t>(0)), 0);  // an extended key's first code
    EXPECT_EQ(AsciiUpper(static_cast<std::uint8_t>(0x81)), 0x81);
}

TEST(TextHelpers, NamesCompareWithoutRegardToTheCaseOfTheirLetters) {
    EXPECT_TRUE(SameIgnoringCase("TS.Mnu", "ts.mnu"));
    EXPECT_FALSE(SameIgnoringCase("ts.mnu", "ts.mn"));
    EXPECT_FALSE(SameIgnoringCase("\x81", "\x9A"));  // ü and Ü are other bytes
    EXPECT_TRUE(EndsWithIgnoringCase("Vorlan.PIC", ".pic"));
    EXPECT_FALSE(EndsWithIgnoringCase("ic", ".pic"));
}

TEST(TextHelpers, TrimmingTakesOffOnlyWhatItsNameSays) {
    const Case<std::string_view, std::string_view> blanks[] = {
        {" \t4k7\t ", "4k7"}, {"\t \t", ""}, {"", ""}, {"a\tb", "a\tb"}, {"\r4k7", "\r4k7"}};
    for (const auto& c : blanks) EXPECT_EQ(TrimmedBlanks(c.input), c.expected) << c.input;
    const Case<std::string_view, std::string_view> trailing[] = {
        {"  Name  ", "  Name"}, {"    ", ""}, {"Name\t", "Name\t"}};
    for (const auto& c : trailing) EXPECT_EQ(WithoutTrailingSpaces(c.input), c.expected) << c.input;
}

TEST(TextHelpers, PaddingFillsToTheWidthAndKeepsALongerTextWhole) {
    EXPECT_EQ(RightAligned("47", 5), "   47");
    EXPECT_EQ(LeftAligned("47", 5), "47   ");
    EXPECT_EQ(RightAligned("100000", 5), "100000");
    EXPECT_EQ(LeftAligned("100000", 5), "100000");
    EXPECT_EQ(Repeated('\xCD', 3), "\xCD\xCD\xCD");
    EXPECT_EQ(Repeated('x', -2), "");
}

}  // namespace
}  // namespace kestravon::console
