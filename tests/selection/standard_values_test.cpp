/*
 * Checks the table of twenty standard resistances, the bit mask that records which of them are
 * available, and the eight-letter mechanical code of a series. Table positions run from 1 to 20
 * and link the three-digit code, the ohms and the mask bit of a value. Masks are also carried as
 * Real6 numbers, so the tests cover the conversion both ways and the numbers that are not valid
 * masks.
 */
#include "selection/standard_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "selection/mechanical_code.h"

namespace kestravon::selection {
namespace {

TEST(StandardValuesTest, CodesAndOhmsOfTheTable) {
    const std::int32_t ohms[] = {10,     20,     50,     100,     200,     500,    1000,
                                 2000,   5000,   10000,  20000,   25000,   50000,  100000,
                                 200000, 250000, 500000, 1000000, 2000000, 5000000};
    const char* codes[] = {"100", "200", "500", "101", "201", "501", "102", "202", "502", "103",
                           "203", "253", "503", "104", "204", "254", "504", "105", "205", "505"};
    for (int j = 1; j <= kStandardValueCount; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(StandardCode(j), codes[j - 1]);
        // The first two digits are the value and the third is the number of zeros: "253" gives 25
        // followed by three zeros, 25000.
        EXPECT_EQ(CodeOhms(StandardCode(j)), ohms[j - 1]);
        EXPECT_EQ(StandardOhms(j), ohms[j - 1]);
        EXPECT_EQ(StandardIndexOfOhms(ohms[j - 1]), j);
    }
    EXPECT_EQ(StandardCode(0), "");
    EXPECT_EQ(StandardCode(21), "");
    // 4700 ohms can be written as a code but is not in the table, so the lookup gives nothing
    // instead of the nearest value.
    EXPECT_EQ(StandardIndexOfOhms(4700), std::nullopt);
}

TEST(StandardValuesTest, CodeOhmsOfOtherCodes) {
    EXPECT_EQ(CodeOhms("473"), 47000);
    EXPECT_EQ(CodeOhms("009"), 0);
    // Zero is the answer for codes of the wrong length, with a letter inside or too large, so it
    // cannot be told from a real "009".
    EXPECT_EQ(CodeOhms("10"), 0);
    EXPECT_EQ(CodeOhms("1A1"), 0);
    EXPECT_EQ(CodeOhms("999"), 0);  // beyond 32 bits
}

TEST(StandardValuesTest, AvailabilityMask) {
    AvailabilityMask mask = 0;
    mask = MaskWith(mask, 1);
    mask = MaskWith(mask, 20);
    // Position j sets bit j - 1: position 1 gives 0x1 and position 20 gives 0x80000, together
    // 524288 + 1 = 524289.
    EXPECT_EQ(mask, 0x80001u);
    EXPECT_TRUE(MaskHas(mask, 1));
    EXPECT_FALSE(MaskHas(mask, 2));
    EXPECT_TRUE(MaskHas(mask, 20));
    const Real6 stored = MaskToReal6(mask);
    EXPECT_EQ(stored.ToDouble(), 524289.0);
    EXPECT_EQ(MaskFromReal6(stored), mask);
    EXPECT_TRUE(IsWholeMask(stored));
    EXPECT_TRUE(IsWholeMask(Real6{}));
    EXPECT_TRUE(IsWholeMask(MaskToReal6(kAllStandardValues)));
    EXPECT_FALSE(IsWholeMask(MaskToReal6(kAllStandardValues + 1)));
    EXPECT_FALSE(IsWholeMask(*Real6::ParseDecimal("3.5")));
    EXPECT_FALSE(IsWholeMask(*Real6::ParseDecimal("-1")));
    // A fraction is dropped, so 3.9 gives mask 3, while a number far too large gives an empty
    // mask. IsWholeMask is the check that tells such inputs apart.
    EXPECT_EQ(MaskFromReal6(*Real6::ParseDecimal("3.9")), 3u);
    EXPECT_EQ(MaskFromReal6(*Real6::ParseDecimal("1e20")), 0u);
}

TEST(MechanicalCodeTest, LettersByPosition) {
    const char* allowed[] = {"CM", "WCX", "LS", "SO", "SM", "LG", "BT", "ST"};
    for (int position = 1; position <= kMechanicalCodeLength; ++position) {
        SCOPED_TRACE(position);
        // The range also takes in the lower-case letters and the signs between 'Z' and 'a', so 'x'
        // must be refused at position 2 although 'X' is allowed there.
        for (int c = 'A'; c <= 'z'; ++c) {
            const bool expected =
                std::string_view(allowed[position - 1]).find(static_cast<char>(c)) !=
                std::string_view::npos;
            EXPECT_EQ(IsMechanicalLetter(position, static_cast<char>(c)), expected) << char(c);
        }
    }
    EXPECT_EQ(MechanicalLetterMeaning(2, 'X'), "carbon");
    EXPECT_EQ(MechanicalLetterMeaning(9, 'C'), "");
    EXPECT_EQ(MechanicalCharacteristicAt(7).name, "packaging");
    EXPECT_TRUE(HasUpperX("CXLSSLBT"));
    EXPECT_FALSE(HasUpperX("CxLSSLBT"));
    EXPECT_TRUE(HasLowerX("CxLSSLBT"));
    EXPECT_EQ(SeriesDataFileName("CCLSSLBT"), "CCLSSLBT.dat");
}

TEST(MechanicalCodeTest, InquiryOrder) {
    std::vector<std::string> codes{"CxLSSLBT", "MCLSSLBT", "CWLSSLBT", "CCLSSLBT",
                                   "CCLSSL",   "CCxSSLBT", "CXLSSLBT"};
    // Codes with a lower-case x sort after all the others, which is why "MCLSSLBT" comes before
    // "CCxSSLBT". Within each group the order is by character, and a shorter code precedes its
    // extension.
    std::sort(codes.begin(), codes.end(), MechanicalCodeBefore);
    EXPECT_EQ(codes, (std::vector<std::string>{"CCLSSL", "CCLSSLBT", "CWLSSLBT", "CXLSSLBT",
                                               "MCLSSLBT", "CCxSSLBT", "CxLSSLBT"}));
    // std::sort requires that no element comes before itself.
    EXPECT_FALSE(MechanicalCodeBefore("CCLSSLBT", "CCLSSLBT"));
}

}  // namespace
}  // namespace kestravon::selection
