// The real program with the sample catalog in windows larger than 80 x 25, started so or
// grown and shrunk on the way: on every screen it goes through (the notice, the terms,
// the menus, a help page, a document, the mechanical inquiry, a look-up, the form, the
// quit path) the 80 x 25 screen stands in the middle of the window as the headless program
// drew it, and every cell around it is blank in the terminal's own colours, cell by cell,
// whether the terminal's entry has back-colour erase (xterm-256color, linux) or not
// (tmux-256color, screen). libvterm erases in the current background either way, as the
// terminals with back-colour erase do, so nothing the program sends may rely on its
// absence.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/headless_backend.h"
#include "console/screen_placement.h"
#include "tests/console/painted_terminal.h"
#include "tests/e2e/screen_check.h"
#include "tests/e2e/vterm_pty.h"
#include "tests/support/catalog_picture.h"
#include "tests/support/headless_run.h"

namespace kestravon::e2e {
namespace {

using console::ColourDepth;

const std::filesystem::path kBinary = KESTRAVON_BINARY_DIR;
constexpr int kWaitMs = testing::kPatienceMs;

struct WindowSize {
    int columns, rows;
};

// One step of the tour: the keys as the headless script writes them and as they are typed
// into the emulator, and a text the screen then shows.
struct Step {
    const char* script;
    std::function<void(VtermPty&)> type;
    const char* shows;
};

void Keys(VtermPty& terminal, std::initializer_list<VTermKey> keys) {
    for (const VTermKey key : keys) terminal.Key(key);
}

std::vector<Step> Tour() {
    return {
        {"x", [](VtermPty& t) { t.Character('x'); }, "NOTICE"},
        {"<Space>", [](VtermPty& t) { t.Character(' '); }, "Press [F7]"},
        {"<F7>", [](VtermPty& t) { t.FunctionKey(7); }, "Welcome to the KESTRAVON Catalog"},
        {"<Enter>", [](VtermPty& t) { Keys(t, {VTERM_KEY_ENTER}); }, "Parts Selection"},
        {"<F1>", [](VtermPty& t) { t.FunctionKey(1); }, "Parametric Selection finds"},
        {"<Esc>", [](VtermPty& t) { Keys(t, {VTERM_KEY_ESCAPE}); },
         "ENTER to choose, ESC to return"},
        {"<Down><Down><Down><Enter>",
         [](VtermPty& t) {
             Keys(t, {VTERM_KEY_DOWN, VTERM_KEY_DOWN, VTERM_KEY_DOWN, VTERM_KEY_ENTER});
         },
         "Overview of Series"},
        // Its six pages, a key each.
        {"<Space>", [](VtermPty& t) { t.Character(' '); }, "Press any key to continue"},
        {"<Space>", [](VtermPty& t) { t.Character(' '); }, "Press any key to continue"},
        {"<Space>", [](VtermPty& t) { t.Character(' '); }, "Press any key to continue"},
        {"<Space>", [](VtermPty& t) { t.Character(' '); }, "Press any key to continue"},
        {"<Space>", [](VtermPty& t) { t.Character(' '); }, "Press any key to continue"},
        {"<Space>", [](VtermPty& t) { t.Character(' '); }, "ENTER to choose, ESC to return"},
        {"<Up><Up><Up><Enter>",
         [](VtermPty& t) {
             Keys(t, {VTERM_KEY_UP, VTERM_KEY_UP, VTERM_KEY_UP, VTERM_KEY_ENTER});
         },
         "Parameter INQUIRY: Mechanical"},
        {"<Esc><Esc>",
         [](VtermPty& t) {
             Keys(t, {VTERM_KEY_ESCAPE, VTERM_KEY_ESCAPE});
         },
         "Welcome to the KESTRAVON Catalog"},
        {"l<Enter><Enter>",
         [](VtermPty& t) {
             t.Character('l');
             Keys(t, {VTERM_KEY_ENTER, VTERM_KEY_ENTER});
         },
         "INQUIRY by Part Number"},
        {"<Esc><Esc>",
         [](VtermPty& t) {
             Keys(t, {VTERM_KEY_ESCAPE, VTERM_KEY_ESCAPE});
         },
         "Welcome to the KESTRAVON Catalog"},
        {"m<Enter><Enter>",
         [](VtermPty& t) {
             t.Character('m');
             Keys(t, {VTERM_KEY_ENTER, VTERM_KEY_ENTER});
         },
         "Mail/Fax Information Form"},
        {"<Esc>", [](VtermPty& t) { Keys(t, {VTERM_KEY_ESCAPE}); }, "Print the Form"},
        {"<Down><Down><Enter>",
         [](VtermPty& t) {
             Keys(t, {VTERM_KEY_DOWN, VTERM_KEY_DOWN, VTERM_KEY_ENTER});
         },
         "ENTER to choose, ESC to return"},
        {"<Esc>", [](VtermPty& t) { Keys(t, {VTERM_KEY_ESCAPE}); },
         "Welcome to the KESTRAVON Catalog"},
        {"q<Enter>",
         [](VtermPty& t) {
             t.Character('q');
             Keys(t, {VTERM_KEY_ENTER});
         },
         "Thank you"},
    };
}

struct WindowCase {
    const char* name;
    std::map<std::string, std::string> env;
    ColourDepth depth;
    // The window at start, and after which step of the tour it is resized to what.
    WindowSize start;
    std::vector<std::pair<std::size_t, WindowSize>> resizes = {};
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

console::ScreenModel HeadlessScreen(const std::string& keys, bool monochrome) {
    return testing::HeadlessScreen(kBinary / "catalog", keys, monochrome);
}

std::string WindowText(const VtermPty& terminal) {
    std::string text;
    for (int row = 1; row <= terminal.Rows(); ++row) text += terminal.RowText(row) + "\n";
    return text;
}

class ProgramInALargerWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ProgramInALargerWindow, StandsInTheMiddleWithTheRestBlankOnEveryScreen) {
    const WindowCase& c = GetParam();
    const bool mono = c.depth == ColourDepth::kMonochrome;
    VtermPty terminal(
        {(kBinary / "kestravon").string(), "--catalog=" + (kBinary / "catalog").string()}, c.env,
        c.start.columns, c.start.rows);
    const auto showing = [&](const char* text) {
        return terminal.WaitFor(
            [&] { return testing::ScreenShows(terminal, text, terminal.Rows()); }, kWaitMs);
    };
    std::vector<Step> tour = Tour();
    if (mono) {
        // No picture on a monochrome display: the notice comes first.
        tour.erase(tour.begin());
        ASSERT_TRUE(showing("NOTICE")) << WindowText(terminal);
    } else {
        ASSERT_TRUE(terminal.WaitFor([&] { return testing::PictureShown(terminal); }, kWaitMs))
            << WindowText(terminal);
    }
    std::string script;
    std::size_t resize = 0;
    for (std::size_t i = 0; i < tour.size(); ++i) {
        const Step& step = tour[i];
        SCOPED_TRACE(std::string("after ") + script + step.script);
        script += step.script;
        // The opening screens throw away what is typed ahead of them.
        ASSERT_TRUE(terminal.WaitUntilIdle());
        step.type(terminal);
        ASSERT_TRUE(showing(step.shows)) << WindowText(terminal);
        for (; resize < c.resizes.size() && c.resizes[resize].first == i; ++resize) {
            terminal.Resize(c.resizes[resize].second.columns, c.resizes[resize].second.rows);
        }
        const console::ScreenModel model = HeadlessScreen(script, mono);
        const auto drawn = [&] {
            return ScreenMatches(terminal, model, c.depth) &&
                   console::AroundTheScreenBlank(terminal, PlacementOf(terminal));
        };
        ASSERT_TRUE(terminal.WaitFor(drawn, kWaitMs))
            << ScreenMatches(terminal, model, c.depth).message() << "\n"
            << console::AroundTheScreenBlank(terminal, PlacementOf(terminal)).message() << "\n"
            << WindowText(terminal);
    }
    terminal.Character('x');
    const auto status = terminal.WaitForExit(kWaitMs);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_TRUE(TerminalLeftAsFound(terminal));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ProgramInALargerWindow,
    ::testing::Values(
        // xterm's size in the reports, with back-colour erase.
        WindowCase{
            "xterm100x30", TerminalEnvironment("xterm-256color"), ColourDepth::kAnsi16, {100, 30}},
        // Konsole's default window, without back-colour erase in the entry.
        WindowCase{
            "tmux110x28", TerminalEnvironment("tmux-256color"), ColourDepth::kAnsi16, {110, 28}},
        // 80 x 25 grown at the notice, shrunk at the menu, grown again in the form, and
        // one column and row more than the screen at the end.
        WindowCase{"xtermResized",
                   TerminalEnvironment("xterm-256color"),
                   ColourDepth::kAnsi16,
                   {80, 25},
                   {{0, {100, 30}}, {2, {90, 27}}, {8, {82, 25}}, {17, {132, 43}}, {20, {81, 26}}}},
        WindowCase{"screen100x30", TerminalEnvironment("screen"), ColourDepth::kAnsi8, {100, 30}},
        WindowCase{"truecolour100x30",
                   TerminalEnvironment("xterm-256color", "truecolor"),
                   ColourDepth::kTrueColour,
                   {100, 30}},
        WindowCase{"linux120x40", TerminalEnvironment("linux"), ColourDepth::kAnsi8, {120, 40}},
        // Reverse video and bold in place of colours.
        WindowCase{"monochrome100x30",
                   TerminalEnvironment("xterm-256color", "", "1"),
                   ColourDepth::kMonochrome,
                   {100, 30}}),
    [](const auto& param) { return std::string(param.param.name); });

// At 100 x 30 the screen's top-left cell is the window's column 11, row 3: the title line
// stands there, nothing before it on its row, and the rows above and below are empty.
TEST(ProgramInALargerWindowPlace, TheTitleLineStandsTenColumnsInAndTwoRowsDown) {
    VtermPty terminal(
        {(kBinary / "kestravon").string(), "--catalog=" + (kBinary / "catalog").string()},
        TerminalEnvironment("xterm-256color"), 100, 30);
    ASSERT_TRUE(terminal.WaitFor([&] { return testing::PictureShown(terminal); }, kWaitMs));
    ASSERT_TRUE(terminal.WaitUntilIdle());
    terminal.Character('x');
    ASSERT_TRUE(
        terminal.WaitFor([&] { return testing::ScreenShows(terminal, "NOTICE", 30); }, kWaitMs));
    ASSERT_TRUE(terminal.WaitUntilIdle());
    terminal.Character(' ');
    ASSERT_TRUE(terminal.WaitFor([&] { return testing::ScreenShows(terminal, "Press [F7]", 30); },
                                 kWaitMs));
    ASSERT_TRUE(terminal.WaitUntilIdle());
    terminal.FunctionKey(7);
    const std::string title =
        "     KESTRAVON Catalog          Vorlan, Incorporated          Spring 1990";
    ASSERT_TRUE(terminal.WaitFor(
        [&] {
            return terminal.RowText(3).substr(0, 10 + title.size()) == std::string(10, ' ') + title;
        },
        kWaitMs))
        << WindowText(terminal);
    for (const int row : {1, 2, 28, 29, 30}) {
        EXPECT_EQ(terminal.RowText(row), std::string(100, ' ')) << "row " << row;
    }
}

}  // namespace
}  // namespace kestravon::e2e
