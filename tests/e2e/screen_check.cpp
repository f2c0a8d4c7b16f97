/*
 * Compares what the libvterm emulator shows with what a screen model says, and checks the state a
 * program leaves its terminal in. ScreenMatches walks the model cell by cell, shifts each position
 * by the program's placement in the window and hands it to CellMatches, which looks at the
 * character, then blink, then the colours for the given depth. TerminalLeftAsFound reads the
 * emulator's modes and, through TerminalSettingsRestored, the pseudo-terminal's own settings.
 * Failures come back as assertion results that carry the reason, so callers can poll these checks
 * until they succeed.
 */
#include "tests/e2e/screen_check.h"

#include <termios.h>

#include <sstream>
#include <string>

#include "console/ascii_glyphs.h"
#include "console/cp437.h"

namespace kestravon::e2e {

using console::ColourDepth;

::testing::AssertionResult CellMatches(const VtermPty& terminal, int column, int row,
                                       console::Cell expected, ColourDepth depth, bool ascii) {
    const VTermScreenCell cell = terminal.CellAt(column, row);
    const char32_t wantChar = ascii ? static_cast<char32_t>(console::AsciiGlyph(expected.ch))
                                    : console::Cp437ToUnicode(expected.ch);
    // An erased or untouched cell holds 0 in libvterm, so it counts as a space and a blank may be
    // sent either way.
    const char32_t gotChar = cell.chars[0] == 0 ? U' ' : cell.chars[0];
    std::ostringstream why;
    why << "cell " << column << "," << row << ": ";
    if (gotChar != wantChar) {
        why << "char U+" << std::hex << static_cast<unsigned>(gotChar) << " instead of U+"
            << static_cast<unsigned>(wantChar);
        return ::testing::AssertionFailure() << why.str();
    }
    // The DOS attribute holds the foreground in bits 0-3, the background in bits 4-6 and blink in
    // bit 7: 0x4E is foreground 14 on background 4, steady.
    const int fg = expected.attr & 0x0F;
    const int bg = (expected.attr >> 4) & 0x07;
    const bool blink = (expected.attr & 0x80) != 0;
    if (static_cast<bool>(cell.attrs.blink) != blink) {
        return ::testing::AssertionFailure() << why.str() << "blink";
    }
    // A cell left in the terminal's default colour fails here, even if that default happens to
    // look like the palette entry.
    const auto indexed = [](const VTermColor& colour, int index) {
        return VTERM_COLOR_IS_INDEXED(&colour) && !VTERM_COLOR_IS_DEFAULT_FG(&colour) &&
               !VTERM_COLOR_IS_DEFAULT_BG(&colour) && colour.indexed.idx == index;
    };
    bool ok = true;
    switch (depth) {
        case ColourDepth::kAnsi16:
            // With sixteen colours brightness must come from the index alone, so bold is refused.
            ok = indexed(cell.fg, console::AnsiIndexOfDos(static_cast<std::uint8_t>(fg))) &&
                 indexed(cell.bg, console::kDosToAnsi[static_cast<std::size_t>(bg)]) &&
                 !cell.attrs.bold;
            break;
        case ColourDepth::kAnsi8: {
            // The bright half is bold, but dark grey on black (the shadows) is grey, which
            // stays grey where bold is not brightened (libvterm shows no dimming).
            const bool greyOnBlack = fg == 8 && bg == 0;
            // Foreground 14 needs the index of colour 6 plus bold; foreground 8 needs index 7
            // without bold on black, but the index of colour 0 with bold on any other background.
            ok = indexed(cell.fg,
                         greyOnBlack ? 7 : console::kDosToAnsi[static_cast<std::size_t>(fg & 7)]) &&
                 indexed(cell.bg, console::kDosToAnsi[static_cast<std::size_t>(bg)]) &&
                 static_cast<bool>(cell.attrs.bold) == ((fg & 8) != 0 && !greyOnBlack);
            break;
        }
        case ColourDepth::kTrueColour: {
            // Packs as 0xRRGGBB to compare with RgbOf: 0x55, 0xFF, 0xFF gives 0x55FFFF.
            const auto rgb = [](console::Rgb c) {
                return static_cast<std::uint32_t>(c.r) << 16 |
                       static_cast<std::uint32_t>(c.g) << 8 | c.b;
            };
            ok = VTERM_COLOR_IS_RGB(&cell.fg) && VTERM_COLOR_IS_RGB(&cell.bg) &&
                 terminal.RgbOf(cell.fg) ==
                     rgb(console::kVgaPalette[static_cast<std::size_t>(fg)]) &&
                 terminal.RgbOf(cell.bg) == rgb(console::kVgaPalette[static_cast<std::size_t>(bg)]);
            break;
        }
        case ColourDepth::kMonochrome:
            // Without colour, any background but 0 shows as reverse, and foregrounds 9 to 15 as
            // bold. So 0x4E is reversed and bold, while 0x08 is neither.
            ok = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) && VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) &&
                 static_cast<bool>(cell.attrs.reverse) == (bg != 0) &&
                 static_cast<bool>(cell.attrs.bold) == ((fg & 8) != 0 && fg != 8);
            break;
    }
    if (!ok) {
        why << "attribute 0x" << std::hex << int{expected.attr} << " shows fg #"
            << terminal.RgbOf(cell.fg) << " bg #" << terminal.RgbOf(cell.bg) << std::dec << " bold "
            << cell.attrs.bold << " reverse " << cell.attrs.reverse;
        return ::testing::AssertionFailure() << why.str();
    }
    return ::testing::AssertionSuccess();
}

