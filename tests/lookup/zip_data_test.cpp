/*
 * Checks how one line of the ZIP office file is read by number and how that line is split into a
 * heading and contact lines. The reading tests write the file into a fixture catalog; the
 * splitting tests work on plain strings.
 */
#include "lookup/zip_data.h"

#include <gtest/gtest.h>

#include "tests/support/fixture_catalog.h"

namespace kestravon::lookup {
namespace {

class ZipDataTest : public ::testing::Test {
  protected:
    testing::FixtureCatalog catalog_;
    // Built from catalog_, so it must be declared after it.
    console::CatalogDir dir_{catalog_.Dir()};
};

TEST_F(ZipDataTest, ReadsLineNFromTheTop) {
    // The mixed-case name is found as well as the lower-case one used below.
    catalog_.WriteText("ZIPData.dat", "east|East Office|1 Main St\r\nwest|West Office\r\nlast\r\n");
    EXPECT_EQ(ReadZipDataLine(dir_, 1, 255), "east|East Office|1 Main St");
    EXPECT_EQ(ReadZipDataLine(dir_, 2, 255), "west|West Office");
    EXPECT_EQ(ReadZipDataLine(dir_, 3, 255), "last");
    // The last argument limits the length: ten characters end after the space.
    EXPECT_EQ(ReadZipDataLine(dir_, 1, 10), "east|East ");
    EXPECT_FALSE(ReadZipDataLine(dir_, 4, 255));
    EXPECT_FALSE(ReadZipDataLine(dir_, 0, 255));
    EXPECT_FALSE(ReadZipDataLine(dir_, -1, 255));
}

TEST_F(ZipDataTest, EndOfTextByteAndMissingFile) {
    EXPECT_FALSE(ReadZipDataLine(dir_, 1, 255));
    catalog_.WriteText("zipdata.dat", "one\r\n\x1Atwo\r\n");
    EXPECT_EQ(ReadZipDataLine(dir_, 1, 255), "one");
    EXPECT_FALSE(ReadZipDataLine(dir_, 2, 255));
}

TEST(OfficeLineTest, FirstFieldIsNeverShown) {
    const auto office = SplitOfficeLine("key|Heading|line one|line two");
    EXPECT_EQ(office.heading, "Heading");
    EXPECT_EQ(office.contactLines, (std::vector<std::string>{"line one", "line two"}));
    EXPECT_EQ(SplitOfficeLine("only a key").heading, "");
    EXPECT_TRUE(SplitOfficeLine("only a key").contactLines.empty());
    EXPECT_TRUE(SplitOfficeLine("k|H").contactLines.empty());
    // A trailing separator makes one empty contact line; without it there is none.
    EXPECT_EQ(SplitOfficeLine("k|H|").contactLines, (std::vector<std::string>{""}));
}

TEST(OfficeLineTest, PanelLimits) {
    std::string line = "k|" + std::string(90, 'H');
    // Fields 3 to 15, numbered from 0, so the twelfth contact line is 11ccc.
    for (int i = 0; i < 13; ++i) line += "|" + std::to_string(i) + std::string(3, 'c');
    auto office = SplitOfficeLine(line);
    EXPECT_EQ(office.heading.size(), kOfficeHeadingLength);
    ASSERT_EQ(office.contactLines.size(), kMaxContactLines);  // field 15 is not shown
    EXPECT_EQ(office.contactLines.back(), "11ccc");
    office = SplitOfficeLine("k|H|" + std::string(100, 'c'));
    EXPECT_EQ(office.contactLines[0].size(), kContactLineLength);
    // Nothing beyond the first 255 characters is read.
    office = SplitOfficeLine("k|H|" + std::string(260, 'c') + "|late");
    // The separator before "late" is character 265, past the limit, so it starts no second line.
    EXPECT_EQ(office.contactLines.size(), 1u);
    EXPECT_EQ(OfficeFields("a||b").size(), 3u);
}

}  // namespace
}  // namespace kestravon::lookup
