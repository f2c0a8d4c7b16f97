/*
 * Checks that the index records go from bytes to fields and back without loss, and that file
 * names, record sizes and record counts per kind hold. One template sends random bytes through
 * Parse, Serialise and Parse again. The layout tests then pin sizes and byte positions, which the
 * round trip alone would miss if both directions moved together. The tests share no state.
 */
#include "lookup/lookup_records.h"

#include <gtest/gtest.h>

#include <random>

#include "lookup/lookup_files.h"
#include "lookup/lookup_index.h"

namespace kestravon::lookup {
namespace {

// Compares the parsed records and not the raw bytes, so bytes that no field keeps may change in
// Serialise.
template <typename Record>
void ExpectRandomRoundTrip(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int trial = 0; trial < 300; ++trial) {
        std::array<std::uint8_t, Record::kSize> bytes{};
        for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
        const Record record = Record::Parse(bytes);
        EXPECT_EQ(Record::Parse(record.Serialise()), record);
    }
}

TEST(LookupRecordsTest, RandomBytesRoundTrip) {
    ExpectRandomRoundTrip<PartRefRecord>(1);
    ExpectRandomRoundTrip<CrossRefRecord>(2);
    ExpectRandomRoundTrip<ZipIndexRecord>(3);
}

TEST(LookupRecordsTest, PartRefLayout) {
    const PartRefRecord r{"3362@-1", 4, 200};
    const auto bytes = r.Serialise();
    ASSERT_EQ(bytes.size(), 23u);
    // A text is a length byte and then its characters: 7 for "3362@-1". The field takes bytes 0 to
    // 20, so the two numbers land on 21 and 22.
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(bytes[1], '3');
    EXPECT_EQ(bytes[21], 4);
    EXPECT_EQ(bytes[22], 200);
    EXPECT_EQ(PartRefRecord::Parse(bytes), r);
}

TEST(LookupRecordsTest, CrossRefLayout) {
    const CrossRefRecord r{"3362@-1", "\xE6T204", "Nordwell"};
    const auto bytes = r.Serialise();
    ASSERT_EQ(bytes.size(), 45u);
    EXPECT_EQ(bytes[0], 7);
    // The three text fields start at 0, 19 and 29, which makes 19 + 10 + 16 = 45 bytes.
    EXPECT_EQ(bytes[19], 5);
    EXPECT_EQ(bytes[20], 0xE6);
    EXPECT_EQ(bytes[29], 8);
    EXPECT_EQ(bytes[30], 'N');
    EXPECT_EQ(CrossRefRecord::Parse(bytes), r);
}

TEST(LookupRecordsTest, ZipIndexIsSignedLittleEndian) {
    struct Case {
        std::array<std::uint8_t, 5> bytes;
        std::int32_t prefix;
        std::uint8_t line;
    };
    // Lowest byte first: E7 03 is 0xE7 + 3 * 256 = 999.
    const Case cases[] = {
        {{0x00, 0x00, 0x00, 0x00, 0x01}, 0, 1},          {{0xE7, 0x03, 0x00, 0x00, 0xFF}, 999, 255},
        {{0x78, 0x56, 0x34, 0x12, 0x02}, 0x12345678, 2}, {{0xFF, 0xFF, 0xFF, 0xFF, 0x00}, -1, 0},
        {{0x00, 0x00, 0x00, 0x80, 0x03}, INT32_MIN, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        const auto record = ZipIndexRecord::Parse(c.bytes);
        EXPECT_EQ(record.ZipPrefix, c.prefix);
        EXPECT_EQ(record.DataLine, c.line);
        EXPECT_EQ(record.Serialise(), c.bytes);
    }
}

TEST(LookupKindTest, FilesAndRecordCounts) {
    EXPECT_EQ(FactsOf(LookupKind::kPartNumber).fileName, "self.ref");
    EXPECT_EQ(FactsOf(LookupKind::kCrossReference).recordSize, 45u);
    EXPECT_EQ(FactsOf(LookupKind::kZipCode).fileName, "zipindex.dat");
    EXPECT_EQ(LookupKindFromByte(2), LookupKind::kCrossReference);
    EXPECT_FALSE(LookupKindFromByte(0));
    EXPECT_FALSE(LookupKindFromByte(4));
    EXPECT_EQ(LookupRecordCount(46, 23), 2);
    EXPECT_EQ(LookupRecordCount(45, 23), 1);  // a partial record does not count
    EXPECT_EQ(LookupRecordCount(std::size_t{32767} * 5, 5), 32767);
    // Counts stop at 32767, however long the file is.
    EXPECT_EQ(LookupRecordCount(std::size_t{40000} * 5, 5), 32767);
    // A record size of zero gives no records instead of a division by zero.
    EXPECT_EQ(LookupRecordCount(10, 0), 0);
}

}  // namespace
}  // namespace kestravon::lookup
