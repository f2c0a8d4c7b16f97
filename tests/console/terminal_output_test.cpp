/*
 * Pins down the exact bytes sent to the terminal, from a single attribute up to whole frames.
 * LookOfAttribute turns a DOS attribute into a look for a given colour depth, and SgrTransition
 * gives the escape sequence from one look to the next. GlyphUtf8 and AsciiGlyph translate code
 * page bytes into what is printed. ScreenPainter joins these and remembers what it last drew, so
 * the later tests depend on the order of their Paint calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/screen_painter.h"
#include "console/terminal_colours.h"

namespace kestravon::console {
namespace {

struct SgrCase {
    // The low four bits are the foreground, bits 4-6 the background. In 0x4E, foreground 14 is
    // bright 6, ANSI 3, sent as 90 + 3 = 93 with sixteen colours; background 4 is ANSI 1, sent as
    // 41.
    std::uint8_t attribute;
    ColourDepth depth;
    std::string sgr;
    // Among the cases below it alters only 0x08 with eight colours. 0x07 is not dark grey, and
    // 0x78 has a grey background on which bold black is kept.
    bool faint = false;  // the terminal can dim text
};

TEST(TerminalColours, AttributesBecomeTheStandardMapping) {
    const std::vector<SgrCase> cases{
        // DOS 1 blue is ANSI 4, DOS 4 red ANSI 1, DOS 3 cyan ANSI 6, DOS 6 brown ANSI 3.
        {0x1F, ColourDepth::kAnsi16, "\x1b[0;97;44m"},
        {0x4E, ColourDepth::kAnsi16, "\x1b[0;93;41m"},
        {0x36, ColourDepth::kAnsi16, "\x1b[0;33;46m"},
        {0x63, ColourDepth::kAnsi16, "\x1b[0;36;43m"},
        {0x2F, ColourDepth::kAnsi16, "\x1b[0;97;42m"},
        {0x08, ColourDepth::kAnsi16, "\x1b[0;90;40m"},
        {0x07, ColourDepth::kAnsi16, "\x1b[0;37;40m"},
        {0x19, ColourDepth::kAnsi16, "\x1b[0;94;44m"},
        // Eight colours: the bright half through bold, but the shadow's dark grey on black,
        // which bold black would blacken where bold is not brightened: grey, dimmed where
        // the terminal can.
        {0x4E, ColourDepth::kAnsi8, "\x1b[0;1;33;41m"},
        {0x17, ColourDepth::kAnsi8, "\x1b[0;37;44m"},
        {0x08, ColourDepth::kAnsi8, "\x1b[0;37;40m"},
        {0x08, ColourDepth::kAnsi8, "\x1b[0;2;37;40m", true},
        {0x07, ColourDepth::kAnsi8, "\x1b[0;37;40m", true},
        {0x78, ColourDepth::kAnsi8, "\x1b[0;1;30;47m", true},
        {0x08, ColourDepth::kAnsi16, "\x1b[0;90;40m", true},
        // True colour: the VGA palette itself.
        {0x1E, ColourDepth::kTrueColour, "\x1b[0;38;2;255;255;85;48;2;0;0;170m"},
        {0x06, ColourDepth::kTrueColour, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},
        // No colours: reverse for lit backgrounds, bold for bright foregrounds.
        {0x70, ColourDepth::kMonochrome, "\x1b[0;7m"},
        {0x0F, ColourDepth::kMonochrome, "\x1b[0;1m"},
        {0x07, ColourDepth::kMonochrome, "\x1b[0m"},
        {0x08, ColourDepth::kMonochrome, "\x1b[0m"},
        {0x7F, ColourDepth::kMonochrome, "\x1b[0;1;7m"},
        // Bit 7 blinks.
        {0x87, ColourDepth::kAnsi16, "\x1b[0;5;37;40m"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            SgrTransition(std::nullopt, LookOfAttribute(c.attribute, c.depth, c.faint), c.depth),
            c.sgr)
            << std::hex << int{c.attribute} << " depth " << static_cast<int>(c.depth);
    }
}

TEST(TerminalColours, TransitionsSendOnlyWhatChanges) {
    const auto look = [](std::uint8_t a, ColourDepth d) { return LookOfAttribute(a, d); };
    const auto d16 = ColourDepth::kAnsi16;
    EXPECT_EQ(SgrTransition(look(0x1F, d16), look(0x1F, d16), d16), "");
    EXPECT_EQ(SgrTransition(look(0x1F, d16), look(0x1E, d16), d16), "\x1b[93m");
    EXPECT_EQ(SgrTransition(look(0x1F, d16), look(0x4F, d16), d16), "\x1b[41m");
    // When both colours change they share one sequence, foreground first.
    EXPECT_EQ(SgrTransition(look(0x1F, d16), look(0x4E, d16), d16), "\x1b[93;41m");
    // Bold cannot be switched off everywhere: start again from 0.
    const auto d8 = ColourDepth::kAnsi8;
    // Both looks have foreground 37 and differ only in bold. The reset that drops bold also drops
    // the colours, so both are sent again; the other direction needs just the 1.
    EXPECT_EQ(SgrTransition(look(0x1F, d8), look(0x17, d8), d8), "\x1b[0;37;44m");
    EXPECT_EQ(SgrTransition(look(0x17, d8), look(0x1F, d8), d8), "\x1b[1m");
    const auto dimmed = [](std::uint8_t a) {
        return LookOfAttribute(a, ColourDepth::kAnsi8, true);
    };
    EXPECT_EQ(SgrTransition(dimmed(0x07), dimmed(0x08), d8), "\x1b[2m");
    // Dimmed dark grey uses the same 37 and 40 as plain grey, so going back is also a reset
    // followed by the colours.
    EXPECT_EQ(SgrTransition(dimmed(0x08), dimmed(0x07), d8), "\x1b[0;37;40m");
    const auto mono = ColourDepth::kMonochrome;
    // Reverse is likewise dropped by a reset, but here there are no colours to restore.
    EXPECT_EQ(SgrTransition(look(0x70, mono), look(0x07, mono), mono), "\x1b[0m");
    EXPECT_EQ(SgrTransition(look(0x07, mono), look(0x70, mono), mono), "\x1b[7m");
}

TEST(TerminalGlyphs, TheWholeCodePageIsUnicode) {
    EXPECT_EQ(GlyphUtf8(0x10), "\u25BA");  // the triangles the menus use
    EXPECT_EQ(GlyphUtf8(0x11), "\u25C4");
    EXPECT_EQ(GlyphUtf8(0xC9), "\u2554");
    EXPECT_EQ(GlyphUtf8(0xB1), "\u2592");
    // Bytes below 0x20 are glyphs here, not controls; 0x00 has no picture and comes out as a
    // space.
    EXPECT_EQ(GlyphUtf8(0x01), "\u263A");
    EXPECT_EQ(GlyphUtf8(0x00), " ");
    EXPECT_EQ(GlyphUtf8('A'), "A");
}

TEST(TerminalGlyphs, OutsideUtf8EveryGlyphHasAPrintableAsciiLookAlike) {
    for (int byte = 0; byte < 256; ++byte) {
        const char ch = AsciiGlyph(static_cast<std::uint8_t>(byte));
        EXPECT_TRUE(ch >= 0x20 && ch <= 0x7E) << byte;
        // 0x7F is left out because it is a picture in the code page and a control in ASCII, so it
        // cannot stand for itself.
        if (byte >= 0x20 && byte < 0x7F) {
            EXPECT_EQ(ch, byte);
        }
    }
    // 0xAB, the one-half sign, has no single-character likeness and becomes a question mark; 0xFF,
    // the no-break space, becomes a plain one.
    const std::vector<std::pair<int, char>> lookAlikes{
        {0xC9, '+'}, {0xBB, '+'}, {0xCD, '='}, {0xBA, '|'}, {0xC4, '-'}, {0xB3, '|'}, {0xC5, '+'},
        {0xD9, '+'}, {0xDA, '+'}, {0x10, '>'}, {0x11, '<'}, {0x18, '^'}, {0x19, 'v'}, {0xB0, '.'},
        {0xB1, ':'}, {0xB2, '#'}, {0xDB, '#'}, {0x82, 'e'}, {0x9A, 'U'}, {0xE6, 'u'}, {0xEA, 'R'},
        {0xF1, '+'}, {0xF8, 'o'}, {0xAE, '<'}, {0xAF, '>'}, {0xAB, '?'}, {0xFF, ' '}, {0x00, ' '}};
    for (const auto& [byte, ch] : lookAlikes) {
        EXPECT_EQ(AsciiGlyph(static_cast<std::uint8_t>(byte)), ch) << byte;
    }
}

TEST(TerminalGlyphs, AnAsciiPainterSendsNoByteBeyondAscii) {
    ScreenPainter painter{ColourDepth::kAnsi16, CursorStrings{}, true, GlyphSet::kAscii};
    ScreenModel screen;
    for (int byte = 0; byte < 256; ++byte) {
        // SetCell stores control bytes as glyphs where Write would obey some of them. The bytes
        // fill rows of 80 in one attribute, so 0xC8 to 0xCA sit side by side in row 3, columns 41
        // to 43, with no sequence between them.
        screen.SetCell(1 + byte % 80, 1 + byte / 80, Cell{static_cast<std::uint8_t>(byte), 0x1F});
    }
    const std::string out = painter.Paint(screen, CursorState{false, 1, 1});
    EXPECT_EQ(std::count_if(out.begin(), out.end(),
                            [](char c) { return static_cast<unsigned char>(c) >= 0x80; }),
              0);
    EXPECT_NE(out.find("+++"), std::string::npos);  // 0xC8..0xCA: corner, tees
}

// Painter and screen live through one test, and each Paint is compared with what the previous one
// left on the terminal. The readable cursor strings show in the output exactly where hiding and
// showing happen.
class PainterTest : public ::testing::Test {
  protected:
    static constexpr CursorState kHidden{false, 1, 1};
    ScreenPainter painter_{ColourDepth::kAnsi16, CursorStrings{"<hide>", "<show>"}};
    ScreenModel screen_;
};

TEST_F(PainterTest, TheFirstFrameIsDrawnWholeAndAnUnchangedOneSendsNothing) {
    screen_.SetAttribute(0x1F);
    screen_.GotoXy(1, 1);
    screen_.Write("Hi");
    const std::string first = painter_.Paint(screen_, kHidden);
    // rfind with position 0 can match only at the start, so this requires the reset, home and
    // clear to come before anything else.
    EXPECT_EQ(first.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
    EXPECT_NE(first.find("\x1b[0;97;44mHi\x1b[37;40m "), std::string::npos);
    EXPECT_NE(first.find("<hide>"), std::string::npos);
    EXPECT_EQ(painter_.Paint(screen_, kHidden), "");
}

TEST_F(PainterTest, OnlyChangedCellsAreSent) {
    // This output is dropped on purpose: it brings the painter up to date, as otherwise the next
    // call would send the whole screen.
    painter_.Paint(screen_, kHidden);
    screen_.SetCell(10, 5, Cell{'X', 0x07});
    EXPECT_EQ(painter_.Paint(screen_, kHidden), "\x1b[5;10HX");
    // Neighbours follow without a cursor move; a short gap in the current look is
    // rewritten rather than jumped, a gap in another look is jumped.
    screen_.SetCell(11, 5, Cell{'Y', 0x07});
    screen_.SetCell(12, 5, Cell{'Z', 0x1E});
    screen_.SetCell(14, 5, Cell{'W', 0x1E});
    // X left the cursor on column 11, so Y needs no move. Column 13 is still a 0x07 blank, which
    // cannot be rewritten in the look of Z, hence the jump to 14.
    EXPECT_EQ(painter_.Paint(screen_, kHidden), "Y\x1b[93;44mZ\x1b[5;14HW");
    screen_.SetCell(20, 5, Cell{'A', 0x07});
    screen_.SetCell(22, 5, Cell{'B', 0x07});
    // Column 21 is a blank in the current look, so one space replaces a seven-byte cursor move.
    EXPECT_EQ(painter_.Paint(screen_, kHidden), "\x1b[5;20H\x1b[37;40mA B");
    screen_.SetCell(70, 5, Cell{'Q', 0x1E});
    EXPECT_EQ(painter_.Paint(screen_, kHidden), "\x1b[5;70H\x1b[93;44mQ");
}

TEST_F(PainterTest, AfterTheLastColumnTheCursorIsPlacedAgain) {
    painter_.Paint(screen_, kHidden);
    screen_.SetCell(80, 3, Cell{'a', 0x07});
    screen_.SetCell(1, 4, Cell{'b', 0x07});
    // After a character in the last column a terminal may hold the cursor there until the next
    // one, so the painter does not count on a wrap and places it explicitly.
    EXPECT_EQ(painter_.Paint(screen_, kHidden), "\x1b[3;80Ha\x1b[4;1Hb");
}

TEST_F(PainterTest, CursorVisibilityAndPositionFollowTheCursorState) {
    painter_.Paint(screen_, kHidden);
    EXPECT_EQ(painter_.Paint(screen_, CursorState{true, 7, 3}), "\x1b[3;7H<show>");
    EXPECT_EQ(painter_.Paint(screen_, CursorState{true, 7, 3}), "");
    screen_.SetCell(1, 1, Cell{'z', 0x07});
    // Drawing z took the cursor away, so it is put back at 7,3; it was already visible, so the
    // show string is not repeated.
    EXPECT_EQ(painter_.Paint(screen_, CursorState{true, 7, 3}), "\x1b[1;1Hz\x1b[3;7H");
    // A hidden cursor needs no place, so no move to 1,1 is sent.
    EXPECT_EQ(painter_.Paint(screen_, kHidden), "<hide>");
}

TEST_F(PainterTest, AnInvalidatedTerminalIsDrawnWholeAgain) {
    painter_.Paint(screen_, kHidden);
    painter_.Invalidate();
    const std::string again = painter_.Paint(screen_, kHidden);
    EXPECT_EQ(again.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
    // Every cell takes at least one byte, blanks included, so a whole frame is never shorter than
    // 80 * 25 = 2000 bytes.
    EXPECT_GE(again.size(), static_cast<std::size_t>(kColumns * kRows));
}

}  // namespace
}  // namespace kestravon::console
