// The real program with the sample catalog inside tmux, a real terminal emulator: from
// the manufacturer picture through the notice, the terms, a submenu and its help, to the
// farewell page and the exit code; through the three look-ups to a result panel each; and
// a parametric selection from the Selection item to a search that finds parts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/console/painted_terminal.h"
#include "tests/support/tmux_session.h"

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
            if (terminal.glyph(column + static_cast<int>(i), row) != want) return false;
        }
        return true;
    };
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t next = bytes.find('\x1b', at + 1);
        const std::size_t end = next == std::string::npos ? bytes.size() : next;
        terminal.feed(bytes.substr(at, end - at));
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
    tmux.keys("Enter");
    EXPECT_TRUE(tmux.waitFor(title)) << tmux.screen();
    seen.browser = tmux.screen();
    EXPECT_EQ(Line(seen.browser, 3).substr(0, firstRow.size()), firstRow) << seen.browser;
    EXPECT_NE(
        Line(seen.browser, 21).find("ARROW keys, PgUp, PgDn, END, HOME, F1, ENTER for results"),
        std::string::npos);
    tmux.keys(keys);
    tmux.keys("Enter");
    EXPECT_TRUE(tmux.waitFor(panelMark)) << tmux.screen();
    seen.panel = tmux.screen();
    tmux.keys("x");
    EXPECT_TRUE(tmux.waitForGone(panelMark)) << tmux.screen();
    EXPECT_NE(tmux.screen().find(title), std::string::npos) << tmux.screen();
    tmux.keys("Escape");
    EXPECT_TRUE(tmux.waitForGone(title)) << tmux.screen();
    return seen;
}

TEST(CatalogSession, ThroughTheThreeLookUpsToAResultPanelEach) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession tmux;
    StartTheSampleCatalog(tmux);
    if (::testing::Test::HasFatalFailure()) return;
    tmux.keys("l");
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("Cross Reference Look-up")) << tmux.screen();

    // Part numbers in four columns of the (RC) form; K jumps to the first K part number.
    const auto part =
        LookUp(tmux, "INQUIRY by Part Number", "\xe2\x95\x91 C70H-(RC) ", "k", "Construction:");
    EXPECT_NE(part.panel.find(" K10P-(RC) "), std::string::npos) << part.panel;
    EXPECT_NE(part.panel.find("Electrical:"), std::string::npos) << part.panel;
    EXPECT_NE(part.panel.find("Commercial Grade"), std::string::npos) << part.panel;
    EXPECT_NE(part.panel.find("Cermet"), std::string::npos) << part.panel;

    // The cross reference: U lands on the first part number with a micro sign.
    tmux.keys("Down");
    const auto cross = LookUp(tmux, "INQUIRY from Industry Cross Reference",
                              "\xe2\x95\x91 BM15-101 ", "u", "Equivalent Vorlan Part Number:");
    EXPECT_NE(cross.panel.find("Part Number: \xc2\xb5SK3-102"), std::string::npos) << cross.panel;
    EXPECT_NE(cross.panel.find("S38J-102-T"), std::string::npos) << cross.panel;
    EXPECT_NE(cross.panel.find("\xc2\xab Press any key to continue \xc2\xbb"), std::string::npos);

    // ZIP prefixes in eight columns; from the end, 0 jumps to 000, whose office is the
    // headquarters (the first field of its line never shows).
    tmux.keys("Down");
    const auto zip = LookUp(tmux, "ZIP Code Locator", "\xe2\x95\x91 000      017      034", "End 0",
                            "Vorlan Headquarters Sales");
    EXPECT_NE(zip.panel.find("2200 Kestrel Parkway"), std::string::npos) << zip.panel;
    EXPECT_EQ(zip.panel.find("HQ|"), std::string::npos) << zip.panel;
    EXPECT_NE(tmux.screen().find("Cross Reference Look-up"), std::string::npos) << tmux.screen();
}

TEST(CatalogSession, FromStartUpToQuitWithTheSampleCatalog) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession tmux;
    StartTheSampleCatalog(tmux);
    if (::testing::Test::HasFatalFailure()) return;
    const std::string menu = tmux.screen();
    EXPECT_EQ(Line(menu, 1),
              "     KESTRAVON Catalog          Vorlan, Incorporated          Spring 1990");
    EXPECT_NE(menu.find("Welcome to the KESTRAVON Catalog"), std::string::npos);
    EXPECT_NE(Line(menu, 3).find("\xe2\x94\x82Selection\xe2\x94\x82"), std::string::npos);
    // The welcome page is yellow on blue.
    EXPECT_NE(tmux.coloured().find("\x1b[93m\x1b[44m"), std::string::npos);

    // Into the first submenu, its help on F1, and back out with Esc twice.
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("Parts Selection")) << tmux.screen();
    tmux.keys("F1");
    ASSERT_TRUE(tmux.waitFor("Parametric Selection finds")) << tmux.screen();
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.waitForGone("Parametric Selection finds")) << tmux.screen();
    EXPECT_NE(tmux.screen().find("ENTER to choose, ESC to return"), std::string::npos);
    tmux.keys("Escape");
    EXPECT_TRUE(tmux.waitForGone("Parts Selection")) << tmux.screen();

    // Q selects Quit on the bar; Enter scrolls the working area out and shows the farewell.
    tmux.keys("q");
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("Thank you")) << tmux.screen();
    tmux.keys("x");
    EXPECT_EQ(tmux.exitStatus(), 0);
}

