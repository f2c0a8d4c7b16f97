// The real program with the sample catalog inside tmux, a real terminal emulator: from
// the manufacturer picture through the notice, the terms, a submenu and its help, to the
// farewell page and the exit code; through the three look-ups to a result panel each; and
// a parametric selection from the Selection item to a search that finds parts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/cp437.h"
#include "console/headless_backend.h"
#include "tests/console/painted_terminal.h"
#include "tests/support/file_text.h"
#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"
#include "tests/support/wait.h"

namespace {

using kestravon::testing::Line;
using kestravon::testing::TmuxSession;

// Whether a terminal fed the bytes in order ever shows text at column, row (counted from
// 1); 'X' in text stands for the shade glyph of the bars. The bytes are fed up to each
// escape sequence, so a frame's cells are looked at as they land, not only at the end.
bool EverShows(const std::string& bytes, int column, int row, const std::string& text) {
    kestravon::console::PaintedTerminal terminal;
    auto shows = [&] {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char32_t want = text[i] == 'X' ? U'\u2592' : static_cast<char32_t>(text[i]);
            if (terminal.Glyph(column + static_cast<int>(i), row) != want) return false;
        }
        return true;
    };
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t next = bytes.find('\x1b', at + 1);
        const std::size_t end = next == std::string::npos ? bytes.size() : next;
        terminal.Feed(bytes.substr(at, end - at));
        if (shows()) return true;
        at = end;
    }
    return false;
}

// Starts the sample catalog in tmux and answers the opening screens up to the menu bar.
void StartTheSampleCatalog(TmuxSession& tmux) {
    const std::filesystem::path binary = KESTRAVON_BINARY_DIR;
    ASSERT_TRUE(std::filesystem::exists(binary / "catalog" / "ts.mnu"));
    kestravon::testing::StartAtTheMenuBar(
        tmux, "cd " + (binary / "catalog").string() +
                  " && TERM=tmux-256color LANG=C.UTF-8 LC_ALL= LC_CTYPE= ../kestravon");
}

// One look-up from its item of the Look-ups menu: the browser titled `title` shows
// `firstRow` on row 3; `keys` then Enter open the panel that shows `panelMark`; a key closes
// it, back to the browser, and Esc closes the browser. The screens of browser and panel.
struct LookupScreens {
    std::string browser;
    std::string panel;
};
LookupScreens LookUp(TmuxSession& tmux, const std::string& title, const std::string& firstRow,
                     const std::string& keys, const std::string& panelMark) {
    LookupScreens seen;
    tmux.Keys("Enter");
    EXPECT_TRUE(tmux.WaitFor(title));
    EXPECT_TRUE(tmux.WaitUntilIdle());
    seen.browser = tmux.Screen();
    EXPECT_EQ(Line(seen.browser, 3).substr(0, firstRow.size()), firstRow) << seen.browser;
    EXPECT_NE(
        Line(seen.browser, 21).find("ARROW keys, PgUp, PgDn, END, HOME, F1, ENTER for results"),
        std::string::npos);
    tmux.Keys(keys);
    tmux.Keys("Enter");
    EXPECT_TRUE(tmux.WaitFor(panelMark));
    EXPECT_TRUE(tmux.WaitUntilIdle());
    seen.panel = tmux.Screen();
    tmux.Keys("x");
    EXPECT_TRUE(tmux.WaitForGone(panelMark));
    EXPECT_NE(tmux.Screen().find(title), std::string::npos) << tmux.Screen();
    tmux.Keys("Escape");
    EXPECT_TRUE(tmux.WaitForGone(title));
    return seen;
}

