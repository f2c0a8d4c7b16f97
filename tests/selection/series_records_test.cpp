/*
 * Pins down the byte layout of the 333-byte series header and the 77-byte part record. Some tests
 * fill a record with known values, serialise it and look at fixed offsets; others parse random
 * bytes, serialise the result and compare. Texts are stored as a length byte followed by their
 * characters, and numbers as six-byte Real6 values that must survive unchanged.
 */
#include <gtest/gtest.h>

#include <random>

#include "selection/part_record.h"
#include "selection/series_header.h"

namespace kestravon::selection {
namespace {

// The parse result is dereferenced unchecked, so the text has to be a valid decimal number.
Real6 Num(const char* text) { return *Real6::ParseDecimal(text); }

// Each column gets values of its own, so a field read from a neighbour's place shows up. Column 4,
// for example, has minimum 4 and maximum 4000.
SeriesHeader SampleHeader() {
    SeriesHeader h;
    h.MechanicalCode = "CCLSSLBT";
    for (int c = 1; c <= kTextColumns; ++c) {
        h.ColumnHeading1[c] = "Heading " + std::to_string(c);
        h.ColumnHeading2[c] = "Unit " + std::to_string(c);
    }
    for (int c = 1; c <= kNumericColumns; ++c) {
        h.ColumnDecimals[c] = static_cast<std::uint8_t>(c);
        h.ColumnMin[c] = Num(std::to_string(c).c_str());
        h.ColumnMax[c] = Num(std::to_string(c * 1000).c_str());
    }
    return h;
}

TEST(SeriesHeaderTest, FieldsLieAtTheirOffsets) {
    const auto bytes = SampleHeader().Serialise();
    ASSERT_EQ(bytes.size(), 333u);
    EXPECT_EQ(bytes[0], 8);
    EXPECT_EQ(bytes[1], 'C');
    EXPECT_EQ(bytes[25], 9);  // "Heading 1"
    EXPECT_EQ(bytes[26], 'H');
    // Headings take 16 bytes each. Heading 7 starts at 25 + 96 = 121 with its length byte, and the
    // ninth character of "Heading 7" lies at 130.
    EXPECT_EQ(bytes[25 + 16 * 6 + 9], '7');
    EXPECT_EQ(bytes[153 + 16 * 2 + 6], '3');  // "Unit 3"
    EXPECT_EQ(bytes[268], 3);                 // decimals of column 3
    EXPECT_EQ(bytes[270], 5);
    // Minimums start at 273 with six bytes each, so column 3 lies at 273 + 12 = 285. Maximums
    // start at 303, which puts column 4 at 321 and ends column 5 exactly at 333.
    EXPECT_TRUE(Real6::Read(bytes, 285).SameBytes(Num("3")));     // ColumnMin[3]
    EXPECT_TRUE(Real6::Read(bytes, 297).SameBytes(Num("5")));     // ColumnMin[5]
    EXPECT_TRUE(Real6::Read(bytes, 321).SameBytes(Num("4000")));  // ColumnMax[4]
    EXPECT_TRUE(Real6::Read(bytes, 327).SameBytes(Num("5000")));
    // Bytes the program does not read stay zero.
    for (std::size_t i : {9u, 24u, 137u, 152u, 265u, 271u, 272u}) EXPECT_EQ(bytes[i], 0) << i;
}

TEST(SeriesHeaderTest, RoundTripKeepsEveryReadByte) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int trial = 0; trial < 200; ++trial) {
        std::array<std::uint8_t, SeriesHeader::kSize> bytes{};
        for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
        const auto again = SeriesHeader::Parse(bytes).Serialise();
        // Compared as parsed records, not as bytes: input bytes that the program does not read
        // come back as zero and need not match the random ones.
        EXPECT_EQ(SeriesHeader::Parse(again), SeriesHeader::Parse(bytes));
        // Numbers come back byte for byte, junk behind a zero exponent included.
        for (std::size_t offset = 273; offset < 333; ++offset)
            EXPECT_EQ(again[offset], bytes[offset]);
        for (std::size_t offset = 266; offset < 271; ++offset)
            EXPECT_EQ(again[offset], bytes[offset]);
    }
    const auto h = SampleHeader();
    EXPECT_EQ(SeriesHeader::Parse(h.Serialise()), h);
}

TEST(SeriesHeaderTest, OverlongLengthIsCutToTheCapacity) {
    auto bytes = SampleHeader().Serialise();
    // The code's field has room for 8 characters. Trusting a length of 200 would pull the
    // following fields into the text.
    bytes[0] = 200;  // damaged length byte
    EXPECT_EQ(SeriesHeader::Parse(bytes).MechanicalCode.size(), 8u);
}

TEST(PartRecordTest, FieldsLieAtTheirOffsets) {
    PartRecord p;
    p.ModelNumber = "3362@-1";
    for (int c = 1; c <= kNumericColumns; ++c) p.Value(c) = Num(std::to_string(c).c_str());
    p.ColumnText = {"Sealed", "Pin"};
    const auto bytes = p.Serialise();
    ASSERT_EQ(bytes.size(), 77u);
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(bytes[5], '@');
    for (int c = 1; c <= kNumericColumns; ++c) {
        EXPECT_TRUE(Real6::Read(bytes, static_cast<std::size_t>(21 + 6 * (c - 1)))
                        .SameBytes(Num(std::to_string(c).c_str())));
    }
    EXPECT_EQ(bytes[51], 6);
    EXPECT_EQ(bytes[52], 'S');
    // The second text starts 13 bytes after the first, one length byte plus room for 12
    // characters, and its room ends at byte 77, the end of the record.
    EXPECT_EQ(bytes[64], 3);
    EXPECT_EQ(bytes[65], 'P');
    EXPECT_EQ(PartRecord::Parse(bytes), p);
}

TEST(PartRecordTest, RoundTripOfRandomRecords) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int trial = 0; trial < 200; ++trial) {
        std::array<std::uint8_t, PartRecord::kSize> bytes{};
        for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
        const auto record = PartRecord::Parse(bytes);
        const auto again = record.Serialise();
        EXPECT_EQ(PartRecord::Parse(again), record);
        // Bytes 21 to 50 are the five numbers. They are compared raw because a random pattern has
        // to survive even where it is no tidy number.
        for (std::size_t offset = 21; offset < 51; ++offset)
            EXPECT_EQ(again[offset], bytes[offset]);
    }
}

}  // namespace
}  // namespace kestravon::selection
