/*
 * Checks keyboard scripts, key codes and a console run against a headless backend. Scripts parse
 * into groups of key presses, and the same notation feeds the backend, whose keys the console then
 * hands out one code at a time. The console tests share one pattern: change the screen, let the
 * program wait or report progress, then count the frames the backend recorded. Time is the
 * backend's own clock, so spacing and delays are compared as exact numbers.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/headless_backend.h"

namespace kestravon::console {
namespace {

// One script covers each notation, and the group count shows that only braces join keys: Down and
// Esc share group 3, while every other key stands alone. Shifted function keys count on from 84,
// so Shift-F7 is 84 + 6 = 90. The micro sign becomes its code page 437 byte, 0xE6.
TEST(KeyScript, NamedKeysTextAndTypedAheadGroups) {
    const auto groups = ParseKeyScript("<F7>a<S-F7>{<Down><Esc>}µ<A-F10><lt><#200><#0-27>");
    ASSERT_EQ(groups.size(), 9u);
    EXPECT_EQ(groups[0], KeyGroup{ExtendedKey(65)});
    EXPECT_EQ(groups[1], KeyGroup{PlainKey('a')});
    EXPECT_EQ(groups[2], KeyGroup{ExtendedKey(90)});
    EXPECT_EQ(groups[3], (KeyGroup{ExtendedKey(80), PlainKey(27)}));
    EXPECT_EQ(groups[4], KeyGroup{PlainKey(0xE6)});
    EXPECT_EQ(groups[5], KeyGroup{ExtendedKey(113)});
    EXPECT_EQ(groups[6], KeyGroup{PlainKey('<')});
    EXPECT_EQ(groups[7], KeyGroup{PlainKey(200)});
    EXPECT_EQ(groups[8], KeyGroup{ExtendedKey(27)});
    EXPECT_THROW(ParseKeyScript("<Nope>"), KeyScriptError);
    // An extended key needs a scan code other than zero.
    EXPECT_THROW(ParseKeyScript("<#0-0>"), KeyScriptError);
    // A group left open at the end of the script is an error, not a group closed silently.
    EXPECT_THROW(ParseKeyScript("{<Up>"), KeyScriptError);
    EXPECT_THROW(ParseKeyScript("€"), KeyScriptError);  // not in code page 437
}

// F11 and F12 with a modifier have their own codes, named in a script as the parser reads
// them from a terminal.
TEST(KeyScript, ModifiedF11AndF12KeepTheirOwnCodes) {
    const auto groups = ParseKeyScript("<F11><F12><S-F11><S-F12><C-F11><C-F12><A-F11><A-F12>");
    ASSERT_EQ(groups.size(), 8u);
    // The script lists the keys in code order, so the index gives the code: F11 is 133 + 0,
    // Shift-F11 133 + 2 = 135, Alt-F12 133 + 7 = 140.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i], KeyGroup{ExtendedKey(static_cast<std::uint8_t>(133 + i))}) << i;
    }
    // Shift-F10 ends its run at 93 and Ctrl-F1 already has 94, so F11 and F12 cannot simply
    // continue the runs of ten.
    EXPECT_EQ(ParseKeyScript("<S-F10>")[0], KeyGroup{ExtendedKey(93)});
}

// The keys by name are DOS's codes: the key parser's tests name them, this table gives
// their numbers (Alt with a letter: the AltKey test).
TEST(DosKeys, NamedKeysAreTheDosCodes) {
    const std::pair<KeyPress, int> extended[] = {
        {FunctionKey(1), 59},
        {FunctionKey(10), 68},
        {FunctionKey(11), 133},
        {FunctionKey(12), 134},
        {FunctionKey(1, Modifier::kShift), 84},
        {FunctionKey(10, Modifier::kShift), 93},
        {FunctionKey(11, Modifier::kShift), 135},
        {FunctionKey(1, Modifier::kCtrl), 94},
        {FunctionKey(10, Modifier::kCtrl), 103},
        {FunctionKey(12, Modifier::kCtrl), 138},
        {FunctionKey(1, Modifier::kAlt), 104},
        {FunctionKey(10, Modifier::kAlt), 113},
        {FunctionKey(11, Modifier::kAlt), 139},
        {ExtendedKey(scan::kAltBackspace), 14},
        {ExtendedKey(scan::kShiftTab), 15},
        {ExtendedKey(scan::kAltLeftBracket), 26},
        {ExtendedKey(scan::kAltRightBracket), 27},
        {ExtendedKey(scan::kAltEnter), 28},
        {ExtendedKey(scan::kHome), 71},
        {ExtendedKey(scan::kUp), 72},
        {ExtendedKey(scan::kPgUp), 73},
        {ExtendedKey(scan::kLeft), 75},
        {ExtendedKey(scan::kRight), 77},
        {ExtendedKey(scan::kEnd), 79},
        {ExtendedKey(scan::kDown), 80},
        {ExtendedKey(scan::kPgDn), 81},
        {ExtendedKey(scan::kIns), 82},
        {ExtendedKey(scan::kDel), 83},
        {ExtendedKey(scan::kCtrlLeft), 115},
        {ExtendedKey(scan::kCtrlRight), 116},
        {ExtendedKey(scan::kCtrlHome), 119},
        {ExtendedKey(scan::kAltMinus), 130},
        {ExtendedKey(scan::kCtrlPgUp), 132},
        {ExtendedKey(scan::kAltUp), 152},
        {ExtendedKey(scan::kAltDel), 163},
    };
    for (const auto& [key, dosCode] : extended) {
        EXPECT_EQ(key, ExtendedKey(static_cast<std::uint8_t>(dosCode))) << dosCode;
    }
    EXPECT_EQ(code::kBackspace, 8);
    EXPECT_EQ(code::kTab, 9);
    EXPECT_EQ(code::kEnter, 13);
    EXPECT_EQ(code::kEsc, 27);
}

// Every step writes a different letter, so there is always a change to show and only the clock can
// hold a frame back.
TEST(ConsolePacing, LongWorkPresentsAtMostOneFrameEveryThirtyMilliseconds) {
    HeadlessBackend backend;
    Console console(backend, CatalogDir("."));
    backend.SetClockStepMs(10);  // each look at the clock stands for 10 ms of work
    for (int step = 0; step < 12; ++step) {
        console.Screen().GotoXy(1, 1);
        console.Screen().Write(std::string(1, static_cast<char>('a' + step)));
        console.PresentIfDue();
    }
    ASSERT_FALSE(backend.Frames().empty());
    for (std::size_t i = 1; i < backend.Frames().size(); ++i) {
        EXPECT_GE(backend.Frames()[i].timeMs - backend.Frames()[i - 1].timeMs, 30);
    }
    // The spacing check alone would also pass if one frame were sent and then no more.
    EXPECT_GE(backend.Frames().size(), 3u);
    // Nothing changed: a due frame is not sent again.
    const auto sent = backend.Frames().size();
    // This relies on the twelfth letter having been presented already; otherwise one of these
    // calls could send it and raise the count. Changing the number of steps or the clock step can
    // upset that.
    for (int step = 0; step < 5; ++step) console.PresentIfDue();
    EXPECT_EQ(backend.Frames().size(), sent);
}

TEST(ConsoleKeyboard, ExtendedKeysAreTwoCodesAndGroupsArePendingTogether) {
    HeadlessBackend backend("<Up>{ab}c");
    Console console(backend, CatalogDir("."));
    EXPECT_FALSE(console.KeyPressed());  // nothing arrives until the program waits
    EXPECT_EQ(console.ReadKey(), 0);
    EXPECT_TRUE(console.KeyPressed());  // the scan code is still pending
    EXPECT_EQ(console.ReadKey(), 72);
    EXPECT_EQ(console.ReadKey(), 'a');
    EXPECT_TRUE(console.KeyPressed());
    EXPECT_EQ(console.ReadKey(), 'b');
    EXPECT_FALSE(console.KeyPressed());
    // Waiting makes the next group arrive but leaves it unread, so the key is still there for
    // ReadKey.
    console.WaitForKey();
    EXPECT_TRUE(console.KeyPressed());
    EXPECT_EQ(console.ReadKey(), 'c');
    // Running out of script ends the program by exception instead of blocking; catching it by hand
    // lets the test look at outOfKeys.
    try {
        console.ReadKey();
        FAIL() << "the script had no more keys";
    } catch (const ProgramExit& exit) {
        EXPECT_TRUE(exit.outOfKeys);
    }
}

TEST(ConsoleOutput, FramesArePresentedOnlyWhenTheProgramWaitsAndSomethingChanged) {
    HeadlessBackend backend("xy");
    Console console(backend, CatalogDir("."));
    console.Screen().Write("hello");
    console.Screen().Write("!");
    EXPECT_TRUE(backend.Frames().empty());
    // Both writes go out in the single frame presented before this wait.
    console.ReadKey();
    ASSERT_EQ(backend.Frames().size(), 1u);
    EXPECT_EQ(backend.LastFrame().RowText(1).substr(0, 6), "hello!");
    console.ReadKey();  // nothing changed: no new frame
    EXPECT_EQ(backend.Frames().size(), 1u);
    console.Screen().Write("?");
    // A delay counts as a wait too, so the pending change is presented. The clock then reads
    // exactly 40 because the earlier key reads took no time on it.
    console.Delay(40);
    ASSERT_EQ(backend.Frames().size(), 2u);
    EXPECT_EQ(backend.NowMs(), 40);
    EXPECT_EQ(backend.Delays(), std::vector<int>{40});
}

TEST(ConsoleDisplay, CursorShapesAndTextModeReset) {
    HeadlessBackend colour;
    Console console(colour, CatalogDir("."));
    EXPECT_EQ(console.StartupVideoMode(), VideoMode::kColourText);
    console.SetCursorShape(0x26, 7);
    EXPECT_FALSE(console.CursorVisible());
    console.SetCursorShape(6, 7);
    EXPECT_TRUE(console.CursorVisible());
    console.Screen().SetWindow(1, 1, 80, 24);
    console.Screen().Write("x");
    console.SetCursorShape(0x26, 7);
    // The cursor is hidden, the window shortened and a letter written beforehand, so that each of
    // the three resets has something to undo.
    console.SetTextMode(VideoMode::kColourText);
    EXPECT_TRUE(console.CursorVisible());
    EXPECT_EQ(console.Screen().TextWindow(), Window{});
    EXPECT_EQ(console.Screen().CellAt(1, 1).ch, ' ');

    HeadlessBackend mono("", true);
    Console monoConsole(mono, CatalogDir("."));
    EXPECT_EQ(monoConsole.StartupVideoMode(), VideoMode::kMonoText);
    monoConsole.SetCursorShape(14, 14);  // below the 14-line cell
    EXPECT_FALSE(monoConsole.CursorVisible());
    monoConsole.SetCursorShape(11, 13);
    EXPECT_TRUE(monoConsole.CursorVisible());
}

}  // namespace
}  // namespace kestravon::console
