/*
 * Checks how catalog files are found and read: CatalogDir resolves a name to a path, and
 * RecordFile and TextFile open through it. Each test runs twice, once with a directory read by
 * path and once with one held from the start, and expects the same results from both. The tests
 * write their files first and make the CatalogDir afterwards, because a held directory is taken at
 * that moment.
 */
#include "console/files.h"

#include <gtest/gtest.h>

#include "tests/support/fixture_catalog.h"
#include "tests/support/table_case.h"

namespace kestravon::console {
namespace {

// Every case in both ways of reading a directory: by path, and held from the start.
class BothWays : public ::testing::TestWithParam<bool> {
  protected:
    // If holding fails, the failure is recorded and a by-path directory is returned, so the test
    // can run on to its end but still counts as failed.
    CatalogDir Dir(const std::filesystem::path& root) const {
        if (!GetParam()) return CatalogDir(root);
        auto held = CatalogDir::Hold(root);
        if (auto* problem = std::get_if<std::string>(&held)) ADD_FAILURE() << *problem;
        auto* dir = std::get_if<CatalogDir>(&held);
        return dir ? *dir : CatalogDir(root);
    }
};

INSTANTIATE_TEST_SUITE_P(Files, BothWays, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Held" : "ByPath"; });

TEST_P(BothWays, NamesMatchWithoutLetterCaseAndStayInsideTheDirectory) {
    testing::FixtureCatalog fixture;
    fixture.WriteText("TS.HDR", "x");
    fixture.WriteText("Notice.Doc", "y");
    std::filesystem::create_directories(fixture.Dir() / "sub");
    fixture.WriteText("sub/inner.txt", "z");
    // The two spellings are separate files only on a file system that tells letter case apart;
    // elsewhere the second write would replace the first.
    fixture.WriteText("ts.mnu", "exact");
    fixture.WriteText("TS.MNU", "other spelling");
    const CatalogDir dir = Dir(fixture.Dir());

    // A subdirectory is not found as a file, and a name with a slash, a backslash or .. is refused
    // even where it leads to a file that exists.
    const testing::Case<const char*, bool> cases[] = {
        {"ts.hdr", true},     {"Ts.Hdr", true},          {"TS.HDR", true},
        {"notice.doc", true}, {"missing.doc", false},    {"", false},
        {"sub", false},       {"sub/inner.txt", false},  {"../TS.HDR", false},
        {"..", false},        {"sub\\inner.txt", false},
    };
    for (const auto& c : cases) EXPECT_EQ(dir.Find(c.input).has_value(), c.expected) << c.input;
    // Of several spellings the exact one, else the first in name order.
    EXPECT_EQ(dir.Find("ts.mnu"), fixture.Dir() / "ts.mnu");
    // Neither spelling matches exactly, and capitals sort before small letters in byte order, so
    // TS.MNU comes first.
    EXPECT_EQ(dir.Find("Ts.Mnu"), fixture.Dir() / "TS.MNU");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Notice.Doc", "TS.HDR", "TS.MNU", "ts.mnu"}));
}

TEST_P(BothWays, RecordFileCountsWholeRecordsAndReadsBySeek) {
    testing::FixtureCatalog fixture;
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7};
    fixture.WriteBytes("r.dat", bytes);
    const CatalogDir dir = Dir(fixture.Dir());
    // Seven bytes in records of 3 make 7 / 3 = 2 whole records with one byte over. Record 1,
    // counted from 0, is bytes 4, 5 and 6.
    auto file = RecordFile::Open(dir, "R.DAT", 3);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->RecordCount(), 2u);  // the trailing byte is a partial record
    std::array<std::uint8_t, 3> record{};
    ASSERT_TRUE(file->Seek(1));
    ASSERT_TRUE(file->Read(record));
    EXPECT_EQ(record, (std::array<std::uint8_t, 3>{4, 5, 6}));
    // The end is not reached while the odd byte is unread; the read that fails for lack of bytes
    // is what reaches it.
    EXPECT_FALSE(file->AtEnd());
    EXPECT_FALSE(file->Read(record));  // only one byte left
    EXPECT_TRUE(file->AtEnd());
    EXPECT_FALSE(RecordFile::Open(dir, "none.dat", 3));
}

TEST_P(BothWays, ReadersOfOneFileKeepPositionsOfTheirOwn) {
    testing::FixtureCatalog fixture;
    fixture.WriteText("r.dat", "aabbccdd");
    fixture.WriteText("t.txt", "one\ntwo\nthree\n");
    const CatalogDir dir = Dir(fixture.Dir());
    auto first = RecordFile::Open(dir, "r.dat", 2);
    auto second = RecordFile::Open(dir, "r.dat", 2);
    auto text = TextFile::Open(dir, "t.txt", 4);
    auto again = TextFile::Open(dir, "t.txt", 4);
    ASSERT_TRUE(first && second && text && again);
    std::array<std::uint8_t, 2> record{};
    // Record 3 starts at byte 6. If the readers shared one position, second would now start behind
    // "dd" and not at "aa".
    ASSERT_TRUE(first->Seek(3) && first->Read(record));
    EXPECT_EQ(std::string(record.begin(), record.end()), "dd");
    ASSERT_TRUE(second->Read(record));
    EXPECT_EQ(std::string(record.begin(), record.end()), "aa");
    EXPECT_EQ(text->ReadLine(80), "one");
    EXPECT_EQ(again->ReadLine(80), "one");
    EXPECT_EQ(text->ReadLine(80), "two");
    ASSERT_TRUE(second->Read(record));
    EXPECT_EQ(std::string(record.begin(), record.end()), "bb");
}

TEST_P(BothWays, TextFileLinesEndAtCrLfOrLfAndTheEndOfTextByte) {
    testing::FixtureCatalog fixture;
    fixture.WriteText("t.txt", std::string("first line\r\nsecond\rthird\nfourth\x1Aignored\r\n"));
    // With 4 bytes at a time, lines and their ends fall across refills. A CR on its own ends a
    // line too, as between second and third, and CR LF counts as one end, so no empty line appears
    // after the first.
    auto file = TextFile::Open(Dir(fixture.Dir()), "t.txt", 4);  // a tiny buffer
    ASSERT_TRUE(file);
    EXPECT_EQ(file->ReadLine(5), "first");  // cut, the rest of the line skipped
    EXPECT_EQ(file->ReadLine(80), "second");
    EXPECT_EQ(file->ReadLine(80), "third");
    EXPECT_FALSE(file->AtEnd());
    EXPECT_EQ(file->ReadLine(80), "fourth");
    // The 0x1A byte ends the text although more bytes follow it, and that end is not a failure.
    EXPECT_TRUE(file->AtEnd());
    EXPECT_EQ(file->ReadChar(), std::nullopt);
    EXPECT_FALSE(file->Failed());
}

TEST_P(BothWays, TextFileReadsCharacterByCharacterUpToTheEnd) {
    testing::FixtureCatalog fixture;
    fixture.WriteText("d.doc", std::string("a\xDF\x1B", 3));
    auto file = TextFile::Open(Dir(fixture.Dir()), "d.doc");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->ReadChar(), 'a');
    // A byte above 0x7F comes back as a positive value, not sign-extended, and 0x1B is passed on
    // like any other character.
    EXPECT_EQ(file->ReadChar(), 0xDF);
    EXPECT_EQ(file->ReadChar(), 0x1B);
    EXPECT_EQ(file->ReadChar(), std::nullopt);
}

}  // namespace
}  // namespace kestravon::console
