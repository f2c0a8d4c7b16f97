/*
 * Checks where ShowHelp places a help box and its shadow, which attributes it uses, and how
 * LoadHelpPages fills the pages it draws from. The drawing tests put a page straight into
 * HelpPages, set the screen attribute and then call ShowHelp, which takes its colour from that
 * attribute unless the set is monochrome. The box is centred from the page's width and line count,
 * with halves rounded down. The loading test goes through a real file instead.
 */
#include "shell/help.h"

#include <gtest/gtest.h>

#include "tests/shell/shell_harness.h"

namespace kestravon::shell {
namespace {

using testing::HelpPage;
using testing::ShellHarness;

TEST(ShowHelp, AFullTwelveLinePageOfWidth74FillsColumns1To80AndRows7To21) {
    ShellHarness h;
    std::vector<std::string> lines(12, "line");
    // The sixth line sets the width. It is drawn on row 7 + 6 = 13, and the border, space, 74
    // characters, space and border take 78 columns, leaving two for the shadow.
    lines[5] = std::string(74, 'w');
    h.program.HelpPages.Set(3, HelpPage("Full", lines));
    h.console.Screen().SetAttribute(0x2F);
    ShowHelp(h.program, 3);
    // X = 38 - 37 = 1, Y = 13 - 6 = 7; box to column 78, shadow to 80, rows 7-21.
    EXPECT_EQ(h.Ch(1, 7), 0xDA);
    EXPECT_EQ(h.Ch(78, 7), 0xBF);
    EXPECT_EQ(h.Row(7).substr(36, 6), " Full ");  // at 1 + 1 + 37 - 2 = 37
    EXPECT_EQ(h.Ch(1, 20), 0xC0);
    EXPECT_EQ(h.Ch(78, 20), 0xD9);
    EXPECT_EQ(h.Row(13).substr(0, 80), "\xB3 " + std::string(74, 'w') + " \xB3\xB1\xB1");
    EXPECT_EQ(h.Row(8).substr(0, 6), "\xB3 line");
    EXPECT_EQ(h.Attr(40, 13), 0x2F);
    EXPECT_EQ(h.Attr(79, 8), 0x08);
    EXPECT_EQ(h.Attr(80, 20), 0x08);
    // The bottom shadow starts two columns in from the box and runs from column 3 to 80, 78 cells.
    EXPECT_EQ(h.Row(21), "  " + std::string(78, '\xB1'));
    EXPECT_EQ(h.Attr(3, 21), 0x08);
    EXPECT_EQ(h.Ch(1, 22), ' ');
    EXPECT_EQ(h.Ch(1, 6), ' ');
    EXPECT_EQ(h.console.Screen().Attribute(), 0x08);  // the caller's attribute is not kept
}

TEST(ShowHelp, AnEmptyPageIsATitleBoxWithItsShadowBelow) {
    ShellHarness h;
    h.program.HelpPages.Set(1, HelpPage("Title", {}));
    h.console.Screen().SetAttribute(0x1E);
    ShowHelp(h.program, 1);
    // W = 5: X = 36, Y = 13; the bottom border directly below the top.
    EXPECT_EQ(h.Row(13).substr(35, 9), "\xDA Title \xBF");
    // With no lines the title alone gives the width: 5 / 2 = 2, so X = 38 - 2 = 36. The shadow on
    // the right starts one row below the top border.
    EXPECT_EQ(h.Row(14).substr(35, 11), "\xC0" + std::string(7, '\xC4') + "\xD9\xB1\xB1");
    EXPECT_EQ(h.Row(15).substr(37, 9), std::string(9, '\xB1'));
    EXPECT_EQ(h.Attr(36, 13), 0x1E);
}

TEST(ShowHelp, TheMonochromeSetImposesWhiteOnBlack) {
    ShellHarness h(false, true);
    h.program.HelpPages.Set(2, HelpPage("Mono", {"text"}));
    h.console.Screen().SetAttribute(0x2F);
    ShowHelp(h.program, 2);
    // Column 37 on row 13 belongs to the top border, as a single line gives Y = 13 - 1 / 2 = 13.
    // The 0x2F set by the caller is overridden.
    EXPECT_EQ(h.Attr(37, 13), 0x0F);
    EXPECT_EQ(h.console.Screen().Attribute(), 0x08);
}

TEST(ShowHelp, APageThatIsNotLoadedDrawsNothing) {
    ShellHarness h;
    const auto before = h.console.Screen().ReadBlock();
    ShowHelp(h.program, 9);
    EXPECT_EQ(h.console.Screen().ReadBlock(), before);
}

// Two whole records are followed by 100 stray bytes, which must not become page 3.
TEST(LoadHelpPages, WholeRecordsOnlyAndAMissingFileEndsTheProgramNamingIt) {
    ShellHarness h;
    auto pages = testing::NumberedHelpPages(2);
    std::vector<std::uint8_t> bytes;
    for (const auto& page : pages) {
        const auto record = page.Serialise();
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    bytes.resize(bytes.size() + 100, 0xEE);  // a partial third record
    h.catalog.WriteBytes("TS.HLP", bytes);
    LoadHelpPages(h.program);
    EXPECT_TRUE(h.program.HelpPages.Has(2));
    EXPECT_FALSE(h.program.HelpPages.Has(3));
    EXPECT_EQ(h.program.HelpPages[2].Title, "Page 2");

    // This harness gets no help file. The message must name both the file and the catalog folder
    // searched.
    ShellHarness missing;
    const auto exit = missing.ExpectExit([&] { LoadHelpPages(missing.program); });
    EXPECT_EQ(exit.code, 1);
    EXPECT_NE(exit.message.find("ts.hlp"), std::string::npos);
    EXPECT_NE(exit.message.find(missing.catalog.Dir().string()), std::string::npos);
}

}  // namespace
}  // namespace kestravon::shell
