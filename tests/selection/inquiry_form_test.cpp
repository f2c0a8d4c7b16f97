#include "selection/inquiry_form.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "selection/edit_limit.h"
#include "selection/electrical_inquiry.h"
#include "tests/selection/selection_fixture.h"

namespace kestravon::selection {
namespace {

using testing::Real;
using testing::ShellHarness;

SeriesHeader FormHeader(const testing::SeriesLimits& limits = {"1", "50000000", "0.1", "20", "50",
                                                               "250"}) {
    SeriesHeader header = testing::SeriesHeader("CCLSSLBS", limits);
    header.ColumnDecimals = {2, 0, 0, 0, 2};  // tolerance with two decimals
    return header;
}

TEST(InquiryForm, OpensWithTheSeriesLimitsInBothColumns) {
    const InquiryForm form = OpenInquiryForm(FormHeader());
    EXPECT_EQ(form.CatalogMin[1], Real("1"));
    EXPECT_EQ(form.CatalogMax[1], Real("50000000"));
    EXPECT_EQ(form.CatalogMin[2], Real("0.1"));
    EXPECT_EQ(form.InquiryMax[2], Real("20"));
    EXPECT_EQ(form.InquiryMin[3], Real("50"));
    EXPECT_EQ(form.Decimals[2], 2);
    EXPECT_EQ(form.CursorRow, 1);
    EXPECT_TRUE(form.CursorInMin);
}

struct FormDrawing : ::testing::Test {
    void Draw(ShellHarness& h, const InquiryForm& form) {
        DrawInquiryForm(h.program, form);
        RefreshInquiryForm(h.program, form);
    }
};

TEST_F(FormDrawing, FrameTextsValuesAndColours) {
    ShellHarness h;
    InquiryForm form = OpenInquiryForm(FormHeader());
    form.InquiryMin[2] = Real("0.25");
    Draw(h, form);
    EXPECT_EQ(h.Row(15).substr(1, 72), "\xC9" + std::string(20, '\xCD') +
                                           " Parameter INQUIRY: Electrical " +
                                           std::string(19, '\xCD') + "\xBB");
    EXPECT_EQ(h.Row(16).substr(1, 72),
              "\xBA Parameter         Units    Min     Max          INQUIRY Parameters   \xBA");
    // The user's maximum stands from column 62, an 8-digit one too.
    EXPECT_EQ(h.Row(17).substr(1, 72),
              "\xBA Total Resistance  ohms         1\xBA"
              "50000000       "
              "       1\xBA 50000000   \xBA");
    EXPECT_EQ(h.Row(18).substr(1, 72),
              "\xBA Tolerance         %         0.10\xBA   20.00       "
              "    0.25\xBA    20.00   \xBA");
    EXPECT_EQ(h.Row(19).substr(2, 26),
              " Temp Coefficient  ppm/\xF8"
              "C ");
    EXPECT_EQ(h.Row(20).substr(1, 72),
              "\xBA INQUIRY      "
              "          *** Begin INQUIRY Now ***          "
              "           \xBA");
    EXPECT_EQ(h.Row(21).substr(1, 72), "\xCC" + std::string(70, '\xC4') + "\xB9");
    EXPECT_EQ(h.Row(22).substr(1, 72),
              "\xBA ESC to EXIT, F1 for Helper, Enter Parameters, F10 for INQUIRY        \xBA");
    EXPECT_EQ(h.Row(23).substr(1, 72), "\xC8" + std::string(70, '\xC4') + "\xBC");

    EXPECT_EQ(h.Attr(2, 15), 0x4F);   // frame
    EXPECT_EQ(h.Attr(30, 17), 0x4F);  // series limits
    EXPECT_EQ(h.Attr(55, 17), 0x0E);  // the cursor: row 1, Min
    EXPECT_EQ(h.Attr(65, 17), 0x4E);  // an unchanged cell
    EXPECT_EQ(h.Attr(55, 18), 0x30);  // a raised minimum
    EXPECT_EQ(h.Attr(65, 18), 0x4E);
    EXPECT_EQ(h.Attr(20, 20), 0x4E);  // the button
    EXPECT_EQ(h.Attr(1, 17), 0x07);   // nothing left of the box
}

TEST_F(FormDrawing, CursorOnTheButtonAndAFixedRow) {
    ShellHarness h;
    InquiryForm form = OpenInquiryForm(FormHeader({"1", "50000000", "0.1", "20", "100", "100"}));
    form.CursorRow = kInquiryLine;
    form.InquiryMax[1] = Real("600");
    Draw(h, form);
    EXPECT_EQ(h.Attr(20, 20), 0x0E);
    EXPECT_EQ(h.Attr(55, 17), 0x4E);
    EXPECT_EQ(h.Attr(65, 17), 0x30);  // a lowered maximum
    EXPECT_EQ(h.Attr(55, 19), 0x4F);  // the fixed row's cells in the frame colour
    EXPECT_EQ(h.Attr(65, 19), 0x4F);
}

TEST_F(FormDrawing, MonochromeColours) {
    ShellHarness h(false, true);
    InquiryForm form = OpenInquiryForm(FormHeader({"1", "50000000", "0.1", "20", "100", "100"}));
    form.InquiryMin[2] = Real("0.25");
    Draw(h, form);
    EXPECT_EQ(h.Attr(2, 15), 0x70);
    EXPECT_EQ(h.Attr(55, 17), 0x0F);
    EXPECT_EQ(h.Attr(65, 17), 0x78);
    EXPECT_EQ(h.Attr(55, 18), 0x07);
    EXPECT_EQ(h.Attr(55, 19), 0x70);
    EXPECT_EQ(h.Attr(20, 20), 0x78);
}

TEST(IsLimitText, DigitsWithAtMostOnePointFollowedByADigit) {
    for (const char* text : {"0", "47000", "4.7000", "0.5", "10000000"})
        EXPECT_TRUE(IsLimitText(text)) << text;
    for (const char* text : {"", ".", "5.", "0.", "1.2.3", ".5", "1e5", "-1"}) {
        EXPECT_FALSE(IsLimitText(text)) << text;
    }
}

// EditLimit on its own: the key that started it is in lastKey, the rest is typed.
struct EditCase {
    const char* keys;  // the first character is the starting key
    int row;
    bool inMin;
    const char* min;  // the row's limits afterwards
    const char* max;
};

TEST(EditLimit, KeyTable) {
    const EditCase cases[] = {
        {"47K<Enter>", 1, true, "47000", "50000000"},
        {"47k<Enter>", 1, true, "47000", "50000000"},
        {"1M<Enter>", 1, true, "1000000", "50000000"},
        {"4.7K<Enter>", 1, true, "4.7", "50000000"},  // K appends zeros to the text
        {"1.K<Enter>", 1, true, "1", "50000000"},
        {"100M<Enter>", 1, true, "10000000", "50000000"},  // cut to 8 characters
        {"12<BS>3<Enter>", 1, true, "13", "50000000"},
        {"1<BS><BS><Enter>", 1, true, "1", "50000000"},  // empty: nothing taken
        {"5.<Enter>", 1, true, "1", "50000000"},         // not a number
        {"1.2.3<Enter>", 1, true, "1", "50000000"},
        {"99999999<Enter>", 1, false, "1", "50000000"},  // above the series limit
        {"50000000<Enter>", 1, false, "1", "50000000"},  // equal to it: taken
        {".25<Enter>", 2, true, "0.25", "20"},           // "0." when the point comes first
        {".05<Enter>", 2, true, "0.1", "20"},            // below the series limit
        {"0.1<Enter>", 2, true, "0.1", "20"},
        {"7<Esc>", 2, false, "0.1", "20"},     // Esc takes nothing
        {"7<Right>", 2, false, "0.1", "7"},    // an extended key takes the value
        {"7<Space>", 2, false, "0.1", "20"},   // space: the series limit
        {"2x0<Enter>", 3, true, "50", "250"},  // other keys are ignored: 20
        {"1x00<Enter>", 3, true, "100", "250"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        ShellHarness h;
        InquiryState state;
        state.Form = OpenInquiryForm(FormHeader());
        state.Form.CursorRow = static_cast<std::uint8_t>(c.row);
        state.Form.CursorInMin = c.inMin;
        state.lastKey = static_cast<std::uint8_t>(c.keys[0]);
        h.backend.Type(c.keys + 1);
        EditLimit(h.program, state);
        EXPECT_EQ(state.Form.InquiryMin[c.row], Real(c.min));
        EXPECT_EQ(state.Form.InquiryMax[c.row], Real(c.max));
        EXPECT_EQ(h.backend.KeysLeft(), 0u);
    }
}

TEST(EditLimit, FieldShowsTheTextAndTheEndingKeyStays) {
    ShellHarness h;
    InquiryState state;
    state.Form = OpenInquiryForm(FormHeader());
    state.Form.CursorRow = 2;
    state.lastKey = '.';
    h.backend.Type("<Down>");
    EditLimit(h.program, state);
    EXPECT_EQ(state.lastKey, 0);  // the extended-key prefix: the form reads the scan code
    EXPECT_EQ(h.backend.Frames().back().RowText(18).substr(51, 8), "0.\xB1\xB1\xB1\xB1\xB1\xB1");
    EXPECT_EQ(h.Attr(52, 18), 0x0F);
    EXPECT_EQ(state.Form.InquiryMin[2], Real("0.1"));  // "0." is not a number
}

TEST(EditLimit, AMinimumAboveTheMaximumIsExchanged) {
    ShellHarness h;
    InquiryState state;
    state.Form = OpenInquiryForm(FormHeader());
    state.Form.InquiryMax[1] = Real("600");
    state.lastKey = '9';
    h.backend.Type("00<Enter>");
    EditLimit(h.program, state);
    EXPECT_EQ(state.Form.InquiryMin[1], Real("600"));
    EXPECT_EQ(state.Form.InquiryMax[1], Real("900"));
}

// The form's key loop, through the electrical inquiry over a fixture catalog.
struct FormKeys : ::testing::Test {
    FormKeys() {
        testing::WriteSeriesIndex(
            h.catalog, {testing::SeriesHeader("CCLSSLBS", {"100", "100", "5", "20", "50", "250"}),
                        testing::SeriesHeader("CCLSSLBT")});
        h.program.HelpPages.Set(17, testing::HelpPage("Electrical Inquiry", {"Type a range"}));
    }
    void RunOpen(std::string_view keys) {
        testing::RunScreenUntilOutOfKeys(h, keys,
                                         [&] { ElectricalInquiry(h.program, "CCLSSLBS"); });
    }
    ShellHarness h;
};

TEST_F(FormKeys, TheCursorStartsOnAFixedRowAndSkipsItAfterwards) {
    RunOpen("");
    EXPECT_EQ(h.Attr(55, 17), 0x0E);  // row 1 is fixed (100 to 100), yet the cursor is there
    RunOpen("<Down>");
    EXPECT_EQ(h.Attr(55, 17), 0x4F);
    EXPECT_EQ(h.Attr(55, 18), 0x0E);
    RunOpen("<Down><Up>");  // up from row 2 over the fixed row 1 to the INQUIRY line
    EXPECT_EQ(h.Attr(20, 20), 0x0E);
    RunOpen("<Down><Up><Down>");  // and down from there over it again
    EXPECT_EQ(h.Attr(55, 18), 0x0E);
    RunOpen("<Down><Right><Down>");  // the column stays
    EXPECT_EQ(h.Attr(65, 19), 0x0E);
}

TEST_F(FormKeys, EditsSpaceAndTheInquiryLine) {
    RunOpen("<Down>15<Right>");  // an arrow takes the value, then moves the cursor
    EXPECT_EQ(h.Row(18).substr(51, 8), "      15");
    EXPECT_EQ(h.Attr(55, 18), 0x30);
    EXPECT_EQ(h.Attr(65, 18), 0x0E);
    RunOpen("<Down>15<Right><Left><Space>");  // space puts the series limit back
    EXPECT_EQ(h.Row(18).substr(51, 8), "       5");
    RunOpen("<Down>12<Enter><Up><Up>5");  // digits on the INQUIRY line do nothing
    EXPECT_EQ(h.Row(18).substr(51, 8), "      12");
    EXPECT_EQ(h.Row(20).substr(16, 45), "          *** Begin INQUIRY Now ***          ");
}

TEST_F(FormKeys, F10AnywhereAndEnterOnTheInquiryLineStartTheSearch) {
    // The fixture has no data file: a search that runs says so, naming it.
    const std::string problem = "CCLSSLBS.dat: not found or not readable";
    const auto shown = [&] {
        const auto& frames = h.backend.Frames();
        return std::any_of(frames.begin(), frames.end(), [&](const console::Frame& frame) {
            return frame.RowText(13).find(problem) != std::string::npos;
        });
    };
    RunOpen("<Down><Enter>");  // Enter on a parameter row does nothing
    EXPECT_FALSE(shown());
    RunOpen("<Up><Enter>x");  // the message, then back on the form
    EXPECT_TRUE(shown());
    EXPECT_EQ(h.Row(13).find(problem), std::string::npos);
    EXPECT_EQ(h.Attr(20, 20), 0x0E);
    RunOpen("<Down><F10>");
    EXPECT_NE(h.Row(13).find(problem), std::string::npos) << h.Row(13);
}

TEST_F(FormKeys, F1ShowsTheFormHelp) {
    RunOpen("<F1>x");
    EXPECT_EQ(h.Row(14).find("Type a range"), std::string::npos);
    const auto& frames = h.backend.Frames();
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const console::Frame& frame) {
        return frame.RowText(14).find("Type a range") != std::string::npos;
    }));
    RunOpen("<F1>");
    EXPECT_NE(h.Row(14).find("Type a range"), std::string::npos);
    EXPECT_EQ(h.Attr(40, 14), 0x2F);
}

