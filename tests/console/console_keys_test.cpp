#include <gtest/gtest.h>

#include "console/console.h"
#include "console/headless_backend.h"

namespace kestravon::console {
namespace {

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
    EXPECT_THROW(ParseKeyScript("<#0-0>"), KeyScriptError);
    EXPECT_THROW(ParseKeyScript("{<Up>"), KeyScriptError);
    EXPECT_THROW(ParseKeyScript("€"), KeyScriptError);  // not in code page 437
}

// F11 and F12 with a modifier have their own codes, named in a script as the parser reads
// them from a terminal.
TEST(KeyScript, ModifiedF11AndF12KeepTheirOwnCodes) {
    const auto groups = ParseKeyScript("<F11><F12><S-F11><S-F12><C-F11><C-F12><A-F11><A-F12>");
    ASSERT_EQ(groups.size(), 8u);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i], KeyGroup{ExtendedKey(static_cast<std::uint8_t>(133 + i))}) << i;
    }
    EXPECT_EQ(ParseKeyScript("<S-F10>")[0], KeyGroup{ExtendedKey(93)});
}

TEST(ConsolePacing, LongWorkPresentsAtMostOneFrameEveryThirtyMilliseconds) {
    HeadlessBackend backend;
    Console console(backend, CatalogDir("."));
    backend.setClockStepMs(10);  // each look at the clock stands for 10 ms of work
    for (int step = 0; step < 12; ++step) {
        console.screen().gotoXY(1, 1);
        console.screen().write(std::string(1, static_cast<char>('a' + step)));
        console.presentIfDue();
    }
    ASSERT_FALSE(backend.frames().empty());
    for (std::size_t i = 1; i < backend.frames().size(); ++i) {
        EXPECT_GE(backend.frames()[i].timeMs - backend.frames()[i - 1].timeMs, 30);
    }
    EXPECT_GE(backend.frames().size(), 3u);
    // Nothing changed: a due frame is not sent again.
    const auto sent = backend.frames().size();
    for (int step = 0; step < 5; ++step) console.presentIfDue();
    EXPECT_EQ(backend.frames().size(), sent);
}

TEST(ConsoleKeyboard, ExtendedKeysAreTwoCodesAndGroupsArePendingTogether) {
    HeadlessBackend backend("<Up>{ab}c");
    Console console(backend, CatalogDir("."));
    EXPECT_FALSE(console.keyPressed());  // nothing arrives until the program waits
    EXPECT_EQ(console.readKey(), 0);
    EXPECT_TRUE(console.keyPressed());  // the scan code is still pending
    EXPECT_EQ(console.readKey(), 72);
    EXPECT_EQ(console.readKey(), 'a');
    EXPECT_TRUE(console.keyPressed());
    EXPECT_EQ(console.readKey(), 'b');
    EXPECT_FALSE(console.keyPressed());
    console.waitForKey();
    EXPECT_TRUE(console.keyPressed());
    EXPECT_EQ(console.readKey(), 'c');
    try {
        console.readKey();
        FAIL() << "the script had no more keys";
    } catch (const ProgramExit& exit) {
        EXPECT_TRUE(exit.outOfKeys);
    }
}

TEST(ConsoleOutput, FramesArePresentedOnlyWhenTheProgramWaitsAndSomethingChanged) {
    HeadlessBackend backend("xy");
    Console console(backend, CatalogDir("."));
    console.screen().write("hello");
    console.screen().write("!");
    EXPECT_TRUE(backend.frames().empty());
    console.readKey();
    ASSERT_EQ(backend.frames().size(), 1u);
    EXPECT_EQ(backend.lastFrame().rowText(1).substr(0, 6), "hello!");
    console.readKey();  // nothing changed: no new frame
    EXPECT_EQ(backend.frames().size(), 1u);
    console.screen().write("?");
    console.delay(40);
    ASSERT_EQ(backend.frames().size(), 2u);
    EXPECT_EQ(backend.nowMs(), 40);
    EXPECT_EQ(backend.delays(), std::vector<int>{40});
}

TEST(ConsoleDisplay, CursorShapesAndTextModeReset) {
    HeadlessBackend colour;
    Console console(colour, CatalogDir("."));
    EXPECT_EQ(console.startupVideoMode(), VideoMode::kColourText);
    console.setCursorShape(0x26, 7);
    EXPECT_FALSE(console.cursorVisible());
    console.setCursorShape(6, 7);
    EXPECT_TRUE(console.cursorVisible());
    console.screen().setWindow(1, 1, 80, 24);
    console.screen().write("x");
    console.setCursorShape(0x26, 7);
    console.setTextMode(VideoMode::kColourText);
    EXPECT_TRUE(console.cursorVisible());
    EXPECT_EQ(console.screen().textWindow(), Window{});
    EXPECT_EQ(console.screen().cellAt(1, 1).ch, ' ');

    HeadlessBackend mono("", true);
    Console monoConsole(mono, CatalogDir("."));
    EXPECT_EQ(monoConsole.startupVideoMode(), VideoMode::kMonoText);
    monoConsole.setCursorShape(14, 14);  // below the 14-line cell
    EXPECT_FALSE(monoConsole.cursorVisible());
    monoConsole.setCursorShape(11, 13);
    EXPECT_TRUE(monoConsole.cursorVisible());
}

}  // namespace
}  // namespace kestravon::console