TEST(CatalogSession, FromTheSelectionItemToASearchThatFindsParts) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession tmux;
    StartTheSampleCatalog(tmux);
    if (HasFatalFailure()) return;

    // Selection, then its first item: the mechanical inquiry, every row still open.
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("Parts Selection")) << tmux.screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("Parameter INQUIRY: Mechanical")) << tmux.screen();
    std::string screen = tmux.screen();
    EXPECT_NE(Line(screen, 6).find("Commercial░░░░░░░║░░░░░░░Military"), std::string::npos)
        << screen;
    EXPECT_NE(Line(screen, 11).find("Less or = to ¼\" sq.░░░░░░░║░░░░░░░Greater than ¼\" sq."),
              std::string::npos)
        << screen;
    EXPECT_NE(Line(screen, 15).find("Choose ◄═══ or ═══►, Enter"), std::string::npos) << screen;

    // Commercial, wirewound: leaded and sealed fill themselves in; single-turn completes
    // the code CWLSSGBT and its electrical form opens with the series' limits.
    tmux.keys("Left");
    ASSERT_TRUE(tmux.waitFor("Commercial◄══════╣")) << tmux.screen();
    tmux.keys("Right");
    ASSERT_TRUE(tmux.waitFor("Sealed◄══════╣")) << tmux.screen();
    EXPECT_NE(Line(tmux.screen(), 8).find("Leaded◄══════╣"), std::string::npos);
    EXPECT_NE(Line(tmux.screen(), 10).find("Single-turn░░░░░░░║░░░░░░░Multi-turn"),
              std::string::npos);
    tmux.keys("Left");
    ASSERT_TRUE(tmux.waitFor("Parameter INQUIRY: Electrical")) << tmux.screen();
    screen = tmux.screen();
    EXPECT_NE(
        Line(screen, 17).find("Total Resistance  ohms        10║   20000             10║    20000"),
        std::string::npos)
        << screen;
    EXPECT_NE(Line(screen, 18).find("Tolerance         %            5║      10"),
              std::string::npos);
    EXPECT_NE(Line(screen, 11).find("Greater than ¼\" sq."), std::string::npos);  // the pick stays

    // A tolerance of exactly 7 %: no family has it, so the search widens by itself.
    tmux.keys("Down 7 Enter Right 7 Enter");
    ASSERT_TRUE(tmux.waitFor("5║      10              7║        7")) << tmux.screen();
    tmux.keys("F10");
    ASSERT_TRUE(tmux.waitFor("No Exact Match")) << tmux.screen();
    EXPECT_TRUE(tmux.waitFor("28.6%")) << tmux.screen();
    // Two seconds later the notice goes by itself and the parts found are in the results
    // list: it scrolls, pages its columns and sorts, with the wait notice on the terminal.
    ASSERT_TRUE(tmux.waitForGone("No Exact Match")) << tmux.screen();
    ASSERT_TRUE(tmux.waitFor("Results of INQUIRY - ")) << tmux.screen();
    screen = tmux.screen();
    const std::string title = Line(screen, 2);
    const int found = std::stoi(title.substr(title.find("INQUIRY - ") + 10));
    ASSERT_GT(found, 14) << screen;
    EXPECT_NE(Line(screen, 3).find("\xe2\x95\x91Model"), std::string::npos) << screen;
    EXPECT_NE(Line(screen, 4).find("\xe2\x95\x91  1- 14"), std::string::npos) << screen;
    const std::string secondPart = Line(screen, 6).substr(3, 12);
    tmux.keys("Down");
    ASSERT_TRUE(tmux.waitFor("  2- 15")) << tmux.screen();
    EXPECT_EQ(Line(tmux.screen(), 5).substr(3, 12), secondPart);
    const std::string headings = Line(tmux.screen(), 3);
    tmux.keys("Right");
    ASSERT_TRUE(tmux.waitFor([&] { return Line(tmux.screen(), 3) != headings; })) << tmux.screen();
    tmux.keys("Left");
    ASSERT_TRUE(tmux.waitFor([&] { return Line(tmux.screen(), 3) == headings; })) << tmux.screen();
    const std::string output =
        ::testing::TempDir() + "kestravon-e2e-sort-" + std::to_string(::getpid());
    tmux.logOutput(output);
    tmux.keys("F5");
    ASSERT_TRUE(tmux.waitFor("First SORT Parameter")) << tmux.screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("Second SORT Parameter")) << tmux.screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("  1- 14")) << tmux.screen();
    ASSERT_TRUE(tmux.waitForGone("SORT Parameter")) << tmux.screen();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::stringstream sent;
    sent << std::ifstream(output).rdbuf();
    std::filesystem::remove(output);
    EXPECT_TRUE(EverShows(sent.str(), 33, 14, "100.0%")) << "the last progress figure";
    EXPECT_TRUE(EverShows(sent.str(), 35, 16, std::string(10, 'X'))) << "the full bar";

    // Esc: the list goes, and the form is back with the user's limits.
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.waitForGone("Results of INQUIRY")) << tmux.screen();
    EXPECT_NE(Line(tmux.screen(), 18).find("5║      10              7║        7"),
              std::string::npos)
        << tmux.screen();

    // Esc: the mechanical inquiry again, open at the last real choice; Esc: the menu.
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.waitFor("Single-turn░░░░░░░║░░░░░░░Multi-turn")) << tmux.screen();
    EXPECT_NE(Line(tmux.screen(), 9).find("Sealed◄══════╣"), std::string::npos);
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.waitForGone("Parameter INQUIRY")) << tmux.screen();
    EXPECT_NE(tmux.screen().find("ENTER to choose, ESC to return"), std::string::npos);
}

}  // namespace
