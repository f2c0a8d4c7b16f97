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
std::string Indicator(ShellHarness& h, int r) { return h.Row(5 + r).substr(30, 15); }

// Each run starts the inquiry afresh; a script replays the keys that lead to a state.
struct MechanicalScreen : ::testing::Test {
    explicit MechanicalScreen(bool mono = false) : h(false, mono) {
        testing::WriteSeriesIndex(h.catalog,
                                  testing::HeadersFor({"CWLSSLBS", "CCLSSLTS", "CCLSSLBS"}));
        h.program.HelpPages.Set(16, testing::HelpPage("Mechanical Inquiry", {"Pick a side"}));
    }
    std::string Run(std::string_view keys, const std::string& previous = "") {
        std::string result = "unset";
        testing::RunScreen(h, keys, [&] { result = MechanicalInquiry(h.program, previous); });
        return result;
    }
    void RunOpen(std::string_view keys, const std::string& previous = "") {
        testing::RunScreenUntilOutOfKeys(h, keys, [&] { MechanicalInquiry(h.program, previous); });
    }
    ShellHarness h;
};

TEST_F(MechanicalScreen, FrameRowsAndHintAsDrawn) {
    RunOpen("");
    EXPECT_EQ(h.Row(5).substr(9, 57), "\xC9" + std::string(12, '\xCD') +
                                          " Parameter INQUIRY: Mechanical " +
                                          std::string(12, '\xCD') + "\xBB");
    EXPECT_EQ(h.Row(6).substr(9, 57),
              "\xBA          Commercial" + kOpen + "Military            \xBA");
    EXPECT_EQ(h.Row(11).substr(10, 20), " Less or = to \xAC\" sq.");
    EXPECT_EQ(h.Row(11).substr(45, 20), "Greater than \xAC\" sq. ");
    EXPECT_EQ(h.Row(12).substr(10, 20), " Bulk/Tube Packaging");
    EXPECT_EQ(h.Row(14).substr(9, 57), "\xCC" + std::string(55, '\xC4') + "\xB9");
    EXPECT_EQ(h.Row(15).substr(9, 57),
              "\xBA ESC to Exit, F1 for Helper, Choose \x11\xCD\xCD\xCD or \xCD\xCD\xCD\x10, "
              "Enter\xBA");
    EXPECT_EQ(h.Row(16).substr(9, 57), "\xC8" + std::string(55, '\xC4') + "\xBC");
    // Colours: the frame, the hint, the open row 1 and the others, the indicators.
    EXPECT_EQ(h.Attr(10, 5), 0x1B);
    EXPECT_EQ(h.Attr(30, 5), 0x1B);
    EXPECT_EQ(h.Attr(10, 15), 0x1B);
    EXPECT_EQ(h.Attr(12, 15), 0x1F);
    EXPECT_EQ(h.Attr(11, 6), 0x0B);
    EXPECT_EQ(h.Attr(65, 6), 0x0B);
    EXPECT_EQ(h.Attr(30, 7), 0x1F);
    EXPECT_EQ(h.Attr(31, 6), 0x17);
    EXPECT_EQ(h.Attr(9, 6), 0x07);  // nothing drawn outside the box
}

TEST_F(MechanicalScreen, PicksFillTheRowsWithoutChoiceAndUpTakesThemBack) {
    RunOpen("<Left>");
    EXPECT_EQ(Indicator(h, 1), kLeftPick);
    EXPECT_EQ(Indicator(h, 2), kOpen);  // C or W
    EXPECT_EQ(h.Attr(20, 7), 0x0B);
    EXPECT_EQ(h.Attr(20, 6), 0x1F);

    RunOpen("<Left><Left>");  // cermet: rows 3 to 6 fill themselves
    EXPECT_EQ(Indicator(h, 2), kLeftPick);
    EXPECT_EQ(Indicator(h, 3), kLeftPick);  // L leaded
    EXPECT_EQ(Indicator(h, 4), kLeftPick);  // S sealed
    EXPECT_EQ(Indicator(h, 5), kLeftPick);  // S single-turn
    EXPECT_EQ(Indicator(h, 6), kLeftPick);  // L small
    EXPECT_EQ(Indicator(h, 7), kOpen);      // B or T
    EXPECT_EQ(h.Attr(50, 12), 0x0B);

    // Enter and Down do nothing while a row is open; Up goes back over the filled rows.
    RunOpen("<Left><Left><Enter><Down><Up>");
    EXPECT_EQ(Indicator(h, 1), kLeftPick);
    for (int r = 2; r <= 8; ++r) EXPECT_EQ(Indicator(h, r), kOpen) << r;
    EXPECT_EQ(h.Attr(20, 7), 0x0B);
}

