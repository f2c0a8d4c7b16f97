// build -> dump -> build gives the same bytes; a dump of any catalog builds back into a
// catalog of which the program reads the same records.

#include <gtest/gtest.h>

#include <random>

#include "lookup/lookup_records.h"
#include "selection/part_record.h"
#include "selection/series_header.h"
#include "selection/standard_values.h"
#include "shell/help_page.h"
#include "shell/panel_record.h"
#include "tests/tools/source_fixture.h"
#include "tools/dump_catalog.h"

namespace kestravon::tools {
namespace {

using sources::Diagnostics;
using testing::Messages;
using testing::TempDir;

// Dumps the binary tree and builds the dump again.
FileTree DumpAndBuild(const FileTree& binary, Diagnostics& diagnostics) {
    // Both conversions read from a folder and return a tree in memory, so each input is written
    // out first. Separate folders keep the binary files out of the build's sight, and the shared
    // diagnostics let the caller see trouble from either step.
    TempDir bin;
    testing::WriteTree(bin.Path(), binary);
    const FileTree sources = DecompileCatalog(bin.Path(), diagnostics);
    TempDir src;
    testing::WriteTree(src.Path(), sources);
    return CompileCatalog(src.Path(), diagnostics);
}

// Looks both ways: the first loop finds files that are lost or changed, the second finds files
// that were added.
void ExpectSameTrees(const FileTree& expected, const FileTree& actual) {
    for (const auto& [name, bytes] : expected) {
        const auto it = actual.find(name);
        // ASSERT leaves the function here because the iterator is used on the next line.
        ASSERT_NE(it, actual.end()) << name << " was not rebuilt";
        // Compared inside EXPECT_TRUE so that a failure prints the file's name and not its binary
        // contents.
        EXPECT_TRUE(it->second == bytes) << name << " differs";
    }
    for (const auto& [name, bytes] : actual) {
        EXPECT_TRUE(expected.contains(name)) << name << " was added";
    }
}

TEST(RoundTripTest, FixtureBuildsDumpsAndBuildsToTheSameBytes) {
    const FileTree first = testing::BuildFixture();
    // Guards against a fixture that failed to build: two empty trees would compare as equal.
    ASSERT_GE(first.size(), 15u);
    Diagnostics diagnostics;
    const FileTree second = DumpAndBuild(first, diagnostics);
    EXPECT_FALSE(diagnostics.HasErrors()) << Messages(diagnostics);
    // Neither the dump nor the build may warn about the fixture, so nothing in it is reported as
    // altered on the way.
    EXPECT_EQ(diagnostics.WarningCount(), 0) << Messages(diagnostics);
    ExpectSameTrees(first, second);
}

TEST(RoundTripTest, SampleCatalogDumpsAndBuildsToTheSameBytes) {
    const std::filesystem::path sample = std::filesystem::path(KESTRAVON_BINARY_DIR) / "catalog";
    // The sample is made by another build step, so its absence skips the test and does not fail
    // it.
    if (!std::filesystem::exists(sample / "ts.mnu")) {
        GTEST_SKIP() << "the sample catalog has not been built into " << sample;
    }
    const FileTree first = testing::ReadTree(sample);
    Diagnostics diagnostics;
    const FileTree second = DumpAndBuild(first, diagnostics);
    // Warnings are let through here, unlike in the fixture test; the bytes still have to match.
    EXPECT_FALSE(diagnostics.HasErrors()) << Messages(diagnostics);
    ExpectSameTrees(first, second);
}

// Checks the functions that write folders against the ones that return trees, then runs them over
// their own earlier results.
TEST(RoundTripTest, WrittenFolderIsTheTreeInMemory) {
    TempDir src;
    testing::WriteFixtureSources(src.Path());
    TempDir out;
    Diagnostics diagnostics;
    ASSERT_TRUE(BuildCatalog(src.Path(), out.Path() / "cat", diagnostics)) << Messages(diagnostics);
    ExpectSameTrees(testing::BuildFixture(), testing::ReadTree(out.Path() / "cat"));
    ASSERT_TRUE(DumpCatalog(out.Path() / "cat", out.Path() / "src", diagnostics))
        << Messages(diagnostics);
    // Both commands replace an earlier result of their own.
    ASSERT_TRUE(BuildCatalog(out.Path() / "src", out.Path() / "cat", diagnostics))
        << Messages(diagnostics);
    ASSERT_TRUE(DumpCatalog(out.Path() / "cat", out.Path() / "src", diagnostics))
        << Messages(diagnostics);
    // This catalog was built from dumped sources and not from the fixture's own, yet it must hold
    // the same bytes.
    ExpectSameTrees(testing::BuildFixture(), testing::ReadTree(out.Path() / "cat"));
    // Nothing is left beside them.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(out.Path()))
        ++entries;
    // The two entries are cat and src; a temporary folder left by any of the four runs would raise
    // the count.
    EXPECT_EQ(entries, 2);
}

// Random records, with every byte value in their texts, read back the same after a dump
// and a build.
class RandomCatalog {
  public:
    // All values come from one generator, so a seed fixes the whole catalog and a failing seed can
    // be run again.
    explicit RandomCatalog(unsigned seed) : random_(seed) {}