TEST(CatalogSession, ThroughTheThreeLookUpsToAResultPanelEach) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession tmux;
    StartTheSampleCatalog(tmux);
    if (::testing::Test::HasFatalFailure()) return;
    tmux.Keys("l");
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor("Cross Reference Look-up"));

    // Part numbers in four columns of the (RC) form; K jumps to the first K part number.
    const auto part =
        LookUp(tmux, "INQUIRY by Part Number", "\xe2\x95\x91 C70H-(RC) ", "k", "Construction:");
    EXPECT_NE(part.panel.find(" K10P-(RC) "), std::string::npos) << part.panel;
    EXPECT_NE(part.panel.find("Electrical:"), std::string::npos) << part.panel;
    EXPECT_NE(part.panel.find("Commercial Grade"), std::string::npos) << part.panel;
    EXPECT_NE(part.panel.find("Cermet"), std::string::npos) << part.panel;

    // The cross reference: U lands on the first part number with a micro sign.
    tmux.Keys("Down");
    const auto cross = LookUp(tmux, "INQUIRY from Industry Cross Reference",
                              "\xe2\x95\x91 BM15-101 ", "u", "Equivalent Vorlan Part Number:");
    EXPECT_NE(cross.panel.find("Part Number: \xc2\xb5SK3-102"), std::string::npos) << cross.panel;
    EXPECT_NE(cross.panel.find("S38J-102-T"), std::string::npos) << cross.panel;
    EXPECT_NE(cross.panel.find("\xc2\xab Press any key to continue \xc2\xbb"), std::string::npos);

    // ZIP prefixes in eight columns; from the end, 0 jumps to 000, whose office is the
    // headquarters (the first field of its line never shows).
    tmux.Keys("Down");
    const auto zip = LookUp(tmux, "ZIP Code Locator", "\xe2\x95\x91 000      017      034", "End 0",
                            "Vorlan Headquarters Sales");
    EXPECT_NE(zip.panel.find("2200 Kestrel Parkway"), std::string::npos) << zip.panel;
    EXPECT_EQ(zip.panel.find("HQ|"), std::string::npos) << zip.panel;
    EXPECT_NE(tmux.Screen().find("Cross Reference Look-up"), std::string::npos) << tmux.Screen();
}

TEST(CatalogSession, FromStartUpToQuitWithTheSampleCatalog) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession tmux;
    StartTheSampleCatalog(tmux);
    if (::testing::Test::HasFatalFailure()) return;
    const std::string menu = tmux.Screen();
    EXPECT_EQ(Line(menu, 1),
              "     KESTRAVON Catalog          Vorlan, Incorporated          Spring 1990");
    EXPECT_NE(menu.find("Welcome to the KESTRAVON Catalog"), std::string::npos);
    EXPECT_NE(Line(menu, 3).find("\xe2\x94\x82Selection\xe2\x94\x82"), std::string::npos);
    // The welcome page is yellow on blue.
    EXPECT_NE(tmux.Coloured().find("\x1b[93m\x1b[44m"), std::string::npos);

    // Into the first submenu, its help on F1, and back out with Esc twice.
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor("Parts Selection"));
    tmux.Keys("F1");
    ASSERT_TRUE(tmux.WaitFor("Parametric Selection finds"));
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitForGone("Parametric Selection finds"));
    ASSERT_TRUE(tmux.WaitUntilIdle());
    EXPECT_NE(tmux.Screen().find("ENTER to choose, ESC to return"), std::string::npos);
    tmux.Keys("Escape");
    EXPECT_TRUE(tmux.WaitForGone("Parts Selection"));

    // Q selects Quit on the bar; Enter scrolls the working area out and shows the farewell.
    tmux.Keys("q");
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor("Thank you"));
    tmux.Keys("x");
    EXPECT_EQ(tmux.ExitStatus(), 0);
}

// As at the far end of an SSH connection made from inside tmux or GNU screen: neither TMUX
// nor STY reaches the program, and TERM says xterm-256color. The start-up's questions must
// not show (tmux takes an APC string, the kitty graphics query, for the pane's title), and
// what is drawn must be what the multiplexer can draw: every row of a submenu over the
// welcome page as the headless program has it (tmux 3.3a repeats no box-drawing character
// and screen 4.09 repeats none at all, which xterm's entry offers).
struct FarEnd {
    const char* name;
    bool screen;  // run inside GNU screen, itself inside the test's tmux
};

