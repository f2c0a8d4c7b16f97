#include "console/files.h"

#include <gtest/gtest.h>

#include "tests/support/fixture_catalog.h"

namespace kestravon::console {
namespace {

TEST(CatalogDir, NamesMatchWithoutLetterCaseAndStayInsideTheDirectory) {
    testing::FixtureCatalog fixture;
    fixture.writeText("TS.HDR", "x");
    fixture.writeText("Notice.Doc", "y");
    std::filesystem::create_directories(fixture.dir() / "sub");
    fixture.writeText("sub/inner.txt", "z");
    const CatalogDir dir(fixture.dir());

    struct Case {
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {"ts.hdr", true},     {"Ts.Hdr", true},          {"TS.HDR", true},
        {"notice.doc", true}, {"missing.doc", false},    {"", false},
        {"sub", false},       {"sub/inner.txt", false},  {"../TS.HDR", false},
        {"..", false},        {"sub\\inner.txt", false},
    };
    for (const auto& c : cases) EXPECT_EQ(dir.find(c.name).has_value(), c.found) << c.name;
}

TEST(RecordFile, CountsWholeRecordsAndReadsBySeek) {
    testing::FixtureCatalog fixture;
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7};
    fixture.writeBytes("r.dat", bytes);
    auto file = RecordFile::open(CatalogDir(fixture.dir()), "R.DAT", 3);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->recordCount(), 2u);  // the trailing byte is a partial record
    std::array<std::uint8_t, 3> record{};
    ASSERT_TRUE(file->seek(1));
    ASSERT_TRUE(file->read(record));
    EXPECT_EQ(record, (std::array<std::uint8_t, 3>{4, 5, 6}));
    EXPECT_FALSE(file->atEnd());
    EXPECT_FALSE(file->read(record));  // only one byte left
    EXPECT_TRUE(file->atEnd());
    EXPECT_FALSE(RecordFile::open(CatalogDir(fixture.dir()), "none.dat", 3));
}

TEST(TextFile, LinesEndAtCrLfOrLfAndTheEndOfTextByte) {
    testing::FixtureCatalog fixture;
    fixture.writeText("t.txt", std::string("first line\r\nsecond\rthird\nfourth\x1Aignored\r\n"));
    auto file = TextFile::open(CatalogDir(fixture.dir()), "t.txt", 4);  // a tiny buffer
    ASSERT_TRUE(file);
    EXPECT_EQ(file->readLine(5), "first");  // cut, the rest of the line skipped
    EXPECT_EQ(file->readLine(80), "second");
    EXPECT_EQ(file->readLine(80), "third");
    EXPECT_FALSE(file->atEnd());
    EXPECT_EQ(file->readLine(80), "fourth");
    EXPECT_TRUE(file->atEnd());
    EXPECT_EQ(file->readChar(), std::nullopt);
    EXPECT_FALSE(file->failed());
}

TEST(TextFile, ReadsCharacterByCharacterUpToTheEnd) {
    testing::FixtureCatalog fixture;
    fixture.writeText("d.doc", std::string("a\xDF\x1B", 3));
    auto file = TextFile::open(CatalogDir(fixture.dir()), "d.doc");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->readChar(), 'a');
    EXPECT_EQ(file->readChar(), 0xDF);
    EXPECT_EQ(file->readChar(), 0x1B);
    EXPECT_EQ(file->readChar(), std::nullopt);
}

}  // namespace
}  // namespace kestravon::console