TEST_F(MechanicalScreen, ReturnsTheCodeOnceTheLastLetterIsSet) {
    EXPECT_EQ(Run("<Left><Right>"), "CWLSSLBS");  // wirewound: one series, filled to the end
    EXPECT_EQ(Indicator(h, 2), kRightPick);
    EXPECT_EQ(Indicator(h, 8), kLeftPick);
    EXPECT_EQ(h.Attr(20, 13), 0x1F);  // no row is current any more
    EXPECT_EQ(Run("<Left><Left><Right>"), "CCLSSLTS");
    EXPECT_EQ(Indicator(h, 7), kRightPick);
}

TEST_F(MechanicalScreen, EscAndUpAtTheFirstRow) {
    EXPECT_EQ(Run("<Up><Esc>"), "");
    EXPECT_EQ(Run("<Left><Left><Esc>"), "");
    EXPECT_EQ(Run("<Left><#0-27>"), "");  // an extended key whose second code is 27
    RunOpen("<Up>");
    EXPECT_EQ(Indicator(h, 1), kOpen);
    EXPECT_EQ(h.Attr(20, 6), 0x0B);
}

TEST_F(MechanicalScreen, ARefusedPickLeavesTheRowOpen) {
    RunOpen("<Right>");  // no military series here
    EXPECT_EQ(Indicator(h, 1), kOpen);
    EXPECT_EQ(h.Attr(20, 6), 0x0B);
}

TEST_F(MechanicalScreen, ACompleteCodeReopensAtTheLastRealChoice) {
    RunOpen("", "CCLSSLTS");
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(Indicator(h, r), kLeftPick) << r;
    EXPECT_EQ(Indicator(h, 7), kOpen);
    EXPECT_EQ(h.Attr(20, 12), 0x0B);

    RunOpen("", "CWLSSLBS");  // nothing to choose after W: row 2 is open again
    EXPECT_EQ(Indicator(h, 1), kLeftPick);
    EXPECT_EQ(Indicator(h, 2), kOpen);
    EXPECT_EQ(h.Attr(20, 7), 0x0B);
}

TEST_F(MechanicalScreen, F1ShowsItsHelpPageAndPutsTheScreenBack) {
    RunOpen("<F1>");
    EXPECT_NE(h.Row(14).find("Pick a side"), std::string::npos);
    EXPECT_EQ(h.Attr(40, 14), 0x2F);
    RunOpen("<F1>x");
    EXPECT_EQ(h.Row(14).find("Pick a side"), std::string::npos);
    EXPECT_EQ(h.Row(12).substr(10, 20), " Bulk/Tube Packaging");
}

TEST_F(MechanicalScreen, AMissingIndexIsReportedByName) {
    h.catalog.Remove("ts.hdr");
    RunOpen("");
    EXPECT_NE(h.Row(13).find("ts.hdr: not found or not readable"), std::string::npos) << h.Row(13);
    EXPECT_EQ(Run("x"), "");  // the key closes the message
}

TEST_F(MechanicalScreen, RecordsWithAnUnknownLetterAreReportedOnceAndLeftOut) {
    testing::WriteSeriesIndex(
        h.catalog, testing::HeadersFor({"CWLSSLBS", "CQLSSLBT", "CCLSSLTS", "CCLSSLBS"}));
    RunOpen("");
    EXPECT_EQ(h.BoxText(),
              "ts.hdr: series left out, for a letter that no table has at its position:\n"
              "record 2, CQLSSLBT: \"Q\" at position 2 (element)\n"
              "The other series are offered; kestravon-data check lists every problem.\n"
              "\n"
              "Press any key to go back.\n");
    EXPECT_EQ(h.Attr(40, 13), 0x4F);
    // A key closes the box; the three other series are offered, and picks lead to them.
    EXPECT_EQ(Run("x<Left><Right>"), "CWLSSLBS");
    EXPECT_EQ(Run("x<Left><Left><Right>"), "CCLSSLTS");
    // Reopened from the electrical form, the inquiry does not say it again.
    RunOpen("", "CCLSSLTS");
    EXPECT_EQ(h.Row(13).find("left out"), std::string::npos);
    EXPECT_EQ(Indicator(h, 7), kOpen);
}