void PrintTo(const FarEnd& c, std::ostream* os) { *os << c.name; }

class OverSshFrom : public ::testing::TestWithParam<FarEnd> {};

TEST_P(OverSshFrom, TheStartUpShowsNothingAndTheScreensAreWhole) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    const bool screen = GetParam().screen;
    if (screen && kestravon::testing::RunCommand("command -v screen").status != 0) {
        GTEST_SKIP() << "GNU screen is not installed";
    }
    // screen with settings of its own only; when tmux goes it ends, with the program,
    // rather than staying detached.
    const kestravon::testing::TempDir settings("kestravon-screenrc-");
    const std::filesystem::path screenrc = settings.Path() / "screenrc";
    std::ofstream(screenrc) << "autodetach off\n";
    const std::string inside = screen ? "env -u TMUX screen -q -c " + screenrc.string() : "";
    TmuxSession tmux;
    const std::filesystem::path binary = KESTRAVON_BINARY_DIR;
    kestravon::testing::StartAtTheMenuBar(
        tmux, "cd " + (binary / "catalog").string() + " && " + inside +
                  " env -u TMUX -u TMUX_PANE -u STY TERM=xterm-256color LANG=C.UTF-8 LC_ALL= "
                  "LC_CTYPE= ../kestravon");
    if (HasFatalFailure()) return;
    const std::string title = tmux.PaneTitle();
    EXPECT_EQ(title.find("Gi=31"), std::string::npos) << title;
    EXPECT_EQ(title.find("AAAA"), std::string::npos) << title;
    if (!screen) {
        EXPECT_EQ(title, kestravon::testing::RunCommand("hostname").out) << title;
    }
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor("Parts Selection")) << tmux.Screen();
    ASSERT_TRUE(tmux.WaitUntilIdle());  // the whole frame, not half of it
    kestravon::console::HeadlessBackend headless("<Down><Space><F7><Enter>", false);
    kestravon::testing::RunProgram(headless, binary / "catalog");
    const std::string shown = tmux.Screen();
    for (int row = 1; row <= kestravon::console::kRows; ++row) {
        std::string want;
        for (const char ch : headless.LastFrame().RowText(row)) {
            kestravon::console::AppendUtf8(
                want, kestravon::console::Cp437ToUnicode(static_cast<std::uint8_t>(ch)));
        }
        want.erase(want.find_last_not_of(' ') + 1);
        EXPECT_EQ(Line(shown, row), want) << "row " << row;
    }
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitForGone("Parts Selection")) << tmux.Screen();
    tmux.Keys("q");
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor("Thank you")) << tmux.Screen();
    tmux.Keys("x");
    EXPECT_EQ(tmux.ExitStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(Multiplexers, OverSshFrom,
                         ::testing::Values(FarEnd{"tmux", false}, FarEnd{"screen", true}),
                         [](const auto& param) { return std::string(param.param.name); });

// What docs/terminals.md says of tmux's pastes: `paste-buffer -p` (tmux's own C-b ]) brackets the
// text, so an Esc in it is no key and the rest is typed; `paste-buffer` alone does not, and
// Esc O P in it is F1.
TEST(CatalogSession, TmuxPastesBracketedWithPAndNotWithout) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession tmux;
    StartTheSampleCatalog(tmux);
    if (HasFatalFailure()) return;
    tmux.Keys("m Enter Enter");
    ASSERT_TRUE(tmux.WaitFor("Mail/Fax Information Form")) << tmux.Screen();
    kestravon::testing::RunCommand(tmux.Tmux() +
                                   " set-buffer -b text \"$(printf '12/22/26Ann\\033OPLee')\"");
    kestravon::testing::RunCommand(tmux.Tmux() + " paste-buffer -p -b text -t main");
    ASSERT_TRUE(tmux.WaitFor("Name: AnnOPLee")) << tmux.Screen();
    EXPECT_EQ(tmux.Screen().find("Type your entries"), std::string::npos) << tmux.Screen();
    // Without -p: F1, whose help page stays (a key after it in the paste would close it).
    kestravon::testing::RunCommand(tmux.Tmux() + " set-buffer -b keys \"$(printf 'Bo\\033OP')\"");
    kestravon::testing::RunCommand(tmux.Tmux() + " paste-buffer -b keys -t main");
    EXPECT_TRUE(tmux.WaitFor("Type your entries into the underlined fields")) << tmux.Screen();
}

