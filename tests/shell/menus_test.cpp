#include "shell/menus.h"

#include <gtest/gtest.h>

#include "shell/help.h"
#include "tests/shell/shell_harness.h"
#include "tests/support/table_case.h"

namespace kestravon::shell {
namespace {

using testing::Panel;
using testing::ShellHarness;

// Menu 1 is the bar; menu 2 a box with the hotkey example; menu 3 nests below it;
// menu 4 a chooser.
void WriteMenus(ShellHarness& h) {
    h.catalog.WriteMenus({
        Panel("Main", 1, 1, {{"Catalog", 2}, {"Info", 126 + 1}, {"Quit", 255}}),
        Panel("Catalog", 5, 6, {{"Parts", 0}, {"Pictures", 0}, {"Exit", 254}, {"Deeper", 3}},
              {"Choose an item"}, 2),
        Panel("Deeper", 20, 9, {{"Quit now", 255}, {"Back", 254}, {"Choice 3", 153}}),
        Panel("Chooser", 30, 8, {{"One", 151}, {"Two", 152}, {"Three", 153}}),
    });
    h.catalog.WriteText("ts.scr",
                        "First.Doc\r\nA.very.long.name.doc\r\n\r\nLast.doc\x1Atrailing\r\n");
    h.catalog.WriteHelp(testing::NumberedHelpPages(13));
    LoadMenus(h.program);
    LoadHelpPages(h.program);
}

// Runs menu m with a script until the menu returns or the script runs dry; the program
// must not end.
void RunMenu(ShellHarness& h, int m, std::string_view keys) {
    h.backend.Type(keys);
    try {
        RunMenu(h.program, m);
    } catch (const console::ProgramExit& exit) {
        ASSERT_TRUE(exit.outOfKeys) << "the menu ended the program";
    }
}

int HighlightedItem(ShellHarness& h, int m) {
    const auto& p = h.program.Menus[m];
    for (int i = 1; i <= p.ItemCount; ++i) {
        if (h.Attr(p.Left + 3, p.Top + i) == p.HighlightColor) return i;
    }
    return 0;
}

TEST(LoadMenus, DocumentNameLinesAreCutToTwelveCharacters) {
    ShellHarness h;
    WriteMenus(h);
    EXPECT_EQ(DocumentName(h.program, 1), "First.Doc");
    EXPECT_EQ(DocumentName(h.program, 2), "A.very.long.");
    EXPECT_EQ(DocumentName(h.program, 3), "");
    EXPECT_EQ(DocumentName(h.program, 4), "Last.doc");
    EXPECT_FALSE(h.program.DocumentNames.Has(5));  // 0x1A ended the text
    EXPECT_TRUE(h.program.Menus.Has(4));
    EXPECT_FALSE(h.program.Menus.Has(5));
}

TEST(RunMenu, HotkeysMoveToTheNextItemWithThatFirstCharacter) {
    const testing::Case<const char*, int> cases[] = {
        {"P", 2}, {"PP", 1}, {"E", 3}, {"p", 2}, {"pp", 1}, {"PE", 3}, {"X", 1}, {"D", 4},
    };
    for (const auto& c : cases) {
        ShellHarness h;
        WriteMenus(h);
        RunMenu(h, 2, c.input);
        EXPECT_EQ(HighlightedItem(h, 2), c.expected) << c.input;
    }
}

TEST(RunMenu, CursorKeysWrapAndPagingKeysGoToTheEnds) {
    const testing::Case<const char*, int> cases[] = {
        {"<Up>", 4},           {"<Left>", 4},      {"<End><Down>", 1}, {"<End><Right>", 1},
        {"<PgDn>", 4},         {"<End><PgUp>", 1}, {"<End><Home>", 1}, {"<Down><Down>", 3},
        {"<Down><Up><Up>", 4}, {"<F5>", 1},
    };
    for (const auto& c : cases) {
        ShellHarness h;
        WriteMenus(h);
        RunMenu(h, 2, c.input);
        EXPECT_EQ(HighlightedItem(h, 2), c.expected) << c.input;
    }
}

TEST(RunMenu, EscInASubmenuRestoresTheScreenExactlyAndTheParentKeepsItsSelection) {
    ShellHarness h;
    WriteMenus(h);
    h.console.Screen().GotoXy(1, 20);
    h.console.Screen().Write("background text");
    const auto before = h.console.Screen().ReadBlock();
    // An extended key whose second code is 27 closes a menu like Esc.
    h.backend.Type("<Down><Down><Down><Enter><#0-27><#0-27>");
    RunMenu(h.program, 2);
    EXPECT_EQ(h.console.Screen().ReadBlock(), before);
    h.backend.Type("<Down><Down><Down><Enter><Esc><Esc>");  // into "Deeper", out, out
    RunMenu(h.program, 2);
    EXPECT_EQ(h.console.Screen().ReadBlock(), before);
    EXPECT_EQ(h.program.MenuJump, 0);
    // While the last Esc was awaited, "Deeper" was gone and its parent item still chosen.
    const auto& waiting = h.backend.LastFrame();
    EXPECT_EQ(waiting.AttrAt(8, 10), 0x4F);  // item 4 of the box at column 5, row 6
    EXPECT_EQ(waiting.CharAt(21, 9), ' ');
}

TEST(RunMenu, EscAndCloseCodesDoNothingInTheTopMenu) {
    ShellHarness h;
    WriteMenus(h);
    RunMenu(h, 1, "<Esc><Right>");
    // Still running and drawn: item 2 boxed on the bar (slot width 2 + 7 = 9).
    EXPECT_EQ(h.Ch(10, 2), 0xDA);
    EXPECT_EQ(h.Row(3).substr(10, 4), "Info");
}

TEST(RunMenu, ChooserReportsTheCodeAndAnOrdinarySubmenuActsAsEsc) {
    ShellHarness h;
    WriteMenus(h);
    h.backend.Type("<Down><Down><Enter>");
    RunMenu(h.program, 4);
    EXPECT_EQ(h.program.MenuJump, 3);
    h.backend.Type("T<Enter>");
    RunMenu(h.program, 4);
    EXPECT_EQ(h.program.MenuJump, 2);
    h.backend.Type("<Esc>");
    RunMenu(h.program, 4);
    EXPECT_EQ(h.program.MenuJump, 0);

    // The same kind of code one level below the top menu: the submenu closes like Esc,
    // and the parent goes on with its own selection.
    RunMenu(h, 2, "<Down><Down><Down><Enter>C<Enter>");
    EXPECT_EQ(h.program.MenuJump, 3);  // left as it was: the parent does not act on it
    EXPECT_EQ(HighlightedItem(h, 2), 4);
    EXPECT_EQ(h.Ch(21, 9), ' ');  // "Deeper" is gone from the screen
}

TEST(RunMenu, F1ShowsTheMenusHelpPageAndTheNextKeyOnlyClosesIt) {
    ShellHarness h;
    WriteMenus(h);
    h.backend.Type("<F1>");
    RunMenu(h, 2, "");
    // The help page is on screen while the help waits for its key.
    const auto& frames = h.backend.Frames();
    ASSERT_FALSE(frames.empty());
    bool helpShown = false;
    for (const auto& frame : frames) {
        const auto at = frame.RowText(13).find("Page 2");
        if (at != std::string::npos) {
            helpShown = true;
            EXPECT_EQ(frame.AttrAt(static_cast<int>(at) + 1, 13), 0x2F);
        }
    }
    EXPECT_TRUE(helpShown);

    ShellHarness typed;
    WriteMenus(typed);
    // The first key closes the help, the keys typed with it are discarded, Down then
    // moves the selection.
    RunMenu(typed, 2, "<F1>{x<Down><Down>}<Down>");
    EXPECT_EQ(HighlightedItem(typed, 2), 2);
    EXPECT_EQ(typed.Row(13).find("Page 2"), std::string::npos);
}

TEST(RunMenu, QuittingFromANestedSubmenuEndsAtOnceWithoutUnwinding) {
    ShellHarness h;
    WriteMenus(h);
    h.backend.Type("<Enter>D<Enter><Enter>x");  // Catalog, Deeper, Quit now; x at farewell
    const auto exit = h.ExpectExit([&] { RunMenu(h.program, 1); });
    EXPECT_FALSE(exit.outOfKeys);
    EXPECT_EQ(exit.code, 0);
    // Three menus still held their screens when the program ended.
    EXPECT_TRUE(h.program.slots.Full(1));
    EXPECT_TRUE(h.program.slots.Full(2));
    EXPECT_TRUE(h.program.slots.Full(3));
}

TEST(RunMenu, MenusGoNoDeeperThanTheScreenSlots) {
    ShellHarness h;
    // A menu that opens itself: each level holds a slot.
    h.catalog.WriteMenus({Panel("Main", 1, 1, {{"Go", 2}}), Panel("Again", 5, 6, {{"Again", 2}})});
    h.catalog.WriteText("ts.scr", "");
    LoadMenus(h.program);
    // Menu 1 holds slot 1 and 24 levels of boxes hold the rest; further Enters open
    // nothing, so 24 Escs lead back to the top menu.
    std::string keys;
    for (int i = 0; i < 31; ++i) keys += "<Enter>";
    for (int i = 0; i < 24; ++i) keys += "<Esc>";
    RunMenu(h, 1, keys);
    EXPECT_TRUE(h.program.slots.Full(1));
    EXPECT_FALSE(h.program.slots.Full(2));
    EXPECT_EQ(h.Ch(5, 6), ' ');  // no box left on the screen
}

TEST(RunMenu, SubsystemItemsReachTheActionsInASavedScreen) {
    ShellHarness h;
    h.catalog.WriteMenus({Panel(
        "Main", 1, 1, {{"Part", 76}, {"Cross", 77}, {"Zip", 78}, {"Mail", 200}, {"Select", 202}})});
    h.catalog.WriteText("ts.scr", "");
    LoadMenus(h.program);
    RunMenu(h, 1, "<Enter><Right><Enter><Right><Enter><Right><Enter><Right><Enter>");
    EXPECT_EQ(h.actions.calls,
              (std::vector<std::string>{"lookup 1", "lookup 2", "lookup 3", "form", "inquiry"}));
    EXPECT_FALSE(h.program.slots.Full(2));  // every saved screen was put back
}

}  // namespace
}  // namespace kestravon::shell
