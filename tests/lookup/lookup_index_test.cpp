// The index file of a look-up read through its buffer: records by number and in sequence
// (read ahead in blocks), and the jump's scan for the first key after a typed text, each
// against reading the file one record at a time.

#include "lookup/lookup_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lookup/key_text.h"
#include "lookup/lookup_files.h"
#include "tests/support/fixture_catalog.h"

namespace kestravon::lookup {
namespace {

// Random records whose keys run over a few letters, the micro sign among them, with length
// bytes now and then past the field's capacity; a partial record at the end when asked.
std::vector<std::uint8_t> RandomIndexBytes(LookupKind kind, int records, bool partialTail,
                                           unsigned seed) {
    const std::size_t size = FactsOf(kind).recordSize;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> letter(0, 5);
    const char letters[] = {'A', 'B', 'U', 'V', kMicroSign, '9'};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(records) * size +
                                    (partialTail ? 3 : 0));
    for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
    for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
        const std::size_t key = kind == LookupKind::kCrossReference
                                    ? CrossRefRecord::kCompetitorPartOffset
                                    : PartRefRecord::kPartNumberOffset;
        if (kind == LookupKind::kZipCode) continue;
        if (byte(random) < 200) bytes[at + key] = static_cast<std::uint8_t>(byte(random) % 4);
        bytes[at + key + 1] = static_cast<std::uint8_t>(letters[letter(random)]);
    }
    return bytes;
}

// The record (from 1) a jump to text goes to, read one record at a time; 0 for none.
int FirstAfterOneByOne(LookupIndex& index, const std::string& text) {
    for (int n = 1; n <= index.LookupCount(); ++n) {
        if (!index.ReadLookupRecord(n)) return 0;
        if (CompareKeyText(index.SearchText(), text) > 0) return n;
    }
    return 0;
}

TEST(LookupIndex, BlockReadsAndTheJumpAgreeWithReadingRecordByRecord) {
    struct Case {
        LookupKind kind;
        int records;  // several blocks of the scan for the larger ones
        bool partialTail;
    } const cases[] = {
        {LookupKind::kPartNumber, 7000, true},      {LookupKind::kPartNumber, 5, false},
        {LookupKind::kCrossReference, 3100, false}, {LookupKind::kCrossReference, 600, true},
        {LookupKind::kZipCode, 14000, true},        {LookupKind::kZipCode, 1, false},
    };
    for (const Case& c : cases) {
        testing::FixtureCatalog catalog;
        catalog.WriteBytes(
            FactsOf(c.kind).fileName,
            RandomIndexBytes(c.kind, c.records, c.partialTail, static_cast<unsigned>(c.records)));
        auto index = LookupIndex::OpenLookup(console::CatalogDir(catalog.Dir()), c.kind);
        ASSERT_TRUE(index);
        ASSERT_EQ(index->LookupCount(), c.records);
        const std::string label =
            std::string(FactsOf(c.kind).fileName) + " of " + std::to_string(c.records);

        // In sequence from any record, the same as each record read by its number.
        std::vector<std::string> byNumber;
        for (int n = 1; n <= c.records + 1; ++n) {
            index->ReadLookupRecord(n);
            byNumber.push_back(index->ListedText() + "|" + index->SearchText());
        }
        for (const int from : {1, 2, c.records / 2 + 1, c.records}) {
            bool read = index->ReadLookupRecord(from);
            for (int n = from; n <= c.records + 1; ++n) {
                EXPECT_EQ(read, n <= c.records) << label << " record " << n;
                EXPECT_EQ(index->ListedText() + "|" + index->SearchText(),
                          byNumber[static_cast<std::size_t>(n - 1)])
                    << label << " record " << n << " from " << from;
                read = index->ReadNextRecord();
            }
        }

        // The jump for each typed character, and for texts longer than one.
        std::vector<std::string> texts{"U", "UB", "A\x01", "", "\xFF"};
        for (int ch = 1; ch < 256; ch += 7) texts.emplace_back(1, static_cast<char>(ch));
        for (const std::string& text : texts) {
            int looks = 0;
            const int jumped = index->FirstKeyAfter(text, [&looks] { ++looks; });
            EXPECT_EQ(jumped, FirstAfterOneByOne(*index, text)) << label << " text " << text;
            // The clock is looked at while records are passed over, not between all of them.
            const int passed = jumped == 0 ? c.records : jumped - 1;
            EXPECT_EQ(looks, passed / static_cast<int>(kRecordsBetweenLooks)) << label;
        }
    }
}

}  // namespace
}  // namespace kestravon::lookup