    // The length runs from 0 to capacity inclusive, so empty and completely full texts both occur.
    std::string Text(std::size_t capacity) {
        std::string t;
        const std::size_t length = random_() % (capacity + 1);
        for (std::size_t i = 0; i < length; ++i) t.push_back(static_cast<char>(random_() % 256));
        return t;
    }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(random_() % 256); }
    selection::Real6 Real() {
        std::array<std::uint8_t, 6> bytes{};
        for (auto& b : bytes) b = Byte();
        // A first byte of 0 makes the number zero whatever the other five bytes hold, so about a
        // quarter of the values test that case on purpose.
        if (random_() % 4 == 0) bytes[0] = 0;  // zeros, junk behind them included
        return selection::Real6(bytes);
    }
    // Gives 0 to maxLength - 1 characters; maxLength must not be 0. Bytes that would end the line
    // or the text file are swapped for 'x', because these files are split by line ends and not by
    // record size.
    std::string Line(std::size_t maxLength) {
        std::string t;
        for (std::size_t n = random_() % maxLength; n > 0; --n) {
            char c = static_cast<char>(random_() % 256);
            if (c == '\r' || c == '\n' || c == '\x1A') c = 'x';
            t.push_back(c);
        }
        return t;
    }

    // Joins the records with nothing between them, the layout that ParseAll takes apart again by
    // size.
    template <typename Record>
    static std::string File(const std::vector<Record>& records) {
        std::string bytes;
        for (const auto& r : records) {
            const auto raw = r.Serialise();
            bytes.append(reinterpret_cast<const char*>(raw.data()), raw.size());
        }
        return bytes;
    }

    // Hands out the generator itself, so draws made by the test and by the helpers share one
    // sequence.
    std::mt19937& Random() { return random_; }

  private:
    std::mt19937 random_;
};

template <typename Record>
std::vector<Record> ParseAll(const std::string& bytes) {
    std::vector<Record> records;
    // Takes whole records only: a tail shorter than kSize is left out, and empty input gives an
    // empty list.
    for (std::size_t offset = 0; offset + Record::kSize <= bytes.size(); offset += Record::kSize) {
        std::array<std::uint8_t, Record::kSize> raw{};
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), Record::kSize,
                    raw.begin());
        records.push_back(Record::Parse(raw));
    }
    return records;
}

// What the program reads of a menu: the counts and the texts and codes within them.
shell::PanelRecord ReadPart(shell::PanelRecord p) {
    // Slots count from 1 and there are 23. An ItemCount of 5 clears slots 6 to 23, while 29 is
    // capped at 23 and clears none. The count itself is left alone, so a value above 23 must also
    // survive the round trip.
    for (int i = std::min<int>(p.ItemCount, 23) + 1; i <= 23; ++i) {
        p.Items[i].clear();
        p.Actions[i] = 0;
    }
    for (int i = std::min<int>(p.InfoCount, 23) + 1; i <= 23; ++i) p.InfoLines[i].clear();
    return p;
}
// The same for a help page, with 12 lines as the limit.
shell::HelpPage ReadPart(shell::HelpPage p) {
    for (int i = std::min<int>(p.LineCount, 12) + 1; i <= 12; ++i) p.Lines[i].clear();
    return p;
}