TEST_F(MechanicalScreen, ManyRecordsLeftOutAreCountedBeyondWhatTheBoxHolds) {
    // Ten left out: three more than the box lists. The first has four unknown letters.
    std::vector<std::string> codes{"CCLSSLBS", "QQLSSAYS"};
    for (const char c : std::string("ABDEFHIJK")) codes.push_back(std::string("CCLSS") + c + "BS");
    testing::WriteSeriesIndex(h.catalog, testing::HeadersFor(codes));
    RunOpen("");
    EXPECT_EQ(h.BoxText(),
              "ts.hdr: series left out, for a letter that no table has at its position:\n"
              "record 2, QQLSSAYS: \"Q\" at position 1 (grade), and 3 more letters\n"
              "record 3, CCLSSABS: \"A\" at position 6 (size)\n"
              "record 4, CCLSSBBS: \"B\" at position 6 (size)\n"
              "record 5, CCLSSDBS: \"D\" at position 6 (size)\n"
              "record 6, CCLSSEBS: \"E\" at position 6 (size)\n"
              "record 7, CCLSSFBS: \"F\" at position 6 (size)\n"
              "record 8, CCLSSHBS: \"H\" at position 6 (size)\n"
              "and 3 more records\n"
              "The other series are offered; kestravon-data check lists every problem.\n"
              "\n"
              "Press any key to go back.\n");
    EXPECT_EQ(Run("x<Left>"), "CCLSSLBS");  // the one left fills itself in

    testing::WriteSeriesIndex(h.catalog, testing::HeadersFor({"CQLSSLBT", "MCLSSLBZ"}));
    RunOpen("");
    EXPECT_NE(h.BoxText().find("No other series is offered"), std::string::npos) << h.BoxText();
    EXPECT_EQ(Run("x"), "");  // nothing left to offer: the box said so, and that is all
}

TEST_F(MechanicalScreen, ASeriesIndexCutShortIsSaidWhenTheSelectionStartsAndItsSeriesOffered) {
    auto bytes = testing::RecordBytes(testing::HeadersFor({"CWLSSLBS", "CCLSSLTS", "CCLSSLBS"}));
    bytes.resize(bytes.size() - 100);  // the third series cut
    h.catalog.WriteBytes("ts.hdr", bytes);
    RunOpen("");
    EXPECT_EQ(h.BoxText(),
              "ts.hdr: cut short: 899 bytes, 2 whole records of 333 bytes and 233 bytes\n"
              "of record 3; only the whole records are read\n"
              "\n"
              "Press any key to go back.\n");
    // A key closes the box, and the two whole series are offered: Commercial leads to
    // Cermet/Carbon or Wirewound, each with one series.
    EXPECT_EQ(Run("x<Left><Right>"), "CWLSSLBS");
    EXPECT_EQ(Run("x<Left><Left>"), "CCLSSLTS");
    // Reopened from the electrical form, the inquiry does not say it again.
    h.console.Screen().ClearWindow();
    RunOpen("", "CCLSSLTS");
    EXPECT_EQ(h.BoxText().find("cut short"), std::string::npos) << h.BoxText();

    // Less than one record: the box says it, and nothing more is said of the file.
    bytes.resize(200);
    h.catalog.WriteBytes("ts.hdr", bytes);
    RunOpen("");
    EXPECT_NE(h.BoxText().find("ts.hdr: cut short: 200 bytes, less than one record of 333"),
              std::string::npos)
        << h.BoxText();
    EXPECT_EQ(Run("x"), "");
}

struct MonochromeMechanicalScreen : MechanicalScreen {
    MonochromeMechanicalScreen() : MechanicalScreen(true) {}
};

TEST_F(MonochromeMechanicalScreen, UsesTheMonochromeColours) {
    RunOpen("<Left>");
    EXPECT_EQ(h.Attr(10, 5), 0x70);
    EXPECT_EQ(h.Attr(12, 15), 0x07);
    EXPECT_EQ(h.Attr(20, 6), 0x07);
    EXPECT_EQ(h.Attr(20, 7), 0x70);
    EXPECT_EQ(h.Attr(31, 6), 0x07);
}

}  // namespace
}  // namespace kestravon::selection
