#include "selection/mechanical_screen.h"

#include <gtest/gtest.h>

#include "tests/selection/selection_fixture.h"

namespace kestravon::selection {
namespace {

using testing::ShellHarness;

const std::string kLeftPick = "\x11\xCD\xCD\xCD\xCD\xCD\xCD\xB9\xB0\xB0\xB0\xB0\xB0\xB0\xB0";
const std::string kRightPick = "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xCC\xCD\xCD\xCD\xCD\xCD\xCD\x10";
const std::string kOpen = "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xBA\xB0\xB0\xB0\xB0\xB0\xB0\xB0";

// The indicator of option row r (1..8): columns 31-45 of screen row 5 + r.
std::string indicator(ShellHarness& h, int r) { return h.row(5 + r).substr(30, 15); }

// Each run starts the inquiry afresh; a script replays the keys that lead to a state.
struct MechanicalScreen : ::testing::Test {
    explicit MechanicalScreen(bool mono = false) : h(false, mono) {
        testing::writeSeriesIndex(h.catalog,
                                  testing::headersFor({"CWLSSLBS", "CCLSSLTS", "CCLSSLBS"}));
        h.shell.HelpPages.set(16, testing::helpPage("Mechanical Inquiry", {"Pick a side"}));
    }
    std::string run(std::string_view keys, const std::string& previous = "") {
        std::string result = "unset";
        testing::runScreen(h, keys, [&] { result = MechanicalInquiry(h.shell, previous); });
        return result;
    }
    void runOpen(std::string_view keys, const std::string& previous = "") {
        testing::runScreenUntilOutOfKeys(h, keys, [&] { MechanicalInquiry(h.shell, previous); });
    }
    ShellHarness h;
};

TEST_F(MechanicalScreen, FrameRowsAndHintAsDrawn) {
    runOpen("");
    EXPECT_EQ(h.row(5).substr(9, 57), "\xC9" + std::string(12, '\xCD') +
                                          " Parameter INQUIRY: Mechanical " +
                                          std::string(12, '\xCD') + "\xBB");
    EXPECT_EQ(h.row(6).substr(9, 57),
              "\xBA          Commercial" + kOpen + "Military            \xBA");
    EXPECT_EQ(h.row(11).substr(10, 20), " Less or = to \xAC\" sq.");
    EXPECT_EQ(h.row(11).substr(45, 20), "Greater than \xAC\" sq. ");
    EXPECT_EQ(h.row(12).substr(10, 20), " Bulk/Tube Packaging");
    EXPECT_EQ(h.row(14).substr(9, 57), "\xCC" + std::string(55, '\xC4') + "\xB9");
    EXPECT_EQ(h.row(15).substr(9, 57),
              "\xBA ESC to Exit, F1 for Helper, Choose \x11\xCD\xCD\xCD or \xCD\xCD\xCD\x10, "
              "Enter\xBA");
    EXPECT_EQ(h.row(16).substr(9, 57), "\xC8" + std::string(55, '\xC4') + "\xBC");
    // Colours: the frame, the hint, the open row 1 and the others, the indicators.
    EXPECT_EQ(h.attr(10, 5), 0x1B);
    EXPECT_EQ(h.attr(30, 5), 0x1B);
    EXPECT_EQ(h.attr(10, 15), 0x1B);
    EXPECT_EQ(h.attr(12, 15), 0x1F);
    EXPECT_EQ(h.attr(11, 6), 0x0B);
    EXPECT_EQ(h.attr(65, 6), 0x0B);
    EXPECT_EQ(h.attr(30, 7), 0x1F);
    EXPECT_EQ(h.attr(31, 6), 0x17);
    EXPECT_EQ(h.attr(9, 6), 0x07);  // nothing drawn outside the box
}

TEST_F(MechanicalScreen, PicksFillTheRowsWithoutChoiceAndUpTakesThemBack) {
    runOpen("<Left>");
    EXPECT_EQ(indicator(h, 1), kLeftPick);
    EXPECT_EQ(indicator(h, 2), kOpen);  // C or W
    EXPECT_EQ(h.attr(20, 7), 0x0B);
    EXPECT_EQ(h.attr(20, 6), 0x1F);

    runOpen("<Left><Left>");  // cermet: rows 3 to 6 fill themselves
    EXPECT_EQ(indicator(h, 2), kLeftPick);
    EXPECT_EQ(indicator(h, 3), kLeftPick);  // L leaded
    EXPECT_EQ(indicator(h, 4), kLeftPick);  // S sealed
    EXPECT_EQ(indicator(h, 5), kLeftPick);  // S single-turn
    EXPECT_EQ(indicator(h, 6), kLeftPick);  // L small
    EXPECT_EQ(indicator(h, 7), kOpen);      // B or T
    EXPECT_EQ(h.attr(50, 12), 0x0B);

    // Enter and Down do nothing while a row is open; Up goes back over the filled rows.
    runOpen("<Left><Left><Enter><Down><Up>");
    EXPECT_EQ(indicator(h, 1), kLeftPick);
    for (int r = 2; r <= 8; ++r) EXPECT_EQ(indicator(h, r), kOpen) << r;
    EXPECT_EQ(h.attr(20, 7), 0x0B);
}

TEST_F(MechanicalScreen, ReturnsTheCodeOnceTheLastLetterIsSet) {
    EXPECT_EQ(run("<Left><Right>"), "CWLSSLBS");  // wirewound: one series, filled to the end
    EXPECT_EQ(indicator(h, 2), kRightPick);
    EXPECT_EQ(indicator(h, 8), kLeftPick);
    EXPECT_EQ(h.attr(20, 13), 0x1F);  // no row is current any more
    EXPECT_EQ(run("<Left><Left><Right>"), "CCLSSLTS");
    EXPECT_EQ(indicator(h, 7), kRightPick);
}

TEST_F(MechanicalScreen, EscAndUpAtTheFirstRow) {
    EXPECT_EQ(run("<Up><Esc>"), "");
    EXPECT_EQ(run("<Left><Left><Esc>"), "");
    runOpen("<Up>");
    EXPECT_EQ(indicator(h, 1), kOpen);
    EXPECT_EQ(h.attr(20, 6), 0x0B);
}

TEST_F(MechanicalScreen, ARefusedPickLeavesTheRowOpen) {
    runOpen("<Right>");  // no military series here
    EXPECT_EQ(indicator(h, 1), kOpen);
    EXPECT_EQ(h.attr(20, 6), 0x0B);
}

TEST_F(MechanicalScreen, ACompleteCodeReopensAtTheLastRealChoice) {
    runOpen("", "CCLSSLTS");
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(indicator(h, r), kLeftPick) << r;
    EXPECT_EQ(indicator(h, 7), kOpen);
    EXPECT_EQ(h.attr(20, 12), 0x0B);

    runOpen("", "CWLSSLBS");  // nothing to choose after W: row 2 is open again
    EXPECT_EQ(indicator(h, 1), kLeftPick);
    EXPECT_EQ(indicator(h, 2), kOpen);
    EXPECT_EQ(h.attr(20, 7), 0x0B);
}

TEST_F(MechanicalScreen, F1ShowsItsHelpPageAndPutsTheScreenBack) {
    runOpen("<F1>");
    EXPECT_NE(h.row(14).find("Pick a side"), std::string::npos);
    EXPECT_EQ(h.attr(40, 14), 0x2F);
    runOpen("<F1>x");
    EXPECT_EQ(h.row(14).find("Pick a side"), std::string::npos);
    EXPECT_EQ(h.row(12).substr(10, 20), " Bulk/Tube Packaging");
}

TEST_F(MechanicalScreen, AMissingIndexIsReportedByName) {
    h.catalog.remove("ts.hdr");
    runOpen("");
    EXPECT_NE(h.row(13).find("ts.hdr: not found or not readable"), std::string::npos) << h.row(13);
    EXPECT_EQ(run("x"), "");  // the key closes the message
}

struct MonochromeMechanicalScreen : MechanicalScreen {
    MonochromeMechanicalScreen() : MechanicalScreen(true) {}
};

TEST_F(MonochromeMechanicalScreen, UsesTheMonochromeColours) {
    runOpen("<Left>");
    EXPECT_EQ(h.attr(10, 5), 0x70);
    EXPECT_EQ(h.attr(12, 15), 0x07);
    EXPECT_EQ(h.attr(20, 6), 0x07);
    EXPECT_EQ(h.attr(20, 7), 0x70);
    EXPECT_EQ(h.attr(31, 6), 0x07);
}

}  // namespace
}  // namespace kestravon::selection
