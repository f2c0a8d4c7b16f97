// The real program with the sample catalog under each kind of terminal and locale it meets:
// through the picture, the notice and the terms to the menu bar, whose every cell must show
// in the emulator as the same program run headless drew it (code page 437 glyphs or their
// ASCII look-alikes, the colours at the terminal's depth), then out through the Quit item
// with the terminal handed back; and the terminals it cannot serve refused untouched.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "console/headless_backend.h"
#include "console/terminal_colours.h"
#include "tests/e2e/screen_check.h"
#include "tests/e2e/vterm_pty.h"
#include "tests/support/catalog_picture.h"
#include "tests/support/headless_run.h"

namespace kestravon::e2e {
namespace {

using console::ColourDepth;

const std::filesystem::path kBinary = KESTRAVON_BINARY_DIR;
constexpr const char* kTitle =
    "     KESTRAVON Catalog          Vorlan, Incorporated          Spring 1990";
struct EnvironmentCase {
    const char* name;
    std::map<std::string, std::string> env;
    ColourDepth depth = ColourDepth::kAnsi16;
    bool ascii = false;             // the locale is not UTF-8: ASCII look-alikes only
    bool alternateScreen = true;    // the terminal has one (not the Linux console, not vt100)
    const char* refusal = nullptr;  // the program refuses the terminal with this
    EmulatedTerminal emulated = {};
};

void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.name; }

bool Showing(const VtermPty& terminal, const std::string& text) {
    return testing::ScreenShows(terminal, text, console::kRows);
}

bool HasColour(const VTermScreenCell& cell) {
    return !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
}

int ColouredCells(const VtermPty& terminal) {
    int count = 0;
    for (int row = 1; row <= console::kRows; ++row) {
        for (int column = 1; column <= console::kColumns; ++column) {
            count += HasColour(terminal.CellAt(column, row)) ? 1 : 0;
        }
    }
    return count;
}

// Cells that hold what no screen of the program draws: a replacement character, or a
// control character shown instead of acted on.
std::string GarbageCells(const VtermPty& terminal) {
    std::string found;
    for (int row = 1; row <= console::kRows; ++row) {
        for (int column = 1; column <= console::kColumns; ++column) {
            const char32_t ch = terminal.CellAt(column, row).chars[0];
            if (ch == U'\uFFFD' || (ch != 0 && ch < 0x20) || (ch >= 0x7F && ch < 0xA0)) {
                found += " " + std::to_string(column) + "," + std::to_string(row);
            }
        }
    }
    return found;
}

// Control bytes in what the program wrote other than those that move the cursor (BS, LF,
// CR), start a sequence (ESC) or break one off on the way out (CAN): a code page 437 glyph
// of the control range sent as itself would be one.
std::string StrayControls(const std::string& written) {
    std::string found;
    for (const char ch : written) {
        const auto byte = static_cast<unsigned char>(ch);
        if ((byte < 0x20 || byte == 0x7F) && byte != 0x08 && byte != '\n' && byte != '\r' &&
            byte != 0x18 && byte != 0x1B) {
            found += " " + std::to_string(byte);
        }
    }
    return found;
}

// The screens the same program draws headless after the keys: the last one.
console::ScreenModel HeadlessScreen(const std::string& keys, bool monochrome) {
    return testing::HeadlessScreen(kBinary / "catalog", keys, monochrome);
}

class ProgramOnTerminal : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(ProgramOnTerminal, ShowsTheMenuBarAsDrawnAndHandsTheTerminalBack) {
    const EnvironmentCase& c = GetParam();
    ASSERT_TRUE(std::filesystem::exists(kBinary / "catalog" / "ts.mnu"));
    VtermPty terminal(
        {(kBinary / "kestravon").string(), "--catalog=" + (kBinary / "catalog").string()}, c.env,
        80, 25, c.emulated);
    if (c.refusal) {
        const auto status = terminal.WaitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
        EXPECT_NE(terminal.Written().find(c.refusal), std::string::npos) << terminal.Written();
        // Not a byte of set-up: no mode switched, so nothing to put back.
        EXPECT_EQ(terminal.Written().find('\x1b'), std::string::npos) << terminal.Written();
        EXPECT_TRUE(TerminalLeftAsFound(terminal));
        return;
    }
    const bool mono = c.depth == ColourDepth::kMonochrome;
    // The picture first, in colour (none on a monochrome display).
    if (!mono) {
        ASSERT_TRUE(terminal.WaitFor([&] { return ColouredCells(terminal) > 1000; }))
            << "no picture";
        EXPECT_FALSE(Showing(terminal, "NOTICE"));
        terminal.Character('x');
    }
    ASSERT_TRUE(terminal.WaitFor([&] { return Showing(terminal, "NOTICE"); }));
    terminal.Character(' ');
    ASSERT_TRUE(terminal.WaitFor([&] { return Showing(terminal, "Press [F7]"); }));
    ASSERT_TRUE(terminal.WaitUntilIdle());  // the terms throw away what was typed ahead
    terminal.FunctionKey(7);

