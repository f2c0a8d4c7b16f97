#include "shell/panels.h"

#include <gtest/gtest.h>

#include "shell/screen_layout.h"
#include "shell/screen_writing.h"
#include "tests/shell/shell_harness.h"

namespace kestravon::shell {
namespace {

using testing::Panel;
using testing::ShellHarness;

// A boxed panel at column 10, row 5: items "Alpha", "Beta", "Able"; one information line
// longer than every item, so it sizes the box: W = 2 + 12 = 14.
PanelRecord SamplePanel() {
    return Panel("Menu", 10, 5, {{"Alpha", 0}, {"Beta", 0}, {"Able", 0}}, {"Info line 12"});
}

TEST(PanelWidth, TheLongestOfTitleItemsAndInformationLinesPlusTwo) {
    EXPECT_EQ(PanelWidth(SamplePanel()), 14);
    EXPECT_EQ(PanelWidth(Panel("A much longer title", 1, 1, {{"x", 0}})), 21);
    EXPECT_EQ(PanelWidth(Panel("T", 1, 1, {{"Longest item", 0}, {"y", 0}})), 14);
}

TEST(DrawPanel, BoxGeometryShadowAndAttributesInColour) {
    ShellHarness h;
    h.program.Menus.Set(2, SamplePanel());
    DrawPanel(h.program, 2, 2);
    // Top border with the centred title: column 10 + 7 - 2 = 15 holds the leading space.
    EXPECT_EQ(h.Row(5).substr(9, 16), "\xC9\xCD\xCD\xCD\xCD Menu \xCD\xCD\xCD\xCD\xBB");
    EXPECT_EQ(h.Attr(10, 5), 0x1F);
    EXPECT_EQ(h.Ch(26, 5), ' ');  // no shadow on the top row
    // Items on rows 6-8, separator on row 9, the information line on row 10, bottom 11.
    EXPECT_EQ(h.Row(6).substr(9, 18), "\xBA Alpha        \xBA\xB1\xB1");
    EXPECT_EQ(h.Attr(12, 6), 0x1E);
    EXPECT_EQ(h.Attr(12, 7), 0x4F);  // item 2 selected
    EXPECT_EQ(h.Row(9).substr(9, 18), "\xCC" + std::string(14, '\xC4') + "\xB9\xB1\xB1");
    EXPECT_EQ(h.Row(10).substr(9, 16), "\xBA Info line 12 \xBA");
    EXPECT_EQ(h.Attr(12, 10), 0x1E);
    EXPECT_EQ(h.Row(11).substr(9, 18), "\xC8" + std::string(14, '\xC4') + "\xBC\xB1\xB1");
    // The right-hand shadow columns 26 and 27, and the bottom shadow from column 12 to 27.
    EXPECT_EQ(h.Attr(26, 6), 0x08);
    EXPECT_EQ(h.Attr(27, 11), 0x08);
    EXPECT_EQ(h.Row(12).substr(9, 19), "  " + std::string(16, '\xB1') + " ");
    EXPECT_EQ(h.Attr(12, 12), 0x08);
}

TEST(DrawPanel, SelectionZeroHighlightsNothingAndNoInformationLinesPutTheSeparatorLast) {
    ShellHarness h;
    h.program.Menus.Set(3, Panel("Menu", 1, 5, {{"One", 0}, {"Two", 0}}));
    DrawPanel(h.program, 3, 0);
    EXPECT_EQ(h.Attr(3, 6), 0x1E);
    EXPECT_EQ(h.Attr(3, 7), 0x1E);
    EXPECT_EQ(h.Ch(1, 8), 0xCC);  // separator directly above the bottom border
    EXPECT_EQ(h.Ch(1, 9), 0xC8);
}

TEST(DrawPanel, TitleLongerThanEverythingCoversTheTopEdge) {
    ShellHarness h;
    h.program.Menus.Set(2, Panel("Long title", 1, 5, {{"ab", 0}}));
    DrawPanel(h.program, 2, 1);
    EXPECT_EQ(h.Row(5).substr(0, 14), "\xC9 Long title \xBB");
}

TEST(DrawPanel, AShadowEndingInTheLastCellOfTheMenuWindowScrollsNothing) {
    ShellHarness h;
    auto& screen = h.console.Screen();
    screen.SetWindow(1, 1, console::kColumns, kWorkingAreaLastRow);
    WriteAt(h.program, 1, 1, 0x0F, "first row");
    // Width 2 + 6 = 8 at column 69: the shadow reaches column 69 + 8 + 3 = 80; one item
    // and one information line at row 19 bring it to row 19 + 2 + 3 = 24.
    const PanelRecord corner = Panel("Corner", 69, 19, {{"Item", 0}}, {"Info"});
    ASSERT_EQ(PanelBoxOf(corner).right, 80);
    ASSERT_EQ(PanelBoxOf(corner).bottom, 24);
    h.program.Menus.Set(2, corner);
    DrawPanel(h.program, 2, 1);
    EXPECT_EQ(h.Row(1).substr(0, 9), "first row");
    EXPECT_EQ(h.Ch(69, 19), 0xC9);  // the top-left corner where the record puts it
    EXPECT_EQ(h.Ch(69, 23), 0xC8);
    EXPECT_EQ(h.Ch(80, 24), 0xB1);  // the last shadow cell
    EXPECT_EQ(screen.TextWindow(), (console::Window{1, 1, console::kColumns, kWorkingAreaLastRow}));
}

TEST(DrawPanelItems, FillsTheInnerWidthAndHighlightsEveryHotkeyLetter) {
    ShellHarness h;
    h.program.Menus.Set(2, SamplePanel());
    DrawPanelItems(h.program, 2, 3);
    EXPECT_EQ(h.Row(6).substr(10, 14), " Alpha        ");
    for (int column = 11; column <= 24; ++column) {
        EXPECT_EQ(h.Attr(column, 6), column == 12 ? 0x4F : 0x1E) << column;
    }
    EXPECT_EQ(h.Attr(12, 8), 0x4F);  // "Able" selected: one bar of the highlight
    EXPECT_EQ(h.Attr(20, 8), 0x4F);
    EXPECT_EQ(h.Attr(12, 7), 0x4F);  // "Beta": its letter highlighted
    EXPECT_EQ(h.Attr(13, 7), 0x1E);
}

TEST(DrawPanel, MonochromeOverridesStayInTheRecordAndGiveTheSameResultAgain) {
    ShellHarness h(false, true);
    h.program.Menus.Set(2, SamplePanel());
    DrawPanel(h.program, 2, 1);
    const auto first = h.console.Screen().ReadBlock();
    EXPECT_EQ(h.Attr(10, 5), 0x70);
    EXPECT_EQ(h.Attr(12, 6), 0x0F);  // selected
    EXPECT_EQ(h.Attr(12, 7), 0x70);
    EXPECT_EQ(h.program.Menus[2].FrameColor, 0x70);
    EXPECT_EQ(h.program.Menus[2].ItemColor, 0x70);
    EXPECT_EQ(h.program.Menus[2].HighlightColor, 0x0F);
    DrawPanel(h.program, 2, 1);
    EXPECT_EQ(h.console.Screen().ReadBlock(), first);
}

TEST(DrawMenuBar, SlotsOfTheWidthWithABoxAroundTheSelectedItem) {
    for (bool mono : {false, true}) {
        ShellHarness h(false, mono);
        // W = 2 + 8 ("Pictures") = 10: slots at columns 1, 11, 21.
        h.program.Menus.Set(1, Panel("Top", 1, 1, {{"Parts", 0}, {"Pictures", 0}, {"Exit", 0}}));
        h.console.Screen().GotoXy(1, 2);
        h.console.Screen().Write(std::string(80, '#'));
        DrawPanelItems(h.program, 1, 2);
        const std::uint8_t frame = mono ? 0x70 : 0x1F;
        const std::uint8_t items = mono ? 0x07 : 0x1E;
        const std::uint8_t high = mono ? 0x70 : 0x4F;
        EXPECT_EQ(h.Row(2).substr(0, 22),
                  std::string(10, ' ') + "\xDA" + std::string(8, '\xC4') + "\xBF  ");
        EXPECT_EQ(h.Attr(1, 2), 0x0F);  // rows 2 and 4 cleared in 0x0F
        EXPECT_EQ(h.Row(3).substr(0, 30), " Parts    \xB3Pictures\xB3 Exit     ");
        EXPECT_EQ(h.Row(4).substr(10, 10), "\xC0" + std::string(8, '\xC4') + "\xD9");
        EXPECT_EQ(h.Attr(11, 3), frame);
        EXPECT_EQ(h.Attr(12, 3), high);
        EXPECT_EQ(h.Attr(19, 3), high);
        EXPECT_EQ(h.Attr(2, 3), high);  // hotkey letter of "Parts"
        EXPECT_EQ(h.Attr(3, 3), items);
        EXPECT_EQ(h.Attr(22, 3), high);
    }
}

}  // namespace
}  // namespace kestravon::shell
