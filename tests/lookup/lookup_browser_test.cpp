/*
 * Runs the look-up browser on small index files with scripted keys and checks what it leaves on
 * the screen. A test writes records into the harness's catalog, passes Browse a kind number and a
 * key script, then reads characters, attributes, the highlighted cell or the frames presented on
 * the way. The expected places rest on one layout: 17 rows to a column, filled downwards, with 4
 * columns for part numbers and cross references and 8 for ZIP prefixes. Records are counted from
 * 1, while CellText counts cells from 0.
 */
#include "lookup/lookup_browser.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "lookup/key_text.h"
#include "lookup/result_panels.h"
#include "tests/lookup/lookup_harness.h"

namespace kestravon::testing {
namespace {

using lookup::CrossRefRecord;
using lookup::LookupKind;

// One index kind with the file it reads, the title in its frame and its number of columns, from
// which FrameTest derives the cell width.
struct KindCase {
    LookupKind kind;
    const char* file;
    const char* title;
    int columns;
};
constexpr KindCase kKinds[] = {
    {LookupKind::kPartNumber, "self.ref", "INQUIRY by Part Number", 4},
    {LookupKind::kCrossReference, "cross.ref", "INQUIRY from Industry Cross Reference", 4},
    {LookupKind::kZipCode, "zipindex.dat", "ZIP Code Locator", 8},
};

// Fills the kind's index with count records whose texts Listed can predict. The two must stay in
// step, or the expectations name records that are not there.
void WriteIndex(const FixtureCatalog& catalog, LookupKind kind, int count) {
    switch (kind) {
        case LookupKind::kPartNumber:
            catalog.WriteRecords("self.ref", PartNumbers(count));
            return;
        case LookupKind::kCrossReference: {
            std::vector<CrossRefRecord> records;
            // Counting from 1 makes record 1 "C1001", which is what Listed builds for it.
            for (int i = 1; i <= count; ++i) {
                records.push_back({"EQ", "C" + std::to_string(1000 + i), "Rival"});
            }
            catalog.WriteRecords("cross.ref", records);
            return;
        }
        case LookupKind::kZipCode:
            catalog.WriteRecords("zipindex.dat", ZipPrefixes(count));
            return;
    }
}

// Gives the text the list shows for a record, counted from 1 and without the blanks that fill its
// cell: record 3 is "P003(RC)" or "C1003".
std::string Listed(LookupKind kind, int record) {
    switch (kind) {
        case LookupKind::kPartNumber: {
            char text[16];
            std::snprintf(text, sizeof text, "P%03d(RC)", record);
            return text;
        }
        case LookupKind::kCrossReference:
            return "C" + std::to_string(1000 + record);
        case LookupKind::kZipCode:
            break;
    }
    // ZIP prefixes start at 000, so record 137 shows "136".
    return lookup::ZipPrefixText(record - 1);
}

// Runs for each of the three kinds in colour and in mono, six cases together.
class FrameTest : public ::testing::TestWithParam<std::tuple<KindCase, bool>> {};

TEST_P(FrameTest, FrameAndCellsAtTheirPlacesInBothColourSets) {
    const auto [k, mono] = GetParam();
    LookupHarness h(mono);
    // Twenty records fill the first column's 17 rows and put three in the second, so one screen
    // shows a full column, a partly filled one and empty ones.
    WriteIndex(h.catalog, k.kind, 20);
    ASSERT_TRUE(h.Browse(static_cast<std::uint8_t>(k.kind), "<Down><Down>"));

    const std::uint8_t frame = mono ? 0x07 : 0x0E;
    const std::uint8_t text = mono ? 0x07 : 0x0F;
    const std::string title = std::string(" ") + k.title + " ";
    // Column of the blank before the title, which is centred on the frame. The 16 letters of "ZIP
    // Code Locator" give 38 - 8 = 30, so its first letter stands in column 31. Screen columns
    // count from 1 and string positions from 0, hence the - 1 in the comparison.
    const int titleColumn = 38 - static_cast<int>(std::string(k.title).size()) / 2;
    EXPECT_EQ(
        h.Row(2).substr(0, 77).substr(static_cast<std::size_t>(titleColumn - 1), title.size()),
        title);
    EXPECT_EQ(h.Ch(1, 2), 0xC9);
    EXPECT_EQ(h.Ch(2, 2), 0xCD);
    EXPECT_EQ(h.Ch(77, 2), 0xBB);
    EXPECT_EQ(h.Ch(78, 2), ' ');  // no shadow on the top row
    EXPECT_EQ(h.Attr(1, 2), frame);
    EXPECT_EQ(h.Attr(titleColumn + 1, 2), frame);
    // Rows 3 to 19 are the 17 list rows between the top border and the line above the key help.
    for (int r = 3; r <= 19; ++r) {
        EXPECT_EQ(h.Ch(1, r), 0xBA) << r;
        EXPECT_EQ(h.Ch(77, r), 0xBA) << r;
        EXPECT_EQ(h.Attr(77, r), frame) << r;
    }
    EXPECT_EQ(h.Ch(1, 20), 0xCC);
    EXPECT_EQ(h.Ch(40, 20), 0xC4);
    EXPECT_EQ(h.Ch(77, 20), 0xB9);
    EXPECT_EQ(h.Row(21).substr(0, 77),
              "\xBA ARROW keys, PgUp, PgDn, END, HOME, F1, ENTER for results, ESC to exit"
              "     \xBA");
    EXPECT_EQ(h.Attr(3, 21), text);
    EXPECT_EQ(h.Attr(1, 21), frame);
    EXPECT_EQ(h.Ch(1, 22), 0xC8);
    EXPECT_EQ(h.Ch(40, 22), 0xC4);
    EXPECT_EQ(h.Ch(77, 22), 0xBC);
    // The shadow lies two columns to the right of the frame and one row below it: columns 78 and
    // 79 here, and row 23 from column 3 on. That is why row 23 begins with two blanks.
    for (int r = 3; r <= 22; ++r) {
        for (int c : {78, 79}) {
            EXPECT_EQ(h.Ch(c, r), 0xB1) << c << "," << r;
            EXPECT_EQ(h.Attr(c, r), 0x08) << c << "," << r;
        }
    }
    EXPECT_EQ(h.Row(23).substr(0, 2), "  ");
    EXPECT_EQ(h.Row(23).substr(2, 77), std::string(77, '\xB1'));
    EXPECT_EQ(h.Attr(3, 23), 0x08);

    // Records down the first column, then the second; cells of w - 2 characters.
    const std::size_t cell = k.columns == 4 ? 16 : 7;
    // The distance from one column of cells to the next is the cell and a gap of two: 4 columns of
    // 18 and 8 of 9 both take 72 characters. The second column starts at string position 2 + 18 =
    // 20 for part numbers and 2 + 9 = 11 for ZIP prefixes.
    const int w = k.columns == 4 ? 18 : 9;
    std::string first = Listed(k.kind, 1);
    first.resize(cell, ' ');
    EXPECT_EQ(h.Row(3).substr(2, cell), first);
    // Record 18 is the first past the 17 rows, so it heads the second column.
    std::string eighteenth = Listed(k.kind, 18);
    eighteenth.resize(cell, ' ');
    EXPECT_EQ(h.Row(3).substr(static_cast<std::size_t>(2 + w), cell), eighteenth);
    EXPECT_EQ(h.Attr(3, 3), mono ? 0x07 : kCellNormal);
    // Two Downs from record 1 reach record 3, which stands in row 5. The highlight covers the
    // blanks that fill the cell, so the cell's last character is checked too.
    EXPECT_EQ(h.Attr(3, 5), mono ? kMonoCellHighlight : kCellHighlight);  // record 3
    EXPECT_EQ(h.Attr(3 + static_cast<int>(cell) - 1, 5),
              mono ? kMonoCellHighlight : kCellHighlight);
    EXPECT_EQ(h.Attr(3 + static_cast<int>(cell), 5), frame);  // the gap keeps the frame's colour
    // Past the last record the cells stay blank.
    EXPECT_EQ(h.Row(6).substr(static_cast<std::size_t>(2 + w), cell), std::string(cell, ' '));
    // The third column holds no record at all, so even its top cell is blank.
    EXPECT_EQ(h.Row(3).substr(static_cast<std::size_t>(2 + 2 * w), cell), std::string(cell, ' '));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FrameTest,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::Bool()));

// The part number's "@" is shown as "(RC)", so ten letters and these four characters reach the
// limit of 14 and the rest is dropped. The eight-digit prefix loses its last digit to the cell of
// 7. Both comparisons read one character past the cell to show that nothing spills into the gap.
TEST(LookupBrowser, LongListTextsAreCutToTheCell) {
    LookupHarness h;
    h.catalog.WriteRecords("self.ref",
                           std::vector<lookup::PartRefRecord>{{"ABCDEFGHIJ@KLMNOPQRS", 1, 1}});
    h.catalog.WriteRecords("zipindex.dat", std::vector<lookup::ZipIndexRecord>{{12345678, 1}});
    ASSERT_TRUE(h.Browse(1, ""));
    // Held to 14 characters, then filled to the cell's 16.
    EXPECT_EQ(h.Row(3).substr(2, 17), "ABCDEFGHIJ(RC)   ");
    h.backend.Type("");
    ASSERT_TRUE(h.Browse(3, ""));
    EXPECT_EQ(h.Row(3).substr(2, 8), "1234567 ");
}

// A key script and where it must leave the list, both positions as record numbers from 1.
struct MoveCase {
    const char* keys;
    int current;  // record highlighted afterwards
    int pageTop;  // record in the first cell
};

class MoveTest : public ::testing::TestWithParam<MoveCase> {};

// 100 part numbers, 68 to a page: records 1-68 form the first page and the last page,
// 33-100, ends with the last record.
TEST_P(MoveTest, HighlightMovesWrapsAndPages) {
    const MoveCase c = GetParam();
    LookupHarness h;
    WriteIndex(h.catalog, LookupKind::kPartNumber, 100);
    ASSERT_TRUE(h.Browse(1, c.keys));
    EXPECT_EQ(h.Highlighted(LookupKind::kPartNumber), Listed(LookupKind::kPartNumber, c.current));
    // Nine characters are the eight of a text such as "P033(RC)" and a blank, which shows that
    // nothing follows it in the cell.
    EXPECT_EQ(h.CellText(LookupKind::kPartNumber, 0).substr(0, 9),
              Listed(LookupKind::kPartNumber, c.pageTop) + " ");
}

// Right adds 17 records and PgDn 68. Four Rights go 1, 18, 35, 52, 69, and 69 lies past the first
// page, so the last page from 33 is shown. A second PgDn would reach 137, past the end, and wraps
// to 1; Right from record 99 wraps the same way. PgUp from 100 goes to 32, which brings back the
// first page.
INSTANTIATE_TEST_SUITE_P(
    Keys, MoveTest,
    ::testing::Values(MoveCase{"", 1, 1}, MoveCase{"<Down><Down>", 3, 1}, MoveCase{"<Up>", 100, 33},
                      MoveCase{"<End><Down>", 1, 1}, MoveCase{"<End>", 100, 33},
                      MoveCase{"<End><Home>", 1, 1}, MoveCase{"<Right>", 18, 1},
                      MoveCase{"<Right><Right><Right><Right>", 69, 33}, MoveCase{"<Left>", 100, 33},
                      MoveCase{"<Right><Left>", 1, 1}, MoveCase{"<PgDn>", 69, 33},
                      MoveCase{"<PgDn><PgDn>", 1, 1}, MoveCase{"<PgUp>", 100, 33},
                      MoveCase{"<End><PgUp>", 32, 1}, MoveCase{"<End><Up><Right>", 1, 1},
                      MoveCase{"<F5><Ins>-", 1, 1}, MoveCase{"<Down><Tab><Enter><Esc>*", 2, 1},
                      // The browser reads the scan code apart: 27 there is no key of its own.
                      MoveCase{"<Down><#0-27><Down>", 3, 1}));

// A page is 8 columns of 17 rows, 136 records. After one PgDn the page starts at record 137
// itself, because 137 to 272 still fits within the 300; the part numbers' second page would run
// past the end and so starts earlier.
TEST(LookupBrowser, ZipPrefixesPageBy136) {
    LookupHarness h;
    WriteIndex(h.catalog, LookupKind::kZipCode, 300);
    ASSERT_TRUE(h.Browse(3, "<PgDn>"));
    EXPECT_EQ(h.Highlighted(LookupKind::kZipCode), "136");  // record 137
    EXPECT_EQ(h.CellText(LookupKind::kZipCode, 0), "136    ");
    EXPECT_EQ(h.CellText(LookupKind::kZipCode, 135), "271    ");  // record 272, bottom right
    h.backend.Type("");
    // Record 273 would need records up to 408 to fill a page, so the page is moved back to 300 -
    // 135 = 165, whose text is "164".
    ASSERT_TRUE(h.Browse(3, "<PgDn><PgDn>"));
    // Record 273: the last page, 165-300.
    EXPECT_EQ(h.Highlighted(LookupKind::kZipCode), "272");
    EXPECT_EQ(h.CellText(LookupKind::kZipCode, 0), "164    ");
    EXPECT_EQ(h.CellText(LookupKind::kZipCode, 135), "299    ");
}

// With five records, a last page counted back from the end would start before record 1, so the
// first cell must hold record 1 whatever the key. Right and PgDn overshoot the end and wrap to 1;
// Left and PgUp overshoot the start and wrap to 5.
TEST(LookupBrowser, FewerRecordsThanAPageStartAtRecordOne) {
    LookupHarness h;
    WriteIndex(h.catalog, LookupKind::kPartNumber, 5);
    const struct {
        const char* keys;
        int current;
    } cases[] = {{"<End>", 5},  {"<End><Down>", 1}, {"<Up>", 5},         {"<PgDn>", 1},
                 {"<PgUp>", 5}, {"<Right>", 1},     {"<Down><Left>", 5}, {"p", 1}};
    for (const auto& c : cases) {
        ASSERT_TRUE(h.Browse(1, c.keys)) << c.keys;
        EXPECT_EQ(h.Highlighted(LookupKind::kPartNumber),
                  Listed(LookupKind::kPartNumber, c.current))
            << c.keys;
        EXPECT_EQ(h.CellText(LookupKind::kPartNumber, 0), "P001(RC)        ") << c.keys;
        // Cell 5 is the sixth, the first without a record.
        EXPECT_EQ(h.CellText(LookupKind::kPartNumber, 5), std::string(16, ' ')) << c.keys;
    }
}

TEST(LookupBrowser, EscReturnsAndOtherKindsDoNothing) {
    LookupHarness h;
    WriteIndex(h.catalog, LookupKind::kCrossReference, 3);
    EXPECT_FALSE(h.Browse(2, "<Down><Esc>"));
    // No keys left over shows that the browser read the script up to Esc.
    EXPECT_EQ(h.backend.KeysLeft(), 0u);
    // Leaving with Esc must not have set up the result panel for this kind. Has is asked first, so
    // the title is read only when the page exists.
    EXPECT_FALSE(h.program.HelpPages.Has(lookup::kResultPanelPage) &&
                 h.program.HelpPages[lookup::kResultPanelPage].Title ==
                     "INQUIRY from Industry Cross Reference");
    // Kinds 4 and 0 have no index here: they must return false and leave the top border of the
    // last list as it was.
    const std::string before = h.Row(2);
    EXPECT_FALSE(h.Browse(4, ""));
    EXPECT_FALSE(h.Browse(0, ""));
    EXPECT_EQ(h.Row(2), before);
}

TEST(LookupBrowser, MissingOrEmptyIndexIsNamedAndLeavesTheScreenAlone) {
    struct Case {
        std::optional<std::size_t> bytes;  // nullopt: no file
        const char* said;
    };
    // 44 bytes are less than one record: the one box says it is cut short.
    for (const Case& c : {Case{std::nullopt, "not found"}, Case{0, "holds no record"},
                          Case{44, "cut short: 44 bytes, less than one record of 45 bytes"}}) {
        LookupHarness h;
        // Without a size no file is written; a size of 0 creates an empty one. These are separate
        // cases with separate messages.
        if (c.bytes) h.catalog.WriteBytes("cross.ref", std::vector<std::uint8_t>(*c.bytes, 1));
        // Gives the screen a colour and a text of its own, so that the comparison at the end would
        // notice a cell the message box failed to put back.
        h.Screen().SetAttribute(0x17);
        h.Screen().ClearWindow();
        h.Screen().Write("menu as it was");
        const auto before = h.Screen().ReadBlock();
        EXPECT_FALSE(h.Browse(2, "x")) << c.said;
        // The message is read from the last frame presented, since the screen itself has been
        // restored by then. Its three rows are joined so that the checks do not depend on which
        // row holds which words.
        const auto& shown = h.backend.LastFrame();
        const std::string text = shown.RowText(12) + shown.RowText(13) + shown.RowText(14);
        EXPECT_NE(text.find("cross.ref"), std::string::npos) << text;
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
        EXPECT_EQ(h.Screen().ReadBlock(), before);
    }
}

// Jumps: each typed character searches from record 1 for the first key greater than
// that one character.
struct JumpCase {
    // The key script, then the text of the cell that must be highlighted after it.
    const char* keys;
    const char* highlighted;
};

class PartJumpTest : public ::testing::TestWithParam<JumpCase> {};

TEST_P(PartJumpTest, LandsOnTheFirstKeyAfterTheCharacter) {
    LookupHarness h;
    // The records are in ascending order, which a search for the first greater key from record 1
    // relies on. The key "3" has no "@", and the list shows it as "(RC)3".
    h.catalog.WriteRecords("self.ref", std::vector<lookup::PartRefRecord>{{"2AA@", 1, 1},
                                                                          {"2B@", 1, 1},
                                                                          {"3", 1, 1},
                                                                          {"3A@", 1, 1},
                                                                          {"3B@", 1, 1},
                                                                          {"4C@", 1, 1},
                                                                          {"K9@", 1, 1}});
    ASSERT_TRUE(h.Browse(1, GetParam().keys));
    EXPECT_EQ(h.Highlighted(LookupKind::kPartNumber), GetParam().highlighted);
}

// In "34" the 3 lands on 3A, then the 4 searches alone from record 1 and finds 4C. The cases that
// start with Down tell an ignored key from a failed search: "-" and the blank leave the highlight
// where it was, while "P", greater than all the keys, sends it back to record 1.
INSTANTIATE_TEST_SUITE_P(
    Characters, PartJumpTest,
    ::testing::Values(JumpCase{"3", "3A(RC)"},         // the key that is just "3" is passed over
                      JumpCase{"1", "2AA(RC)"},        // before every key
                      JumpCase{"<End>2", "2AA(RC)"},   // a fresh search from record 1
                      JumpCase{"5", "K9(RC)"},         // between the keys
                      JumpCase{"k", "K9(RC)"},         // lower case searches as upper case
                      JumpCase{"<Down>P", "2AA(RC)"},  // after every key: record 1
                      JumpCase{"<Down><Down>-", "(RC)3"},  // not one of the 36: ignored
                      JumpCase{"<Down> ", "2B(RC)"},
                      JumpCase{"34", "4C(RC)"}));  // characters are not accumulated

// 0xE6 is the micro sign in code page 437. Taken as U, the key "\xE6A7" sorts between "U" and
// "UB", so typing u passes over the bare "U" and lands on it. The literals are split because "A7"
// would otherwise be read as part of the hex escape.
TEST(LookupBrowser, CrossReferenceJumpTakesTheMicroSignAsU) {
    LookupHarness h;
    h.catalog.WriteRecords("cross.ref", std::vector<CrossRefRecord>{{"E1", "A1", "R"},
                                                                    {"E2", "T5", "R"},
                                                                    {"E3", "U", "R"},
                                                                    {"E4",
                                                                     "\xE6"
                                                                     "A7",
                                                                     "R"},
                                                                    {"E5", "UB", "R"},
                                                                    {"E6", "Z3", "R"}});
    const JumpCase cases[] = {{"u",
                               "\xE6"
                               "A7"},
                              {"V", "Z3"},
                              {"0", "A1"},
                              {"<End>U",
                               "\xE6"
                               "A7"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(h.Browse(2, c.keys));
        EXPECT_EQ(h.Highlighted(LookupKind::kCrossReference), c.highlighted) << c.keys;
    }
}

TEST(LookupBrowser, ZipJumpSearchesThePrefixText) {
    LookupHarness h;
    h.catalog.WriteRecords("zipindex.dat", std::vector<lookup::ZipIndexRecord>{
                                               {5, 1}, {42, 1}, {123, 2}, {300, 3}, {301, 3}});
    // The prefixes are compared as three-digit text, so 5 counts as "005" and is the first after
    // "0". No prefix starts with 2, so "2" goes on to "300"; "300" is also greater than the bare
    // "3". Nothing follows "9", which gives record 1.
    const JumpCase cases[] = {{"0", "005"}, {"1", "123"}, {"2", "300"}, {"3", "300"}, {"9", "005"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(h.Browse(3, c.keys));
        EXPECT_EQ(h.Highlighted(LookupKind::kZipCode), c.highlighted) << c.keys;
    }
}

TEST(LookupBrowser, SearchNoticeReachesTheTerminalWhileTheFileIsScanned) {
    LookupHarness h;
    WriteIndex(h.catalog, LookupKind::kZipCode, 900);  // prefixes 000-899
    h.backend.SetClockStepMs(1);                       // every record read takes time
    ASSERT_TRUE(h.Browse(3, "8"));
    EXPECT_EQ(h.Highlighted(LookupKind::kZipCode), "800");
    // The notice was presented during the scan, with the typed character in it, in
    // yellow on magenta; afterwards the screen is back.
    bool seen = false;
    // The notice is gone from the final screen, so the frames presented during the scan are
    // searched for it. The first one that has it is enough.
    for (const auto& frame : h.backend.Frames()) {
        for (int r = 1; r <= 25 && !seen; ++r) {
            // 0xAE and 0xAF are the angle quotes of code page 437. The literal is split before the
            // 8, which would otherwise join the hex escape.
            const std::size_t at = frame.RowText(r).find(
                "Typed key: \xAE"
                "8\xAF");
            if (at == std::string::npos) continue;
            seen = true;
            // The position found counts from 0 and the frame's columns from 1. In 0x5E, 5 is the
            // magenta background and E the yellow text.
            EXPECT_EQ(frame.AttrAt(static_cast<int>(at) + 1, r), 0x5E);
        }
    }
    EXPECT_TRUE(seen);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(h.Row(r).find("Typed key"), std::string::npos);
}

TEST(LookupBrowser, JumpWorksWithoutTheNoticePage) {
    LookupHarness h;
    // With the notice's page removed, the slow scan has no notice to show, yet the jump must still
    // arrive.
    h.program.HelpPages.Clear(lookup::kSearchNoticePage);
    WriteIndex(h.catalog, LookupKind::kZipCode, 900);
    h.backend.SetClockStepMs(1);
    ASSERT_TRUE(h.Browse(3, "5"));
    EXPECT_EQ(h.Highlighted(LookupKind::kZipCode), "500");
    // A short line 3 takes no character either, and the jump still works.
    h.program.HelpPages.Set(lookup::kSearchNoticePage, HelpPage("Searching", {"a", "b", "short"}));
    ASSERT_TRUE(h.Browse(3, "6"));
    EXPECT_EQ(h.Highlighted(LookupKind::kZipCode), "600");
    // The typed character must not have been written into the page's third line, which is too
    // short to hold it.
    EXPECT_EQ(h.program.HelpPages[lookup::kSearchNoticePage].Line(3), "short");
}

TEST(LookupBrowser, HelpOnF1AndBackToTheSameScreen) {
    LookupHarness h;
    WriteIndex(h.catalog, LookupKind::kPartNumber, 100);
    // F1 opens the help page and x closes it, leaving the browser where PgDn had taken it.
    ASSERT_TRUE(h.Browse(1, "<PgDn><F1>x"));
    // The last frame is the list put back, so the help stands in the one before it.
    const auto& help = h.backend.Frames()[h.backend.Frames().size() - 2];
    const auto at = help.RowText(14).find("Help 7");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(help.AttrAt(static_cast<int>(at) + 1, 14), 0x2F);
    // A second harness takes the same path without the help; its screen is what the first must
    // look like again, character by character and in its colours.
    LookupHarness g;
    WriteIndex(g.catalog, LookupKind::kPartNumber, 100);
    ASSERT_TRUE(g.Browse(1, "<PgDn>"));
    EXPECT_EQ(h.Screen().ReadBlock(), g.Screen().ReadBlock());
}

}  // namespace
}  // namespace kestravon::testing
