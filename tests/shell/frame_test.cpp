#include "shell/frame.h"

#include <gtest/gtest.h>

#include "tests/shell/shell_harness.h"

namespace kestravon::shell {
namespace {

using testing::ShellHarness;

// A single-line box at column 5, row 3, 6 columns and 3 rows inside: a text row, the
// separator, an empty row; its shadow down to row 8 and out to column 14.
TEST(Frame, ASingleBoxWithItsSeparatorTitleAndShadow) {
    ShellHarness h;
    const Frame box{
        .style = FrameStyle::kSingle, .left = 5, .top = 3, .width = 6, .height = 3, .shadow = true};
    box.DrawTop(h.program, 0x1E, "Ab");
    box.DrawRow(h.program, 1, 0x1E, 0x4F, "xy");
    box.DrawSeparator(h.program, 2, 0x1E);
    box.DrawRow(h.program, 3, 0x1E);
    box.DrawBottom(h.program, 0x1E);
    box.DrawShadowBelow(h.program);
    // The title " Ab " from column 5 + 6 / 2 - 2 / 2 = 7.
    EXPECT_EQ(h.Row(3).substr(4, 10), "\xDA\xC4 Ab \xC4\xBF  ");
    EXPECT_EQ(h.Row(4).substr(4, 10), "\xB3 xy   \xB3\xB1\xB1");
    EXPECT_EQ(h.Attr(7, 4), 0x4F);
    EXPECT_EQ(h.Attr(5, 4), 0x1E);
    EXPECT_EQ(h.Row(5).substr(4, 10), "\xC3" + std::string(6, '\xC4') + "\xB4\xB1\xB1");
    EXPECT_EQ(h.Row(6).substr(4, 10), "\xB3      \xB3\xB1\xB1");
    EXPECT_EQ(h.Row(7).substr(4, 10), "\xC0" + std::string(6, '\xC4') + "\xD9\xB1\xB1");
    EXPECT_EQ(h.Row(8).substr(4, 10), "  " + std::string(8, '\xB1'));
    EXPECT_EQ(h.Attr(13, 4), 0x08);
    EXPECT_EQ(h.Attr(7, 8), 0x08);
}

TEST(Frame, TheShadowBelowStopsAtItsLastRowAndAFrameWithoutShadowCastsNone) {
    ShellHarness h;
    Frame box{.left = 1, .top = 20, .width = 4, .height = 2, .shadow = true, .shadowLastRow = 23};
    box.DrawBottom(h.program, 0x07);  // bottom border on row 23: its shadow row would be 24
    box.DrawShadowBelow(h.program);
    EXPECT_EQ(h.Row(23).substr(0, 8), "\xC8\xC4\xC4\xC4\xC4\xBC\xB1\xB1");
    EXPECT_EQ(h.Row(24).substr(0, 8), std::string(8, ' '));
    box.shadow = false;
    box.top = 10;
    box.DrawRow(h.program, 1, 0x07);
    box.DrawBottom(h.program, 0x07);
    box.DrawShadowBelow(h.program);
    EXPECT_EQ(h.Row(11).substr(0, 8), "\xBA    \xBA  ");
    EXPECT_EQ(h.Row(13).substr(0, 8), "\xC8\xC4\xC4\xC4\xC4\xBC  ");
    EXPECT_EQ(h.Row(14).substr(0, 8), std::string(8, ' '));
}

}  // namespace
}  // namespace kestravon::shell