    const std::string toMenu = mono ? "<Space><F7>" : "x<Space><F7>";
    const console::ScreenModel menu = HeadlessScreen(toMenu, mono);
    EXPECT_TRUE(terminal.WaitFor([&] { return ScreenMatches(terminal, menu, c.depth, c.ascii); }));
    EXPECT_TRUE(ScreenMatches(terminal, menu, c.depth, c.ascii));
    // What a user reads there, said plainly besides the cell by cell comparison.
    EXPECT_EQ(terminal.RowText(1).substr(0, std::string(kTitle).size()), kTitle);
    // The bar, its first item boxed by the highlight: a frame line, not a '?', in ASCII.
    const std::string bar = terminal.RowText(3);
    const std::string line = c.ascii ? "|" : "\u2502";
    EXPECT_EQ(
        bar.substr(0, bar.find_last_not_of(' ') + 1),
        line + "Selection" + line + "   Look-ups     Documents    Mail/Fax     Help         Quit")
        << bar;
    EXPECT_EQ(GarbageCells(terminal), "");
    if (c.ascii) {
        const std::string& written = terminal.Written();
        EXPECT_EQ(std::count_if(written.begin(), written.end(),
                                [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }),
                  0);
    }
    if (mono) {
        EXPECT_EQ(ColouredCells(terminal), 0);
    } else {
        EXPECT_GT(ColouredCells(terminal), 0);
    }
    EXPECT_EQ(terminal.AltScreen(), c.alternateScreen);
    // Hidden everywhere: where terminfo names no way (vt100), by the usual DEC private mode.
    EXPECT_FALSE(terminal.CursorVisible());

    // Q picks Quit on the bar, Enter takes it; the farewell waits for a key.
    terminal.Character('q');
    terminal.Key(VTERM_KEY_ENTER);
    const console::ScreenModel farewell = HeadlessScreen(toMenu + "q<Enter>", mono);
    EXPECT_TRUE(
        terminal.WaitFor([&] { return ScreenMatches(terminal, farewell, c.depth, c.ascii); }));
    EXPECT_TRUE(Showing(terminal, "Thank you")) << terminal.RowText(12);
    terminal.Character('x');
    const auto status = terminal.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_TRUE(TerminalLeftAsFound(terminal));
    EXPECT_EQ(StrayControls(terminal.Written()), "");
    // The shell's screen again (or, without an alternate screen, a cleared one), in the
    // terminal's own colours.
    EXPECT_FALSE(Showing(terminal, "KESTRAVON Catalog"));
    EXPECT_FALSE(Showing(terminal, "Thank you"));
    EXPECT_EQ(ColouredCells(terminal), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, ProgramOnTerminal,
    ::testing::Values(
        EnvironmentCase{"xterm256", TerminalEnvironment("xterm-256color")},
        EnvironmentCase{"truecolour", TerminalEnvironment("xterm-256color", "truecolor"),
                        ColourDepth::kTrueColour},
        EnvironmentCase{"xterm8", TerminalEnvironment("xterm"), ColourDepth::kAnsi8},
        EnvironmentCase{"screen", TerminalEnvironment("screen"), ColourDepth::kAnsi8},
        // GNU screen as it comes ("altscreen off"): the switches to the alternate screen
        // and back do nothing, and the program's last screen must not stay.
        EnvironmentCase{"screenAltScreenOff",
                        TerminalEnvironment("screen"),
                        ColourDepth::kAnsi8,
                        false,
                        false,
                        nullptr,
                        {.alternateScreen = false}},
        // 8 colours, bold not brightened.
        EnvironmentCase{"mlterm", TerminalEnvironment("mlterm"), ColourDepth::kAnsi8},
        EnvironmentCase{"kitty",
                        TerminalEnvironment("xterm-kitty"),
                        ColourDepth::kAnsi16,
                        false,
                        true,
                        nullptr,
                        {.eightBitAlt = false}},
        EnvironmentCase{"tmux", TerminalEnvironment("tmux-256color")},
        EnvironmentCase{"linux", TerminalEnvironment("linux"), ColourDepth::kAnsi8, false, false},
        EnvironmentCase{"vt100", TerminalEnvironment("vt100"), ColourDepth::kMonochrome, false,
                        false},
        EnvironmentCase{"noColor", TerminalEnvironment("xterm-256color", "", "1"),
                        ColourDepth::kMonochrome},
        // Not in terminfo: taken for an ANSI terminal with 8 colours and an alternate screen.
        EnvironmentCase{"unknownTerm", TerminalEnvironment("kestravon-ansi"), ColourDepth::kAnsi8},
        EnvironmentCase{"langC", TerminalEnvironment("xterm-256color", "", "", "C"),
                        ColourDepth::kAnsi16, true},
        EnvironmentCase{"langUnset", TerminalEnvironment("xterm", "", "", ""), ColourDepth::kAnsi8,
                        true},
        // The locale need not be installed: its name says what the terminal shows.
        EnvironmentCase{"latin1Linux", TerminalEnvironment("linux", "", "", "de_DE.ISO-8859-1"),
                        ColourDepth::kAnsi8, true, false},
        EnvironmentCase{"termUnset", TerminalEnvironment(""), ColourDepth::kAnsi16, false, true,
                        "kestravon: TERM is not set"},
        EnvironmentCase{"dumb", TerminalEnvironment("dumb"), ColourDepth::kAnsi16, false, true,
                        "kestravon: the terminal \"dumb\" cannot place the cursor"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestravon::e2e
