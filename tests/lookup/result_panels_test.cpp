/*
 * Checks the result panels of the look-ups: part details, cross reference and sales office. The
 * first tests call the page builders directly and compare title and lines, with DetailsLine
 * spelling out the expected two-column rows. The fixture tests write the same sample series and
 * family as catalog files, run the browser on a key script and read the panel from a recorded
 * frame, because the final screen shows the list again. They also cover index records that point
 * at missing series, families, lines or files, which must give a message in the panel.
 */
#include "lookup/result_panels.h"

#include <gtest/gtest.h>

#include "lookup/describe_code.h"
#include "tests/lookup/lookup_harness.h"

namespace kestravon::testing {
namespace {

using lookup::LookupKind;
using selection::PartRecord;
using selection::Real6;
using selection::SeriesHeader;

// A 50-character details line: construction text, the bar at column 20, and the pieces
// placed at their columns.
std::string DetailsLine(std::string_view construction,
                        const std::vector<std::pair<int, std::string>>& pieces = {}) {
    std::string line(50, ' ');
    line.replace(0, construction.size(), construction);
    for (const auto& [column, text] : pieces) {
        const auto at = static_cast<std::size_t>(column - 1);
        // Clips a piece at column 50, as the page does: one placed at column 33 has room for 18
        // characters.
        const std::size_t n = std::min(text.size(), 50 - at);
        line.replace(at, n, text.substr(0, n));
    }
    // Written last, so the bar wins over a text that reaches column 20.
    line[19] = '\xB3';
    return line;
}

// The eight letters of the code choose the eight construction texts. Headings cover seven columns
// but decimals only five, because columns 6 and 7 take texts from the family instead of numbers.
SeriesHeader SampleSeries(std::string code = "CWLSSGBS") {
    SeriesHeader s;
    s.MechanicalCode = std::move(code);
    s.ColumnHeading1 = {"Power",     "Rotation",  "Temp Coef", "Resistance",
                        "Tolerance", "Pin Style", "Adjuster"};
    // \370 (octal, so that the C is not read as a hex digit): the degree sign.
    s.ColumnHeading2 = {"Watts", "Degrees", "ppm/\370C", "Ohms", "%", "", ""};
    s.ColumnDecimals = {2, 0, 0, 0, 0};
    return s;
}

// The family that goes with SampleSeries. Value counts columns from 1, the array from 0. The
// resistance, 13, shares its digits with no other sample value, so a test can search the page for
// it.
PartRecord SampleFamily() {
    PartRecord p;
    p.ModelNumber = "3299W-1-@";
    const char* values[] = {"0.5", "270", "100", "13", "10"};
    for (int c = 1; c <= 5; ++c) p.Value(c) = *Real6::ParseDecimal(values[c - 1]);
    p.ColumnText = {"Radial", "Top"};
    return p;
}

TEST(PartDetails, TwoColumnsSplitByTheBar) {
    const auto page =
        lookup::PartDetailsPage({"3299W-1-@-LF", 1, 1}, SampleSeries(), SampleFamily());
    // The @ in the part number is replaced by (RC) where it stands, and the suffix after it stays.
    EXPECT_EQ(page.Title, "3299W-1-(RC)-LF");
    // One heading line and eight construction lines. Construction position n is on line n + 1;
    // columns 1 to 3 are too, but with column 4 left out, columns 5 to 7 stand on the lines of
    // their own number.
    ASSERT_EQ(page.LineCount, 9);
    EXPECT_EQ(page.Line(1), DetailsLine(" Construction:", {{23, "Electrical:"}}));
    // Numbers are set right in five characters with the column's decimals, then a space and the
    // unit: 0.5 with two decimals becomes " 0.50 Watts".
    EXPECT_EQ(page.Line(2), DetailsLine("Commercial Grade", {{22, "Power"}, {33, " 0.50 Watts"}}));
    EXPECT_EQ(page.Line(3), DetailsLine("Wirewound", {{22, "Rotation"}, {33, "  270 Degrees"}}));
    EXPECT_EQ(page.Line(4), DetailsLine("Leaded", {{22, "Temp Coef"},
                                                   {33,
                                                    "  100 ppm/\xF8"
                                                    "C"}}));
    // Column 4, the resistance, is never shown; line 5 has column 5.
    EXPECT_EQ(page.Line(5), DetailsLine("Sealed", {{22, "Tolerance"}, {33, "   10 %"}}));
    // A text column is followed by a space and its unit heading, here empty. The trailing space
    // disappears in the padding of the row.
    EXPECT_EQ(page.Line(6), DetailsLine("Single Turn", {{22, "Pin Style"}, {33, "Radial "}}));
    EXPECT_EQ(page.Line(7),
              DetailsLine("Greater than \xAC\" Sq.", {{22, "Adjuster"}, {33, "Top "}}));
    EXPECT_EQ(page.Line(8), DetailsLine("Tube or Bulk Pack"));
    EXPECT_EQ(page.Line(9), DetailsLine("Side Adjust"));
    for (int i = 1; i <= 9; ++i) {
        EXPECT_EQ(page.Line(i).find("Resistance"), std::string::npos);
        EXPECT_EQ(page.Line(i).find("13"), std::string::npos);
    }
}

TEST(PartDetails, ValuesAtTheLimits) {
    auto series = SampleSeries();
    auto family = SampleFamily();
    series.ColumnHeading1[1] = "Power Rating";  // 12 characters: split by the value
    series.ColumnDecimals[2] = 11;
    // With eleven decimals this takes 5 + 1 + 11 = 17 characters, columns 33 to 49. Only the space
    // before the unit still fits, in column 50.
    family.Value(2) = *Real6::ParseDecimal("12345.678");
    series.ColumnHeading2[2] = "Degrees of turn";
    family.Value(3) = *Real6::ParseDecimal("-5");
    family.Value(5) = *Real6::ParseDecimal("123456");  // more than 5 characters
    series.ColumnHeading1[6] = "";
    series.ColumnHeading2[6] = "";
    family.ColumnText[1] = "";
    const auto page = lookup::PartDetailsPage({"NOAT", 1, 1}, series, family);
    // Without an @ to replace, (RC) goes in front of the number.
    EXPECT_EQ(page.Title, "(RC)NOAT");
    // The value is inserted at column 33, not written over the heading. The first 11 letters fill
    // columns 22 to 32, and the twelfth, g, moves behind the 11 characters of " 0.50 Watts".
    EXPECT_EQ(page.Line(2),
              DetailsLine("Commercial Grade", {{22, "Power Ratin"}, {33, " 0.50 Wattsg"}}));
    // Eleven decimals push the unit out; the line is still cut at 50.
    EXPECT_EQ(page.Line(3),
              DetailsLine("Wirewound", {{22, "Rotation"}, {33, "12345.67800000000 Degrees"}}));
    EXPECT_EQ(page.Line(4), DetailsLine("Leaded", {{22, "Temp Coef"},
                                                   {33,
                                                    "   -5 ppm/\xF8"
                                                    "C"}}));
    // Five characters is the least width, not a limit: six digits are shown in full and push the
    // unit one column right.
    EXPECT_EQ(page.Line(5), DetailsLine("Sealed", {{22, "Tolerance"}, {33, "123456 %"}}));
    EXPECT_EQ(page.Line(6), DetailsLine("Single Turn"));
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(page.Line(i).size(), 50u);
}

TEST(PartDetails, EveryLetterOfEveryPosition) {
    const struct {
        int position;
        char letter;
        const char* text;
    } letters[] = {
        {1, 'C', "Commercial Grade"},
        {1, 'M', "Military Grade"},
        {2, 'W', "Wirewound"},
        {2, 'C', "Cermet"},
        {2, 'X', "Carbon"},
        {3, 'L', "Leaded"},
        {3, 'S', "Surface Mount"},
        {4, 'S', "Sealed"},
        {4, 'O', "Open Frame"},
        {5, 'S', "Single Turn"},
        {5, 'M', "Multiturn"},
        {6, 'G', "Greater than \xAC\" Sq."},
        {6, 'L', "Less or = to \xAC\" Sq."},
        {7, 'B', "Tube or Bulk Pack"},
        {7, 'T', "Tape and Reel Pack"},
        {8, 'S', "Side Adjust"},
        {8, 'T', "Top Adjust"},
    };
    for (const auto& l : letters) {
        // Question marks fill the other positions, so a text found under the wrong position would
        // show up.
        std::string code = "????????";
        code[static_cast<std::size_t>(l.position - 1)] = l.letter;
        EXPECT_EQ(lookup::DescribeCode(code, l.position), l.text) << code;
        EXPECT_EQ(lookup::ConstructionTexts(code)[l.position], l.text);
        const auto page = lookup::PartDetailsPage({"X@", 1, 1}, SampleSeries(code), SampleFamily());
        // The left half is the 19 columns before the bar. A text longer than that would also make
        // the fill count here wrap round, so 19 is the limit for new texts.
        EXPECT_EQ(page.Line(l.position + 1).substr(0, 19),
                  std::string(l.text) + std::string(19 - std::string(l.text).size(), ' '));
    }
    EXPECT_EQ(std::string(lookup::DescribeCode("CCLSSGBS", 6)).size(), 19u);
    // Letters compare exactly; one outside its position's table is named.
    const auto texts = lookup::ConstructionTexts(std::string("cQ") + "\x01" + "SSGB");
    EXPECT_EQ(texts[1], "Unknown letter: c");
    EXPECT_EQ(texts[2], "Unknown letter: Q");
    // The third letter is the control character 1, which is reported without being printed.
    EXPECT_EQ(texts[3], "Unknown letter");
    EXPECT_EQ(texts[8], "No letter");  // the code is one letter short
    // Positions run from 1 to 8; those outside give an empty text.
    EXPECT_EQ(lookup::DescribeCode("CWLSSGBS", 0), "");
    EXPECT_EQ(lookup::DescribeCode("CWLSSGBS", 9), "");
}

TEST(CrossReferencePanel, EquivalentUnderTheBrowsersTitle) {
    // The record holds our number, the competitor's number and the competitor's name. The page
    // shows them in the opposite order, under a title that the caller passes in.
    const auto page = lookup::CrossReferencePage("INQUIRY from Industry Cross Reference",
                                                 {"K10P-101", "NW64P101", "Nordwell"});
    EXPECT_EQ(page.Title, "INQUIRY from Industry Cross Reference");
    ASSERT_EQ(page.LineCount, 7);
    const char* lines[] = {"Competitor:  Nordwell",
                           "Part Number: NW64P101",
                           "Equivalent Vorlan Part Number:",
                           "",
                           "              K10P-101",
                           "",
                           "\xAE Press any key to continue \xAF"};
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(page.Line(i), lines[i - 1]) << i;
}

TEST(SalesOfficePanel, HeadingAndContactLinesWithoutTheFirstField) {
    // The first field is dropped, the next is the heading and the rest are contact lines. There
    // are at least two contact lines: a single one gets an empty line before it, and with only two
    // fields the last is a contact line and the heading stays empty. Twelve lines just fit; of
    // fourteen, eleven are shown and the twelfth counts the other three.
    const struct {
        const char* line;
        const char* title;
        std::vector<std::string> lines;
    } cases[] = {
        {"label|Office|Street|Town", "Office", {"Street", "Town"}},
        {"label|Office|Street", "Office", {"", "Street"}},
        {"label|Office", "", {"", "Office"}},
        {"label|Office||", "Office", {"", ""}},
        {"k|H|1|2|3|4|5|6|7|8|9|10|11|12",
         "H",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
        // More contact lines than a panel holds: the panel says how many it leaves out.
        {"k|H|1|2|3|4|5|6|7|8|9|10|11|12|13|14",
         "H",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11",
          "(3 more lines of this office not shown)"}},
    };
    for (const auto& c : cases) {
        const auto page = lookup::SalesOfficePage(c.line);
        ASSERT_TRUE(page) << c.line;
        EXPECT_EQ(page->Title, c.title) << c.line;
        ASSERT_EQ(page->LineCount, c.lines.size()) << c.line;
        for (int i = 1; i <= page->LineCount; ++i) {
            EXPECT_EQ(page->Lines[i], c.lines[i - 1]);
        }
    }
    EXPECT_FALSE(lookup::SalesOfficePage("no separator"));
    // A help box holds 74 characters with its shadow: longer texts are cut there.
    const auto wide =
        lookup::SalesOfficePage("k|" + std::string(90, 'h') + "|" + std::string(90, 'c'));
    EXPECT_EQ(wide->Title.size(), 74u);
    EXPECT_EQ(wide->Line(2).size(), 74u);
}

// The panels over the running browser.
class PanelScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h_.catalog.WriteRecords("ts.hdr", std::vector<SeriesHeader>{SampleSeries()});
        h_.catalog.WriteRecords("CWLSSGBS.dat", std::vector<PartRecord>{SampleFamily()});
        // The two numbers are the series and the part family, counted from 1. Only series 1 and
        // family 1 exist, so the last three records each fail on a different reference.
        h_.catalog.WriteRecords("self.ref",
                                std::vector<lookup::PartRefRecord>{{"3299W-1-@", 1, 1},
                                                                   {"BAD-SERIES", 7, 1},
                                                                   {"BAD-FAMILY", 1, 9},
                                                                   {"NO-SERIES", 0, 1}});
        h_.catalog.WriteRecords(
            "cross.ref", std::vector<lookup::CrossRefRecord>{{"K10P-101", "NW64P101", "Nordwell"}});
        h_.catalog.WriteRecords(
            "zipindex.dat",
            std::vector<lookup::ZipIndexRecord>{{5, 1}, {6, 2}, {7, 0}, {8, 9}, {9, 3}, {9, 1}});
        h_.catalog.WriteText("zipdata.dat",
                             "HQ|Vorlan Headquarters|Customer Service|2200 Kestrel Parkway\r\n"
                             "NE|Vorlan New England|Ellery Marsh\r\n"
                             "MW|Vorlan Midwest|Ida Renn|5 Lake Road|Brackton, IL 60601\r\n");
    }
    // The frame presented while the panel waited for its key.
    const console::Frame& PanelFrame() {
        const auto& frames = h_.backend.Frames();
        // The scripts that open a panel end in x, the key that closes it. The last frame is
        // therefore the list again and the panel is the one before. Without that closing key this
        // would pick the wrong frame.
        return frames[frames.size() - 2];
    }
    std::string PanelText() {
        std::string text;
        // The line break after each row keeps a search from matching across two rows.
        for (int r = 1; r <= 25; ++r) text += PanelFrame().RowText(r) + "\n";
        return text;
    }