TEST_F(FormKeys, EscDuringAnEditLeavesTheFormForTheMechanicalInquiry) {
    RunOpen("<Down>15<Esc>");
    EXPECT_NE(h.Row(5).find("Parameter INQUIRY: Mechanical"), std::string::npos);
    // Reopened at the last real choice: CCLSSLB or CCLSSLT at row 8.
    EXPECT_EQ(h.Attr(20, 13), 0x0B);
    // Picking the other series opens its form with its own limits.
    RunOpen("<Down>15<Esc><Right>");
    EXPECT_EQ(h.Row(17).substr(51, 8), "      10");
    EXPECT_EQ(h.Row(18).substr(51, 8), "       5");
}

TEST_F(FormKeys, EscOnTheFormAndOnTheMechanicalScreenEndsTheInquiry) {
    testing::RunScreen(h, "<Esc><Esc>", [&] { ElectricalInquiry(h.program, "CCLSSLBS"); });
    // An extended key whose second code is 27 acts like Esc on both.
    testing::RunScreen(h, "<#0-27><#0-27>", [&] { ElectricalInquiry(h.program, "CCLSSLBS"); });
    testing::RunScreen(h, "", [&] { ElectricalInquiry(h.program, ""); });  // nothing to open
}

}  // namespace
}  // namespace kestravon::selection
