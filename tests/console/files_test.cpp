#include "console/files.h"

#include <gtest/gtest.h>

#include "tests/support/fixture_catalog.h"
#include "tests/support/table_case.h"

namespace kestravon::console {
namespace {

TEST(CatalogDir, NamesMatchWithoutLetterCaseAndStayInsideTheDirectory) {
    testing::FixtureCatalog fixture;
    fixture.WriteText("TS.HDR", "x");
    fixture.WriteText("Notice.Doc", "y");
    std::filesystem::create_directories(fixture.Dir() / "sub");
    fixture.WriteText("sub/inner.txt", "z");
    const CatalogDir dir(fixture.Dir());

    const testing::Case<const char*, bool> cases[] = {
        {"ts.hdr", true},     {"Ts.Hdr", true},          {"TS.HDR", true},
        {"notice.doc", true}, {"missing.doc", false},    {"", false},
        {"sub", false},       {"sub/inner.txt", false},  {"../TS.HDR", false},
        {"..", false},        {"sub\\inner.txt", false},
    };
    for (const auto& c : cases) EXPECT_EQ(dir.Find(c.input).has_value(), c.expected) << c.input;
}

TEST(RecordFile, CountsWholeRecordsAndReadsBySeek) {
    testing::FixtureCatalog fixture;
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7};
    fixture.WriteBytes("r.dat", bytes);
    auto file = RecordFile::Open(CatalogDir(fixture.Dir()), "R.DAT", 3);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->RecordCount(), 2u);  // the trailing byte is a partial record
    std::array<std::uint8_t, 3> record{};
    ASSERT_TRUE(file->Seek(1));
    ASSERT_TRUE(file->Read(record));
    EXPECT_EQ(record, (std::array<std::uint8_t, 3>{4, 5, 6}));
    EXPECT_FALSE(file->AtEnd());
    EXPECT_FALSE(file->Read(record));  // only one byte left
    EXPECT_TRUE(file->AtEnd());
    EXPECT_FALSE(RecordFile::Open(CatalogDir(fixture.Dir()), "none.dat", 3));
}

TEST(TextFile, LinesEndAtCrLfOrLfAndTheEndOfTextByte) {
    testing::FixtureCatalog fixture;
    fixture.WriteText("t.txt", std::string("first line\r\nsecond\rthird\nfourth\x1Aignored\r\n"));
    auto file = TextFile::Open(CatalogDir(fixture.Dir()), "t.txt", 4);  // a tiny buffer
    ASSERT_TRUE(file);
    EXPECT_EQ(file->ReadLine(5), "first");  // cut, the rest of the line skipped
    EXPECT_EQ(file->ReadLine(80), "second");
    EXPECT_EQ(file->ReadLine(80), "third");
    EXPECT_FALSE(file->AtEnd());
    EXPECT_EQ(file->ReadLine(80), "fourth");
    EXPECT_TRUE(file->AtEnd());
    EXPECT_EQ(file->ReadChar(), std::nullopt);
    EXPECT_FALSE(file->Failed());
}

TEST(TextFile, ReadsCharacterByCharacterUpToTheEnd) {
    testing::FixtureCatalog fixture;
    fixture.WriteText("d.doc", std::string("a\xDF\x1B", 3));
    auto file = TextFile::Open(CatalogDir(fixture.Dir()), "d.doc");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->ReadChar(), 'a');
    EXPECT_EQ(file->ReadChar(), 0xDF);
    EXPECT_EQ(file->ReadChar(), 0x1B);
    EXPECT_EQ(file->ReadChar(), std::nullopt);
}

}  // namespace
}  // namespace kestravon::console