    // The test framework builds a new fixture for each test, so files removed or rewritten in one
    // test are back in the next.
    LookupHarness h_;
};

TEST_F(PanelScreenTest, PartDetailsInLightCyanOnBlueAndBackToTheSameHighlight) {
    LookupHarness before;
    before.catalog.WriteRecords(
        "self.ref",
        std::vector<lookup::PartRefRecord>{
            {"3299W-1-@", 1, 1}, {"BAD-SERIES", 7, 1}, {"BAD-FAMILY", 1, 9}, {"NO-SERIES", 0, 1}});
    // The list with no key pressed is the picture the other browser must return to. No series file
    // is needed here, as no panel is opened.
    ASSERT_TRUE(before.Browse(1, ""));
    ASSERT_TRUE(h_.Browse(1, "<Enter>x"));
    // Nine lines of 50: the box is centred at column 13, row 9; its lines begin at
    // column 15.
    const auto& frame = PanelFrame();
    // Corner, 19 dashes, the title with a space on both sides (14), 19 dashes and corner make 54
    // characters. The offset 12 is column 13, as substr counts from 0.
    EXPECT_EQ(frame.RowText(9).substr(12, 54), "\xDA" + std::string(19, '\xC4') + " 3299W-1-(RC) " +
                                                   std::string(19, '\xC4') + "\xBF");
    EXPECT_EQ(frame.RowText(10).substr(14, 50),
              DetailsLine(" Construction:", {{23, "Electrical:"}}));
    EXPECT_EQ(frame.RowText(11).substr(14, 16), "Commercial Grade");
    EXPECT_EQ(frame.AttrAt(15, 11), 0x1B);
    EXPECT_EQ(frame.RowText(18).substr(14, 11), "Side Adjust");
    // The whole screen is compared, so neither the box nor its shadow may leave a trace, and the
    // highlight must be back on the same record.
    EXPECT_EQ(h_.Screen().ReadBlock(), before.Screen().ReadBlock());
    // The panel is shown through a help page of its own, which must be gone again once it closes.
    EXPECT_FALSE(h_.program.HelpPages.Has(lookup::kResultPanelPage));
}