// A pane whose TERM was left at xterm-256color (tmux's default-terminal set so): the
// entry offers REP, which tmux 3.3a ignores after a character outside ASCII. The box
// lines and the shadow of the welcome page come out whole all the same.
TEST(CatalogSession, InTmuxWithAnXtermTermTheBoxLinesAreWhole) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession tmux;
    const std::filesystem::path binary = KESTRAVON_BINARY_DIR;
    kestravon::testing::StartAtTheMenuBar(
        tmux, "cd " + (binary / "catalog").string() +
                  " && TERM=xterm-256color LANG=C.UTF-8 LC_ALL= LC_CTYPE= ../kestravon");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tmux.WaitFor("Welcome to the KESTRAVON Catalog")) << tmux.Screen();
    std::string line;
    for (int i = 0; i < 19; ++i) line += "\xe2\x94\x80";  // ─
    const std::string screen = tmux.Screen();
    EXPECT_NE(screen.find("\xe2\x94\x8c" + line + " Welcome to the KESTRAVON Catalog " + line),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("\xe2\x94\x82\xe2\x96\x92\xe2\x96\x92"), std::string::npos)  // │▒▒
        << screen;
    EXPECT_NE(screen.find("\xe2\x94\x82 Over 170 families"), std::string::npos) << screen;
}

