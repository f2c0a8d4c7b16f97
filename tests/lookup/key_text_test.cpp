/*
 * Checks the texts made from an index record and the order in which they are compared. The listed
 * text shows "(RC)" for the "@" of a part number; the search text keeps the stored key, except
 * that a leading micro sign becomes "U". CompareKeyText orders the search texts, and a jump to a
 * typed character depends on that order.
 */
#include "lookup/key_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kestravon::lookup {
namespace {

TEST(KeyTextTest, ShowRcPlaceholder) {
    const std::pair<const char*, const char*> cases[] = {
        {"AB@C", "AB(RC)C"},    {"3362@-1", "3362(RC)-1"},
        {"A@B@C", "A(RC)B@C"},   // only the first "@"
        {"3362W", "(RC)3362W"},  // no "@": in front
        {"@", "(RC)"},          {"", "(RC)"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ShowRcPlaceholder(in), out) << in;
    // The 254 letters and "(RC)" would make 258 characters; the result is held to 255.
    EXPECT_EQ(ShowRcPlaceholder(std::string(254, 'A') + "@").size(), 255u);
}

TEST(KeyTextTest, ZipPrefixText) {
    // Zeros fill the text on the left to three characters, but a longer number is not cut. The
    // minus sign counts as a character, so -5 gets one zero and gives "0-5".
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "000"},   {5, "005"},     {42, "042"}, {123, "123"},
        {999, "999"}, {1234, "1234"}, {-5, "0-5"},
    };
    for (const auto& [prefix, text] : cases) EXPECT_EQ(ZipPrefixText(prefix), text) << prefix;
}

TEST(KeyTextTest, ListedAndSearchedForms) {
    const PartRefRecord part{"3362@-1", 1, 1};
    EXPECT_EQ(ListedKeyText(part), "3362(RC)-1");
    EXPECT_EQ(SearchKeyText(part), "3362@-1");
    // The literal is split after \xE6 because a hex escape takes in the hex digits that follow,
    // and "A7" would become part of it.
    const CrossRefRecord cross{"3362@-1",
                               "\xE6"
                               "A7",
                               "Nordwell"};
    EXPECT_EQ(ListedKeyText(cross),
              "\xE6"
              "A7");
    EXPECT_EQ(SearchKeyText(cross), "UA7");
    const CrossRefRecord inner{"X", "A\xE6", "Y"};  // only a leading micro sign counts
    EXPECT_EQ(SearchKeyText(inner), "A\xE6");
    const ZipIndexRecord zip{12, 3};
    EXPECT_EQ(ListedKeyText(zip), "012");
    EXPECT_EQ(SearchKeyText(zip), "012");
}

TEST(KeyTextTest, MicroSignSortsBetweenU9AndUB) {
    std::vector<CrossRefRecord> records{{"", "U9", ""},
                                        {"",
                                         "\xE6"
                                         "A7",
                                         ""},
                                        {"", "UB", ""}};
    EXPECT_TRUE(std::is_sorted(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return CompareKeyText(SearchKeyText(a), SearchKeyText(b)) < 0;
    }));
    // Stored bytes alone would put it last.
    EXPECT_GT(CompareKeyText(records[1].CompetitorPartNumber, records[2].CompetitorPartNumber), 0);
}

TEST(KeyTextTest, CompareIsBytewiseWithPrefixFirst) {
    EXPECT_LT(CompareKeyText("3", "33"), 0);
    // The first differing byte decides before the length does.
    EXPECT_GT(CompareKeyText("4", "33"), 0);
    EXPECT_EQ(CompareKeyText("AB", "AB"), 0);
    EXPECT_LT(CompareKeyText("", "A"), 0);
    EXPECT_LT(CompareKeyText("Z", "\x80"), 0);  // bytes are unsigned
    EXPECT_LT(CompareKeyText("3362@", "3362A"), 0);
}

}  // namespace
}  // namespace kestravon::lookup