TEST_F(PanelScreenTest, PanelsInTheMonochromeSetAndAHelpFilesPage25Kept) {
    LookupHarness mono(true);
    mono.catalog.WriteRecords(
        "cross.ref", std::vector<lookup::CrossRefRecord>{{"K10P-101", "NW64P101", "Nordwell"}});
    // This catalog already has a page 25, so here the page must come back as it was instead of
    // being removed.
    mono.program.HelpPages.Set(25, HelpPage("Own page", {"own"}));
    ASSERT_TRUE(mono.Browse(2, "<Enter>x"));
    const auto& frames = mono.backend.Frames();
    const auto& frame = frames[frames.size() - 2];
    std::string all;
    for (int r = 1; r <= 25; ++r) all += frame.RowText(r);
    // Seven lines: the box's top at row 10, line 5 on row 15.
    const auto at = frame.RowText(15).find("              K10P-101");
    ASSERT_NE(at, std::string::npos) << all;
    // The found position counts from 0 and starts at 14 spaces; 14 more, and 1 for columns counted
    // from 1, reach the K.
    EXPECT_EQ(frame.AttrAt(static_cast<int>(at) + 15, 15), 0x0F);
    EXPECT_NE(all.find(" INQUIRY from Industry Cross Reference "), std::string::npos);
    EXPECT_EQ(mono.program.HelpPages[25].Title, "Own page");
    // The list shows the competitor's number, while the panel gives our equivalent.
    EXPECT_EQ(mono.Highlighted(LookupKind::kCrossReference, kMonoCellHighlight), "NW64P101");
}