TEST(CatalogSession, FromTheSelectionItemToASearchThatFindsParts) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession tmux;
    StartTheSampleCatalog(tmux);
    if (HasFatalFailure()) return;

    // Selection, then its first item: the mechanical inquiry, every row still open.
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor("Parts Selection"));
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor("Parameter INQUIRY: Mechanical"));
    ASSERT_TRUE(tmux.WaitUntilIdle());
    std::string screen = tmux.Screen();
    EXPECT_NE(Line(screen, 6).find("Commercial░░░░░░░║░░░░░░░Military"), std::string::npos)
        << screen;
    EXPECT_NE(Line(screen, 11).find("Less or = to ¼\" sq.░░░░░░░║░░░░░░░Greater than ¼\" sq."),
              std::string::npos)
        << screen;
    EXPECT_NE(Line(screen, 15).find("Choose ◄═══ or ═══►, Enter"), std::string::npos) << screen;

    // Commercial, wirewound: leaded and sealed fill themselves in; single-turn completes
    // the code CWLSSGBT and its electrical form opens with the series' limits.
    tmux.Keys("Left");
    ASSERT_TRUE(tmux.WaitFor("Commercial◄══════╣"));
    tmux.Keys("Right");
    ASSERT_TRUE(tmux.WaitFor("Sealed◄══════╣"));
    ASSERT_TRUE(tmux.WaitUntilIdle());
    EXPECT_NE(Line(tmux.Screen(), 8).find("Leaded◄══════╣"), std::string::npos);
    EXPECT_NE(Line(tmux.Screen(), 10).find("Single-turn░░░░░░░║░░░░░░░Multi-turn"),
              std::string::npos);
    tmux.Keys("Left");
    ASSERT_TRUE(tmux.WaitFor("Parameter INQUIRY: Electrical"));
    ASSERT_TRUE(tmux.WaitUntilIdle());
    screen = tmux.Screen();
    EXPECT_NE(
        Line(screen, 17).find("Total Resistance  ohms        10║   20000             10║    20000"),
        std::string::npos)
        << screen;
    EXPECT_NE(Line(screen, 18).find("Tolerance         %            5║      10"),
              std::string::npos);
    EXPECT_NE(Line(screen, 11).find("Greater than ¼\" sq."), std::string::npos);  // the pick stays

    // A tolerance of exactly 7 %: no family has it, so the search widens by itself.
    tmux.Keys("Down 7 Enter Right 7 Enter");
    ASSERT_TRUE(tmux.WaitFor("5║      10              7║        7"));
    // What reaches the terminal from here on, for what stands only a while.
    const kestravon::testing::TempDir logDir;
    const auto output = logDir.Path() / "sent";
    const auto sent = [&] { return kestravon::testing::ReadFileText(output); };
    tmux.LogOutput(output.string());
    tmux.Keys("F10");
    // The notice of the widened search stands for two seconds: looked for in what was sent,
    // which a slow look at the screen could miss.
    EXPECT_TRUE(kestravon::testing::WaitUntil([&] {
        return EverShows(sent(), 33, 10, "No Exact Match") && EverShows(sent(), 40, 15, "28.6%");
    })) << tmux.Screen();
    // Two seconds later the notice goes by itself and the parts found are in the results
    // list: it scrolls, pages its columns and sorts, with the wait notice on the terminal.
    ASSERT_TRUE(tmux.WaitForGone("No Exact Match"));
    ASSERT_TRUE(tmux.WaitFor("Results of INQUIRY - "));
    ASSERT_TRUE(tmux.WaitUntilIdle());
    screen = tmux.Screen();
    const std::string title = Line(screen, 2);
    const int found = std::stoi(title.substr(title.find("INQUIRY - ") + 10));
    ASSERT_GT(found, 14) << screen;
    EXPECT_NE(Line(screen, 3).find("\xe2\x95\x91Model"), std::string::npos) << screen;
    EXPECT_NE(Line(screen, 4).find("\xe2\x95\x91  1- 14"), std::string::npos) << screen;
    const std::string secondPart = Line(screen, 6).substr(3, 12);
    tmux.Keys("Down");
    ASSERT_TRUE(tmux.WaitFor("  2- 15"));
    ASSERT_TRUE(tmux.WaitUntilIdle());
    EXPECT_EQ(Line(tmux.Screen(), 5).substr(3, 12), secondPart);
    const std::string headings = Line(tmux.Screen(), 3);
    tmux.Keys("Right");
    ASSERT_TRUE(tmux.WaitFor([&] { return Line(tmux.Screen(), 3) != headings; }));
    tmux.Keys("Left");
    ASSERT_TRUE(tmux.WaitFor([&] { return Line(tmux.Screen(), 3) == headings; }));
    tmux.Keys("F5");
    ASSERT_TRUE(tmux.WaitFor("First SORT Parameter"));
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor("Second SORT Parameter"));
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor("  1- 14"));
    ASSERT_TRUE(tmux.WaitForGone("SORT Parameter"));
    // The last progress figure and the full bar, as they reach the log.
    EXPECT_TRUE(kestravon::testing::WaitUntil([&] {
        return EverShows(sent(), 33, 14, "100.0%") &&
               EverShows(sent(), 35, 16, std::string(10, 'X'));
    }));

    // Esc: the list goes, and the form is back with the user's limits.
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitForGone("Results of INQUIRY"));
    ASSERT_TRUE(tmux.WaitUntilIdle());
    EXPECT_NE(Line(tmux.Screen(), 18).find("5║      10              7║        7"),
              std::string::npos)
        << tmux.Screen();

    // Esc: the mechanical inquiry again, open at the last real choice; Esc: the menu.
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitFor("Single-turn░░░░░░░║░░░░░░░Multi-turn"));
    ASSERT_TRUE(tmux.WaitUntilIdle());
    EXPECT_NE(Line(tmux.Screen(), 9).find("Sealed◄══════╣"), std::string::npos);
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitForGone("Parameter INQUIRY"));
    ASSERT_TRUE(tmux.WaitUntilIdle());
    EXPECT_NE(tmux.Screen().find("ENTER to choose, ESC to return"), std::string::npos);
}

}  // namespace