// The first mismatch between the emulator and the screen model, or success.
::testing::AssertionResult ScreenMatches(const VtermPty& terminal,
                                         const console::ScreenModel& model, ColourDepth depth,
                                         bool ascii) {
    const console::ScreenPlacement placement = PlacementOf(terminal);
    for (int row = 1; row <= console::kRows; ++row) {
        for (int column = 1; column <= console::kColumns; ++column) {
            // The offsets turn model positions into window positions, so a failure names the
            // window's cell, not the model's.
            auto result =
                CellMatches(terminal, column + placement.columnOffset, row + placement.rowOffset,
                            model.CellAt(column, row), depth, ascii);
            if (!result) return result;
        }
    }
    return ::testing::AssertionSuccess();
}

bool TerminalSettingsRestored(int masterFd) {
    termios settings{};
    // Linux reports the terminal side's settings through the master descriptor, which still works
    // once the program has exited. A failed query counts as not restored.
    if (tcgetattr(masterFd, &settings) != 0) return false;
    return (settings.c_lflag & ICANON) && (settings.c_lflag & ECHO) && (settings.c_lflag & ISIG);
}

::testing::AssertionResult TerminalLeftAsFound(VtermPty& terminal) {
    if (terminal.AltScreen()) {
        return ::testing::AssertionFailure() << "still on the alternate screen";
    }
    if (!terminal.CursorVisible()) return ::testing::AssertionFailure() << "cursor hidden";
    if (!TerminalSettingsRestored(terminal.MasterFd())) {
        return ::testing::AssertionFailure() << "terminal still in raw mode";
    }
    // Compared with the emulator's starting value rather than with off, since a terminal that
    // began with the mode set must keep it.
    if (terminal.MetaSendsEscape() != terminal.Emulated().metaSendsEscape) {
        return ::testing::AssertionFailure() << "meta-sends-escape not put back";
    }
    const std::string& written = terminal.Written();
    if (written.rfind("\x1b[?2004h") != std::string::npos &&
        written.rfind("\x1b[?2004l") < written.rfind("\x1b[?2004h")) {
        return ::testing::AssertionFailure() << "bracketed paste left on";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace kestravon::e2e
