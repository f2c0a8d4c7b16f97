/*
 * Checks how series headers and part records are read from a catalog directory. Each test writes
 * raw bytes into the fixture's own catalog, then reads them back through the lookup functions or
 * an opened data file. Header records come from ts.hdr, part records from a .dat file named after
 * the series code. Record numbers count from 1, and an incomplete record at the end of a file is
 * left out.
 */
#include "selection/series_files.h"

#include <gtest/gtest.h>

#include "tests/selection/selection_fixture.h"

namespace kestravon::selection {
namespace {

// Sets just the code and the first heading, which is enough to tell records apart. Column arrays
// are indexed from 1, so the heading set here is the one Heading1(1) gives back.
SeriesHeader Header(const char* code, const char* firstHeading) {
    SeriesHeader h;
    h.MechanicalCode = code;
    h.ColumnHeading1[1] = firstHeading;
    return h;
}

std::vector<std::uint8_t> HeaderFile(const std::vector<SeriesHeader>& headers) {
    return testing::RecordBytes(headers);
}

class SeriesFilesTest : public ::testing::Test {
  protected:
    testing::FixtureCatalog catalog_;
    console::CatalogDir dir_{catalog_.Dir()};
};

TEST_F(SeriesFilesTest, FindsTheFirstRecordWithTheCode) {
    catalog_.WriteBytes("ts.hdr", HeaderFile({Header("CCLSSLBT", "one"), Header("CWLSSLBT", "two"),
                                              Header("CCLSSLBT", "three")}));
    const auto found = FindSeriesHeader(dir_, "CCLSSLBT");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Heading1(1), "one");
    EXPECT_EQ(FindSeriesHeader(dir_, "CWLSSLBT")->Heading1(1), "two");
}

TEST_F(SeriesFilesTest, UnknownCodeGivesTheLastRecord) {
    catalog_.WriteBytes("ts.hdr",
                        HeaderFile({Header("CCLSSLBT", "one"), Header("CWLSSLBT", "two")}));
    // An unmatched code falls back to the last record, so a filled result does not prove a match.
    // A caller that needs certainty has to compare the code itself.
    const auto found = FindSeriesHeader(dir_, "MMMMMMMM");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Heading1(1), "two");
    // Comparison is exact: letter case counts.
    EXPECT_EQ(FindSeriesHeader(dir_, "cclsslbt")->Heading1(1), "two");
}

TEST_F(SeriesFilesTest, MissingOrEmptyIndexGivesNothing) {
    // No ts.hdr has been written yet at this point, so these two lines cover the missing file and
    // the next ones the empty file.
    EXPECT_FALSE(FindSeriesHeader(dir_, "CCLSSLBT"));
    EXPECT_TRUE(ReadSeriesHeaders(dir_).empty());
    catalog_.WriteBytes("ts.hdr", {});
    EXPECT_FALSE(FindSeriesHeader(dir_, "CCLSSLBT"));
    EXPECT_FALSE(ReadSeriesHeader(dir_, 1));
    // A partial record does not count.
    catalog_.WriteBytes("ts.hdr", std::vector<std::uint8_t>(100, 8));
    // 100 bytes are fewer than the 333 of one header record, so even the fallback to the last
    // record has nothing to give.
    EXPECT_FALSE(FindSeriesHeader(dir_, "CCLSSLBT"));
}

TEST_F(SeriesFilesTest, ReadsByRecordNumberWithAnyLetterCaseOfTheName) {
    catalog_.WriteBytes("TS.HDR",
                        HeaderFile({Header("CCLSSLBT", "one"), Header("CWLSSLBT", "two")}));
    EXPECT_EQ(ReadSeriesHeader(dir_, 2)->MechanicalCode, "CWLSSLBT");
    EXPECT_FALSE(ReadSeriesHeader(dir_, 0));
    EXPECT_FALSE(ReadSeriesHeader(dir_, 3));
    EXPECT_EQ(ReadSeriesHeaders(dir_).size(), 2u);
}

TEST_F(SeriesFilesTest, ReadsTheWholeRecordsOfADataFile) {
    std::vector<std::uint8_t> bytes;
    for (const char* model : {"A@", "B@", "C@"}) {
        PartRecord p;
        p.ModelNumber = model;
        const auto record = p.Serialise();
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    // Three records of 77 bytes make 231, and the padding makes 261. Dividing by 77 leaves 3 whole
    // records and 30 bytes that must not be counted.
    bytes.resize(bytes.size() + 30);  // a trailing partial record
    catalog_.WriteBytes("CCLSSLBT.Dat", bytes);
    auto file = SeriesDataFile::Open(dir_, "CCLSSLBT");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->RecordCount(), 3);
    // Record 3 is read before record 1, so a read by number must not depend on where the previous
    // one stopped.
    EXPECT_EQ(file->Read(3)->ModelNumber, "C@");
    EXPECT_EQ(file->Read(1)->ModelNumber, "A@");
    EXPECT_FALSE(file->Read(4));
    EXPECT_FALSE(file->Read(0));
    const auto all = ReadPartRecords(dir_, "CCLSSLBT");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 3u);
    // A series without a data file gives no result at all, which differs from an empty list.
    EXPECT_FALSE(ReadPartRecords(dir_, "CWLSSLBT"));
    EXPECT_FALSE(SeriesDataFile::Open(dir_, "../CCLSSLBT"));
}

TEST_F(SeriesFilesTest, SequentialReadingGivesEveryWholeRecordOnceAcrossBuffers) {
    // More records than one buffer holds, and a partial record at the end.
    std::vector<std::uint8_t> bytes;
    constexpr int kCount = 2000;
    for (int n = 1; n <= kCount; ++n) {
        PartRecord p;
        p.ModelNumber = "M" + std::to_string(n);
        const auto record = p.Serialise();
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    bytes.resize(bytes.size() + 40);
    catalog_.WriteBytes("CCLSSLBT.dat", bytes);
    auto file = SeriesDataFile::Open(dir_, "CCLSSLBT");
    ASSERT_TRUE(file);
    for (int pass = 1; pass <= 2; ++pass) {  // a second pass starts over
        SCOPED_TRACE(pass);
        // The first pass leaves the file at its end, where NextRecords gives an empty block.
        // Without the rewind the second pass would count 0 records.
        file->Rewind();
        int n = 0;
        for (auto block = file->NextRecords(); !block.empty(); block = file->NextRecords()) {
            // The inner loop steps by whole records, and first<kSize>() needs a full record left
            // in the span. A block ending inside a record would break that, so the test stops
            // here.
            ASSERT_EQ(block.size() % PartRecord::kSize, 0u);
            for (std::size_t at = 0; at < block.size(); at += PartRecord::kSize) {
                ++n;
                const auto part = PartRecord::Parse(block.subspan(at).first<PartRecord::kSize>());
                ASSERT_EQ(part.ModelNumber, "M" + std::to_string(n));
            }
        }
        EXPECT_EQ(n, kCount);
        EXPECT_FALSE(file->ReadFailed());
        EXPECT_TRUE(file->NextRecords().empty());
    }
    // Reading by number still works after sequential reading has reached the end.
    EXPECT_EQ(file->Read(kCount)->ModelNumber, "M2000");
}

}  // namespace
}  // namespace kestravon::selection
