#include "console/terminal_probe.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "console/terminfo.h"
#include "tests/support/table_case.h"

namespace kestravon::console {
namespace {

TEST(ProbeReplies, AnswersAreReadAndEverythingElseKept) {
    struct Case {
        std::string bytes;
        bool complete, sixel, kitty;
        int cellWidth, cellHeight;
        std::string rest;
    };
    const std::vector<Case> cases{
        // xterm with sixel: no kitty answer, cell size, device attributes with 4.
        {"\x1b[6;17;9t\x1b[?63;1;2;4;6;9;15;22c", true, true, false, 9, 17, ""},
        // kitty: graphics OK, attributes without 4.
        {"\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c", true, false, true, 10, 20, ""},
        // A terminal that refuses the graphics query and knows nothing of cell sizes.
        {"\x1b_Gi=31;ENOTSUPPORTED:\x1b\\\x1b[?1;2c", true, false, false, 0, 0, ""},
        // Keys typed while the probe ran stay keys.
        {"a\x1b[A\x1b[?1;2cb", true, false, false, 0, 0, "a\x1b[Ab"},
        // No device attributes yet: the probe is not complete.
        {"\x1b[6;16;8t", false, false, false, 8, 16, ""},
        // An answer cut off stays for the key reader, which knows it is no key.
        {"\x1b[?62;4", false, false, false, 0, 0, "\x1b[?62;4"},
    };
    for (const auto& c : cases) {
        const ProbeReplies replies = ParseProbeReplies(c.bytes);
        EXPECT_EQ(replies.complete, c.complete) << c.bytes;
        EXPECT_EQ(replies.sixel, c.sixel) << c.bytes;
        EXPECT_EQ(replies.kitty, c.kitty) << c.bytes;
        EXPECT_EQ(replies.cellWidth, c.cellWidth) << c.bytes;
        EXPECT_EQ(replies.cellHeight, c.cellHeight) << c.bytes;
        EXPECT_EQ(replies.rest, c.rest) << c.bytes;
    }
}

// tmux and GNU screen say who they are in the secondary device attributes, also over SSH
// and whatever TERM says; other terminals' answers are no keys either.
TEST(ProbeReplies, TheSecondaryAttributesTellAMultiplexer) {
    struct Case {
        const char* who;
        std::string answer;
        bool multiplexer;
    };
    const std::vector<Case> cases{
        {"tmux 3.3a", "\x1b[>84;0;0c", true},    {"GNU screen 4.09", "\x1b[>83;40900;0c", true},
        {"xterm 379", "\x1b[>41;379;0c", false}, {"VTE 0.70", "\x1b[>65;7000;1c", false},
        {"libvterm", "\x1b[>0;100;0c", false},
    };
    const TerminalEnvironment xterm{"xterm-256color", "", false, false};
    for (const auto& c : cases) {
        const ProbeReplies replies = ParseProbeReplies(c.answer + "\x1b[?62;4c");
        EXPECT_TRUE(replies.complete) << c.who;
        EXPECT_EQ(replies.multiplexer, c.multiplexer) << c.who;
        EXPECT_EQ(replies.rest, "") << c.who;
        EXPECT_EQ(PictureProtocolOf(xterm, replies),
                  c.multiplexer ? PictureProtocol::kBlocks : PictureProtocol::kSixel)
            << c.who;
    }
}

// The graphics query follows the first one: what both answered adds up, and keys typed
// during either stay in the order typed.
TEST(ProbeReplies, AFollowingQuerysAnswersAddToTheFirst) {
    const ProbeReplies first = ParseProbeReplies("a\x1b[?1036;2$y\x1b[>41;379;0c\x1b[?64;4c");
    const ProbeReplies graphics = ParseProbeReplies("\x1b_Gi=31;OK\x1b\\b\x1b[6;20;10t");
    const ProbeReplies both = FollowedBy(first, graphics);
    EXPECT_FALSE(both.complete);  // the second device attributes answer has not come
    EXPECT_TRUE(both.sixel);
    EXPECT_TRUE(both.kitty);
    EXPECT_EQ(both.cellWidth, 10);
    EXPECT_EQ(both.cellHeight, 20);
    EXPECT_EQ(both.metaSendsEscape, ModeReport::kReset);
    EXPECT_EQ(both.rest, "ab");
    EXPECT_TRUE(FollowedBy(first, ParseProbeReplies("\x1b[?64;4c")).complete);
}

TEST(ProbeReplies, TheMetaModesAnswerSaysWhetherToSwitchItOn) {
    struct Case {
        std::string bytes;
        ModeReport report;
        bool asks;
    };
    const std::vector<Case> cases{
        // xterm as it comes: the mode is off, Alt+digit comes with the eighth bit set.
        {"\x1b[?1036;2$y\x1b[?64;4c", ModeReport::kReset, true},
        // Set by the user already: left alone, and so not switched off at the end.
        {"\x1b[?1036;1$y\x1b[?64;4c", ModeReport::kSet, false},
        {"\x1b[?1036;3$y\x1b[?1;2c", ModeReport::kAlwaysSet, false},
        // A terminal without the mode (kitty, which sends ESC and the digit anyway).
        {"\x1b[?1036;0$y\x1b[?62;c", ModeReport::kUnknownMode, false},
        {"\x1b[?1036;4$y\x1b[?62;c", ModeReport::kAlwaysReset, false},
        // No DECRQM: the mode may be there; it is off unless someone set it.
        {"\x1b[?62;c", ModeReport::kNoAnswer, true},
        // Another mode's answer is not this one's.
        {"\x1b[?2004;1$y\x1b[?62;c", ModeReport::kNoAnswer, true},
    };
    for (const auto& c : cases) {
        const ProbeReplies replies = ParseProbeReplies(c.bytes);
        EXPECT_TRUE(replies.complete) << c.bytes;
        EXPECT_EQ(replies.metaSendsEscape, c.report) << c.bytes;
        EXPECT_EQ(AsksMetaSendsEscape(replies), c.asks) << c.bytes;
        EXPECT_EQ(replies.rest, "") << c.bytes;
    }
}

TEST(TerminalEnvironment, ColourDepthFromColoursNoColorAndColorterm) {
    struct Case {
        TerminalEnvironment environment;
        int colours;
        ColourDepth depth;
    };
    const std::vector<Case> cases{
        {{"xterm-256color", "", false, false}, 256, ColourDepth::kAnsi16},
        {{"xterm-256color", "truecolor", false, false}, 256, ColourDepth::kTrueColour},
        {{"xterm-256color", "24bit", false, false}, 256, ColourDepth::kTrueColour},
        {{"xterm-256color", "truecolor", true, false}, 256, ColourDepth::kMonochrome},
        {{"linux", "", false, false}, 8, ColourDepth::kAnsi8},
        {{"vt100", "", false, false}, 0, ColourDepth::kMonochrome},
        {{"xterm-mono", "truecolor", false, false}, 2, ColourDepth::kMonochrome},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColourDepthOf(c.environment, c.colours), c.depth) << c.environment.term;
    }
}

TEST(TerminalEnvironment, PicturesAreAskedForOutsideMultiplexersOnly) {
    const TerminalEnvironment xterm{"xterm-256color", "", false, false};
    const TerminalEnvironment tmux{"tmux-256color", "", false, true};
    const TerminalEnvironment linuxConsole{"linux", "", false, false};
    EXPECT_TRUE(ShouldProbe(xterm));
    EXPECT_FALSE(ShouldProbe(tmux));
    EXPECT_FALSE(ShouldProbe(linuxConsole));
    ProbeReplies both;
    both.sixel = true;
    both.kitty = true;
    EXPECT_EQ(PictureProtocolOf(xterm, both), PictureProtocol::kKitty);
    both.kitty = false;
    EXPECT_EQ(PictureProtocolOf(xterm, both), PictureProtocol::kSixel);
    EXPECT_EQ(PictureProtocolOf(tmux, both), PictureProtocol::kBlocks);
    EXPECT_EQ(PictureProtocolOf(xterm, ProbeReplies{}), PictureProtocol::kBlocks);
}

bool HasKey(const TerminalDescription& description, const std::string& bytes, KeyPress key) {
    return std::find(description.keys.begin(), description.keys.end(), std::pair{bytes, key}) !=
           description.keys.end();
}

TEST(TerminalEnvironment, TheLocaleSaysWhetherTheTerminalShowsUtf8) {
    struct Case {
        const char *lcAll, *lcCtype, *lang;
        bool utf8;
    };
    const std::vector<Case> cases{
        {"", "", "", false},  // nothing set: the C locale
        {"", "", "C", false},
        {"", "", "POSIX", false},
        {"", "", "en_US.UTF-8", true},
        {"", "", "C.UTF-8", true},
        {"", "", "de_DE.utf8", true},
        {"", "", "de_DE.UTF-8@euro", true},
        {"", "", "de_DE.ISO-8859-1", false},
        {"C", "", "en_US.UTF-8", false},  // LC_ALL wins
        {"", "C", "en_US.UTF-8", false},  // then LC_CTYPE
        {"", "fr_FR.UTF-8", "C", true},
        {"en_GB.UTF-8", "C", "C", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocaleIsUtf8(c.lcAll, c.lcCtype, c.lang), c.utf8)
            << c.lcAll << "|" << c.lcCtype << "|" << c.lang;
    }
}

TEST(Terminfo, EntriesOfTheTerminalsWeMeet) {
    const auto linuxConsole = LoadTerminfo("linux");
    ASSERT_TRUE(linuxConsole);
    EXPECT_EQ(linuxConsole->colours, 8);
    EXPECT_TRUE(linuxConsole->enterAlternateScreen.empty());
    EXPECT_EQ(linuxConsole->hideCursor, "\x1b[?25l\x1b[?1c");
    EXPECT_TRUE(HasKey(*linuxConsole, "\x1b[[A", ExtendedKey(59)));

    const auto xterm = LoadTerminfo("xterm-256color");
    ASSERT_TRUE(xterm);
    EXPECT_EQ(xterm->colours, 256);
    EXPECT_NE(xterm->enterAlternateScreen.find("\x1b[?1049h"), std::string::npos);
    EXPECT_TRUE(HasKey(*xterm, "\x1bOP", ExtendedKey(59)));
    EXPECT_EQ(xterm->pasteOn, "\x1b[?2004h");
    EXPECT_EQ(xterm->pasteOff, "\x1b[?2004l");

    const auto screen = LoadTerminfo("screen");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(HasKey(*screen, "\x1b[18~", ExtendedKey(65)));

    const auto vt100 = LoadTerminfo("vt100");
    ASSERT_TRUE(vt100);
    EXPECT_TRUE(vt100->addressable);
    EXPECT_LT(vt100->colours, 8);

    const auto dumb = LoadTerminfo("dumb");
    ASSERT_TRUE(dumb);
    EXPECT_FALSE(dumb->addressable);

    EXPECT_FALSE(LoadTerminfo("no-such-terminal-here"));
    EXPECT_FALSE(LoadTerminfo(""));
}

TEST(Terminfo, BracketedPasteIsAskedOfEveryTerminalThatMayHaveIt) {
    const std::vector<testing::Case<const char*, bool>> cases{
        {"xterm-256color", true},  // offered by the entry
        {"mlterm", true},
        {"tmux-256color", true},
        // Not offered by the entry, and had all the same.
        {"xterm-kitty", true},
        {"screen", true},
        {"screen.xterm-256color", true},
        {"rxvt-unicode", true},
        // Not had.
        {"linux", false},
        {"vt100", false},
        {"vt220", false},
    };
    for (const auto& c : cases) {
        const auto entry = LoadTerminfo(c.input);
        ASSERT_TRUE(entry) << c.input << ": not in terminfo";
        EXPECT_EQ(entry->pasteOn, c.expected ? "\x1b[?2004h" : "") << c.input;
        EXPECT_EQ(entry->pasteOff, c.expected ? "\x1b[?2004l" : "") << c.input;
    }
    // A terminal terminfo does not know is taken for one like xterm.
    EXPECT_EQ(AssumedAnsiTerminal("kestravon-ansi").pasteOn, "\x1b[?2004h");
}

TEST(Terminfo, DimmedTextWhereTheEntryHasIt) {
    for (const char* term : {"xterm", "screen", "linux", "xterm-kitty"}) {
        const auto entry = LoadTerminfo(term);
        ASSERT_TRUE(entry) << term;
        EXPECT_TRUE(entry->abilities.faint) << term;
    }
    const auto mlterm = LoadTerminfo("mlterm");
    ASSERT_TRUE(mlterm);
    EXPECT_FALSE(mlterm->abilities.faint);
}

}  // namespace
}  // namespace kestravon::console