TEST(RoundTripTest, RandomRecordsReadBackTheSame) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        RandomCatalog r(seed);
        std::vector<shell::PanelRecord> menus(3);
        for (auto& m : menus) {
            m.Title = r.Text(60);
            m.Left = r.Byte();
            m.Top = r.Byte();
            m.FrameColor = r.Byte();
            m.ItemColor = r.Byte();
            m.HighlightColor = r.Byte();
            m.HelpPageNo = r.Byte();
            // Gives 0 to 29, and the loops below fill every slot whatever the count, so there is
            // content behind it for ReadPart to blank.
            m.ItemCount = static_cast<std::uint8_t>(r.Random()() % 30);  // beyond 23 too
            m.InfoCount = static_cast<std::uint8_t>(r.Random()() % 30);
            for (auto& item : m.Items) item = r.Text(78);
            for (auto& line : m.InfoLines) line = r.Text(78);
            for (auto& action : m.Actions) action = r.Byte();
        }
        std::vector<shell::HelpPage> pages(3);
        for (auto& p : pages) {
            p.Title = r.Text(80);
            p.LineCount = static_cast<std::uint8_t>(r.Random()() % 16);
            for (auto& line : p.Lines) line = r.Text(78);
        }
        std::vector<selection::SeriesHeader> headers(2);
        // The codes must match the names of the .dat files put into the tree below, which is how
        // each series gets its families.
        headers[0].MechanicalCode = "CCLSSLBT";
        headers[1].MechanicalCode = "MWLSMGBS";
        for (auto& h : headers) {
            for (auto& heading : h.ColumnHeading1) heading = r.Text(15);
            for (auto& heading : h.ColumnHeading2) heading = r.Text(15);
            for (auto& d : h.ColumnDecimals) d = r.Byte();
            for (auto& v : h.ColumnMin) v = r.Real();
            for (auto& v : h.ColumnMax) v = r.Real();
        }
        std::vector<selection::PartRecord> families(5);
        for (auto& f : families) {
            f.ModelNumber = r.Text(20);
            for (auto& v : f.ColumnValue) v = r.Real();
            // Column 4 can hold a set of bits stored as a number. About half of the families get
            // such a mask of 20 bits, the others keep an arbitrary number, and both kinds must
            // come back.
            if (r.Random()() % 2)
                f.Value(4) =
                    selection::MaskToReal6(static_cast<std::uint32_t>(r.Random()() % 0x100000));
            f.ColumnText = {r.Text(12), r.Text(12)};
        }
        std::vector<lookup::PartRefRecord> parts;
        for (int i = 0; i < 6; ++i) parts.push_back({r.Text(20), r.Byte(), r.Byte()});
        // The rebuilt file is compared in this order. Characters are compared as unsigned because
        // char may be signed, and then bytes from 0x80 up would sort before the letters.
        std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) {
            return std::lexicographical_compare(
                a.PartNumber.begin(), a.PartNumber.end(), b.PartNumber.begin(), b.PartNumber.end(),
                [](char x, char y) {
                    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                });
        });
        std::vector<lookup::ZipIndexRecord> zips;
        // Prefixes rise in steps of 1 to 200, starting below zero and able to pass 999, so values
        // outside three digits are covered too.
        for (std::int32_t p = -3; p < 1200;
             p += static_cast<std::int32_t>(1 + r.Random()() % 200)) {
            zips.push_back({p, r.Byte()});
            // A prefix given twice, each time with its own office, or the same one.
            if (r.Random()() % 3 == 0) zips.push_back({p, r.Byte()});
            // Repeats the last record exactly, prefix and office alike; both copies must survive.
            if (r.Random()() % 5 == 0) zips.push_back(zips.back());
        }
        std::string offices;
        for (int i = 0; i < 4; ++i) offices += r.Line(150) + "\r\n";
        std::string document;
        for (int i = 0; i < 300; ++i) {
            // 0x1A closes the document, so it may stand only at the end, where it is added below.
            // 0x1B is kept out of the random text as well.
            const std::uint8_t b = r.Byte();
            document.push_back(b == 0x1A || b == 0x1B ? 'z' : static_cast<char>(b));
        }
        document += '\x1A';

        FileTree binary;
        binary["ts.mnu"] = RandomCatalog::File(menus);
        binary["ts.hlp"] = RandomCatalog::File(pages);
        binary["ts.hdr"] = RandomCatalog::File(headers);
        binary["CCLSSLBT.dat"] = RandomCatalog::File(families);
        // A series with a header but no families must come back as an empty file and not vanish.
        binary["MWLSMGBS.dat"] = RandomCatalog::File(std::vector<selection::PartRecord>{});
        binary["self.ref"] = RandomCatalog::File(parts);
        binary["zipindex.dat"] = RandomCatalog::File(zips);
        binary["zipdata.dat"] = offices;
        binary["mail.Doc"] = offices;
        // Lists the document by name, with the line end these text files use.
        binary["ts.scr"] = "Random.Doc\r\n";
        binary["Random.Doc"] = document;

        Diagnostics diagnostics;
        const FileTree rebuilt = DumpAndBuild(binary, diagnostics);
        // Only errors count here, since random records can well draw warnings, for instance for a
        // prefix given twice.
        ASSERT_FALSE(diagnostics.HasErrors()) << Messages(diagnostics);
        const auto menusBack = ParseAll<shell::PanelRecord>(rebuilt.at("ts.mnu"));
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(menusBack.size(), menus.size());
        // Only the expected side goes through ReadPart, so the rebuilt record itself has to be
        // blank behind its counts.
        for (std::size_t i = 0; i < menus.size(); ++i)
            EXPECT_EQ(menusBack[i], ReadPart(menus[i])) << i;
        const auto pagesBack = ParseAll<shell::HelpPage>(rebuilt.at("ts.hlp"));
        ASSERT_EQ(pagesBack.size(), pages.size());
        for (std::size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ(pagesBack[i], ReadPart(pages[i])) << i;
        // Headers and families are compared whole, with no part blanked first. This comparison has
        // to accept zeros whose trailing bytes differ, which is why the bytes are looked at
        // separately at the end.
        EXPECT_EQ(ParseAll<selection::SeriesHeader>(rebuilt.at("ts.hdr")), headers);
        EXPECT_EQ(ParseAll<selection::PartRecord>(rebuilt.at("CCLSSLBT.dat")), families);
        EXPECT_EQ(rebuilt.at("MWLSMGBS.dat"), "");
        EXPECT_EQ(ParseAll<lookup::PartRefRecord>(rebuilt.at("self.ref")), parts);
        // Order and repeats count here: merging equal records or swapping two offices of one
        // prefix would fail.
        EXPECT_EQ(ParseAll<lookup::ZipIndexRecord>(rebuilt.at("zipindex.dat")), zips);
        EXPECT_EQ(rebuilt.at("zipdata.dat"), offices);
        EXPECT_EQ(rebuilt.at("mail.Doc"), offices);
        EXPECT_EQ(rebuilt.at("Random.Doc"), document);
        // Real6 values come back with their bytes, except the junk behind a zero exponent.
        const auto familiesBack = ParseAll<selection::PartRecord>(rebuilt.at("CCLSSLBT.dat"));
        for (std::size_t i = 0; i < families.size(); ++i) {
            for (int c = 1; c <= 5; ++c) {
                // Zeros are left out because their trailing bytes are not kept; for other values
                // SameBytes demands all six bytes, which is stricter than comparing records.
                if (!families[i].Value(c).IsZero()) {
                    EXPECT_TRUE(familiesBack[i].Value(c).SameBytes(families[i].Value(c)));
                }
            }
        }
    }
}

}  // namespace
}  // namespace kestravon::tools