TEST_F(PanelScreenTest, SalesOfficesAndTheirFaults) {
    // Each run starts with the highlight on the first record, so the cases do not depend on one
    // another. From the last of six records, two steps up reach the fourth, prefix 8 with its
    // missing line.
    const struct {
        const char* keys;
        std::vector<std::string> shown;
    } cases[] = {
        {"<Enter>x", {" Vorlan Headquarters ", "Customer Service", "2200 Kestrel Parkway"}},
        {"<Down><Enter>x", {" Vorlan New England ", "Ellery Marsh"}},
        {"<Down><Down><Enter>x", {"No sales office is listed for ZIP code prefix 007."}},
        {"<End><Up><Up><Enter>x", {"zipindex.dat", "names zipdata.dat line 9, which is not there"}},
        // Two records of one prefix: both listed, each with its own office.
        {"<End><Up><Enter>x", {" Vorlan Midwest ", "Brackton, IL 60601"}},
        {"<End><Enter>x", {" Vorlan Headquarters "}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(h_.Browse(3, c.keys)) << c.keys;
        const std::string text = PanelText();
        for (const auto& s : c.shown)
            EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
        // The first field of an office line is only a label and must not reach the screen.
        EXPECT_EQ(text.find("HQ"), std::string::npos) << text;
    }
    // Cells count from 0, so 4 and 5 are the two records of prefix 9, shown with three digits.
    EXPECT_EQ(h_.CellText(LookupKind::kZipCode, 4), "009    ");
    EXPECT_EQ(h_.CellText(LookupKind::kZipCode, 5), "009    ");
    h_.catalog.Remove("zipdata.dat");
    ASSERT_TRUE(h_.Browse(3, "<Enter>x"));
    EXPECT_NE(PanelText().find("zipdata.dat: not found"), std::string::npos) << PanelText();
}

TEST_F(PanelScreenTest, PartReferencesThatPointNowhereAreNamed) {
    const struct {
        const char* keys;
        const char* shown;
    } cases[] = {
        {"<Down><Enter>x", "self.ref: record 2 names series 7, which ts.hdr does not hold"},
        {"<Down><Down><Enter>x",
         "self.ref: record 3 names part family 9, which CWLSSGBS.dat does not hold"},
        {"<End><Enter>x", "names series 0"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(h_.Browse(1, c.keys)) << c.keys;
        EXPECT_NE(PanelText().find(c.shown), std::string::npos) << PanelText();
    }
    // A series whose code is cut short names no data file to open.
    auto shortCode = SampleSeries();
    // The data file takes its name from this code, so a code of four letters must be reported
    // before a file is looked for.
    shortCode.MechanicalCode = "CWLS";
    h_.catalog.WriteRecords("ts.hdr", std::vector<SeriesHeader>{shortCode});
    ASSERT_TRUE(h_.Browse(1, "<Enter>x"));
    EXPECT_NE(PanelText().find("ts.hdr: record 1 holds no mechanical code of eight letters"),
              std::string::npos)
        << PanelText();
    // The good series has to be back first, or its fault would be reported before the missing data
    // file is reached.
    h_.catalog.WriteRecords("ts.hdr", std::vector<SeriesHeader>{SampleSeries()});
    h_.catalog.Remove("CWLSSGBS.dat");
    ASSERT_TRUE(h_.Browse(1, "<Enter>x"));
    EXPECT_NE(PanelText().find("CWLSSGBS.dat: not found"), std::string::npos) << PanelText();
    h_.catalog.Remove("ts.hdr");
    ASSERT_TRUE(h_.Browse(1, "<Enter>x"));
    // Both files are missing by now, and ts.hdr is the one named, because the series is read
    // before its family.
    EXPECT_NE(PanelText().find("ts.hdr: not found"), std::string::npos) << PanelText();
}

}  // namespace
}  // namespace kestravon::testing
