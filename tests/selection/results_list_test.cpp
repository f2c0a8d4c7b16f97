// The results list on the headless back-end over fixture parts: its frame and headings,
// the bands and values, scrolling, column paging and leaving.

#include "selection/results_list.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/selection/results_fixture.h"

namespace kestravon::testing {
namespace {

using selection::PartRecord;

// Screen row of list line `line` (line 1 is the first heading line).
constexpr int RowOfLine(int line) { return line + 2; }

std::string Cells(ResultsHarness& h, int row, int column, int count) {
    return h.Row(row).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(count));
}

TEST(ResultsList, FrameHeadingsAndPartLinesOfTheUsualMix) {
    ResultsHarness h;
    h.SetParts(NumberedParts(3));
    h.BrowseUntilOut("");
    // Title centred in the 72-wide frame, the box on columns 1-74, shadow to 76.
    EXPECT_EQ(h.Row(2).substr(0, 74), "\xC9" + std::string(17, '\xCD') +
                                          " Results of INQUIRY - 3 part(s) found. " +
                                          std::string(16, '\xCD') + "\xBB");
    EXPECT_EQ(h.Attr(1, 2), 0x0E);
    // Model column 6, then 11, 10, 10, 10, 10, 5, 5: all seven columns fit (67 < 70).
    // A numeric heading ends over the last digit, one left of its column's end; a text
    // column's heading one left of the text's end.
    EXPECT_EQ(
        h.Row(3).substr(0, 75),
        "\xBAModel Resistance       Tol        TC     Power     Turns Term Pack      \xBA\xB1");
    EXPECT_EQ(
        h.Row(4).substr(0, 75),
        "\xBA  1-  3     ohms         %       ppm         W                          \xBA\xB1");
    EXPECT_EQ(h.Attr(2, 3), 0x0F);   // "Model" in the frame's item colour
    EXPECT_EQ(h.Attr(12, 3), 0x0F);  // headings and range in the list's item colour
    EXPECT_EQ(
        h.Row(5).substr(0, 75),
        "\xBAM001          10       1.0       100      0.50        25    PC Bulk     \xBA\xB1");
    EXPECT_EQ(h.Row(7).substr(1, 4), "M003");
    // Separator, the two hint lines, the bottom border, the shadow row.
    EXPECT_EQ(h.Ch(1, 8), 0xCC);
    EXPECT_EQ(Cells(h, 9, 3, 46), "ESC to Exit, F1 for Helper, F5 to sort results");
    EXPECT_EQ(Cells(h, 10, 3, 24), "RIGHT ARROW key to acces");
    EXPECT_EQ(h.Ch(1, 11), 0xC8);
    EXPECT_EQ(h.Ch(74, 11), 0xBC);
    EXPECT_EQ(h.Ch(75, 5), 0xB1);
    EXPECT_EQ(h.Ch(3, 12), 0xB1);
}

TEST(ResultsList, ColumnWidthMixesDecideWhichColumnsShow) {
    struct Case {
        const char* name;
        SeriesColumns columns;
        PartRecord part;
        std::string headingLine;  // screen row 3, columns 2-73
        std::string partLine;     // screen row 5, columns 2-73
    };
    SeriesColumns longTc;
    longTc.heading1[3] = "Temp Coefficnt";  // 14: a 15-wide column 3
    SeriesColumns threeDecimals;
    threeDecimals.decimals = {3, 1, 0, 2, 0};
    const Case cases[] = {
        // 6 + 11 + 10 + 15 + 10 + 10 + 5 = 67; Pack would make 72: columns 1-6 show.
        {"a wide heading", longTc, Part("A1", {10, 1, 100, 0.5, 25}),
         "Model Resistance       Tol Temp Coefficnt     Power     Turns Term",
         "A1            10       1.0            100      0.50        25    PC "},
        // A model of 20 characters widens column 0 (no + 1); 11 decimals widen column 1.
        {"a long model and many decimals", threeDecimals,
         Part("ABCDEFGHIJKLMNOPQRST", {1234567.5, 1, 100, 0.5, 25}),
         // The widest value then abuts the longest model: no space is kept between them.
         "Model                Resistance       Tol        TC     Power",
         "ABCDEFGHIJKLMNOPQRST1234567.500       1.0       100      0.50 "},
        // A model shorter than 6 still gets 6.
        {"a short model", SeriesColumns{}, Part("X", {1, 1, 1, 1, 1}),
         "Model Resistance       Tol        TC     Power     Turns Term Pack",
         "X              1       1.0         1      1.00         1    PC Bulk "},
    };
    for (const Case& c : cases) {
        ResultsHarness h;
        h.state.Header = SeriesHeader(c.columns);
        h.SetParts({c.part});
        h.BrowseUntilOut("");
        const auto padTo72 = [](const std::string& s) {
            return s + std::string(72 - s.size(), ' ');
        };
        EXPECT_EQ(Cells(h, 3, 2, 72), padTo72(c.headingLine)) << c.name;
        EXPECT_EQ(Cells(h, 5, 2, 72), padTo72(c.partLine)) << c.name;
    }
}

// A column is as wide as its widest value text among all the parts: here the smallest
// (negative) tolerance and the largest power, which rounds up to one more digit.
TEST(ResultsList, TheWidestValueOfAnyPartSetsItsColumn) {
    ResultsHarness h;
    h.SetParts({Part("A", {10, 1, 100, 0.5, 25}),
                Part("B", {10, -1234567.75, 100, 9999999.996, 25}),
                Part("C", {10, 5, 100, 3, 25})});
    h.BrowseUntilOut("");
    const std::string spaces(8, ' ');
    const auto from2 = [&h](int row, const std::string& text) {
        return Cells(h, row, 2, static_cast<int>(text.size()));
    };
    // Tol 11 wide ("-1234567.8" and one), Power 12 ("10000000.00" and one).
    const std::string headings =
        "Model Resistance" + spaces + "Tol" + spaces + "TC" + spaces.substr(1) + "Power";
    EXPECT_EQ(from2(3, headings), headings);
    const std::string b =
        "B" + std::string(13, ' ') + "10 -1234567.8" + spaces.substr(1) + "100 10000000.00";
    EXPECT_EQ(from2(6, b), b);
    const std::string c = "C" + std::string(13, ' ') + "10" + spaces + "5.0";
    EXPECT_EQ(from2(7, c), c);
}

TEST(ResultsList, ListLengthsSetTheFrameAndTheRangeIndicator) {
    struct Case {
        int parts;
        int lines;              // N
        const char* range;      // after Down, End and PgDn
        const char* lastModel;  // on the last list line
    } const cases[] = {
        {0, 2, "  1-  0", nullptr},  {1, 3, "  1-  1", "M001"},   {14, 16, "  1- 14", "M014"},
        {15, 16, "  2- 15", "M015"}, {40, 16, " 27- 40", "M040"},
    };
    for (const Case& c : cases) {
        ResultsHarness h;
        h.SetParts(NumberedParts(c.parts));
        h.BrowseUntilOut("<Down><End><PgDn>");
        const int bottom = c.lines + 6;
        EXPECT_EQ(h.Ch(1, bottom), 0xC8) << c.parts << " parts";
        EXPECT_EQ(h.Ch(1, c.lines + 3), 0xCC) << c.parts << " parts";
        EXPECT_EQ(Cells(h, 4, 2, 7), c.range) << c.parts << " parts";
        if (c.lastModel) {
            EXPECT_EQ(Cells(h, RowOfLine(c.lines), 2, 4), c.lastModel) << c.parts << " parts";
        }
    }
}

TEST(ResultsList, PartsComeInBandsOfThreeAcrossTheWholeLine) {
    for (const bool mono : {false, true}) {
        ResultsHarness h(mono);
        h.SetParts(NumberedParts(8));
        h.BrowseUntilOut("");
        const std::uint8_t first = mono ? 0x70 : 0x1B;
        const std::uint8_t second = mono ? 0x0F : 0x0B;
        const std::uint8_t expected[] = {first, first, first, second, second, second, first, first};
        for (int n = 1; n <= 8; ++n) {
            EXPECT_EQ(h.Attr(2, RowOfLine(n + 2)), expected[n - 1]) << n << (mono ? " mono" : "");
            EXPECT_EQ(h.Attr(73, RowOfLine(n + 2)), expected[n - 1]) << n;
        }
        EXPECT_EQ(h.Attr(1, 2), mono ? 0x70 : 0x0E);
        EXPECT_EQ(h.Attr(12, 3), mono ? 0x07 : 0x0F);  // the list's own item colour
        EXPECT_EQ(h.Attr(2, 3), mono ? 0x70 : 0x0F);   // "Model": the frame's
        EXPECT_EQ(h.Attr(2, 4), mono ? 0x07 : 0x0F);   // the range indicator
    }
}

TEST(ResultsList, ZeroShowsAsDashesAndNegativeValuesAsNumbers) {
    ResultsHarness h;
    h.SetParts({Part("Z1", {0, -1.25, 0, -0.004, 7})});
    h.BrowseUntilOut("");
    // Only a stored zero shows dashes; -0.004 at two decimals is negative, a rounded -0.00.
    EXPECT_EQ(Cells(h, 5, 2, 58), "Z1       ----         -1.3    ----       -0.00         7  ");
    // The band of the dashes' field runs on to its end.
    EXPECT_EQ(h.Attr(17, 5), 0x1B);
}

TEST(ResultsList, ScrollingStopsAtBothEnds) {
    struct Step {
        const char* keys;
        const char* range;
        const char* firstModel;
    } const steps[] = {
        {"<Up><PgUp><Home>", "  1- 14", "M001"},  // nothing above the first part
        {"<Down>", "  2- 15", "M002"},
        {"<PgDn>", "  7- 20", "M007"},  // 13 lines asked, stopped at the last part
        {"<Down><End>", "  7- 20", "M007"},
        {"<Up>", "  6- 19", "M006"},
        {"<PgUp>", "  1- 14", "M001"},
        {"<End>", "  7- 20", "M007"},
        {"<Home>", "  1- 14", "M001"},
    };
    std::string script;
    for (const Step& step : steps) {
        script += step.keys;
        ResultsHarness run;
        run.SetParts(NumberedParts(20));
        run.BrowseUntilOut(script);
        {
            EXPECT_EQ(Cells(run, 4, 2, 7), step.range) << script;
            EXPECT_EQ(Cells(run, 5, 2, 4), step.firstModel) << script;
            // The lines moved by the scroll are the lines a full drawing gives.
            for (int line = 3; line <= 16; ++line) {
                const int n = std::stoi(Cells(run, 5, 3, 3)) + line - 3;
                EXPECT_EQ(Cells(run, RowOfLine(line), 2, 4),
                          NumberedParts(20)[static_cast<std::size_t>(n - 1)].ModelNumber)
                    << script << " line " << line;
                EXPECT_EQ(run.Attr(40, RowOfLine(line)), ((n - 1) / 3) % 2 ? 0x0B : 0x1B);
            }
        }
    }
}

TEST(ResultsList, HomeAndEndStopAsSoonAsAKeyIsWaiting) {
    {
        // Typed ahead: End finds a key waiting and does not move at all.
        ResultsHarness h;
        h.SetParts(NumberedParts(30));
        h.BrowseUntilOut("{<End><Right>}");
        EXPECT_EQ(Cells(h, 4, 2, 7), "  1- 14");
    }
    {
        // A key pressed while End is under way: three steps, then it stops.
        ResultsHarness h;
        h.SetParts(NumberedParts(30));
        h.backend.PressDuringWork(3, console::PlainKey('x'));
        h.BrowseUntilOut("<End>");
        EXPECT_EQ(Cells(h, 4, 2, 7), "  4- 17");
    }
    {
        // End runs its 19 rounds to the last part; Home then makes five steps.
        ResultsHarness h;
        h.SetParts(NumberedParts(30));
        h.backend.PressDuringWork(19 + 5, console::PlainKey('x'));
        h.BrowseUntilOut("<End><Home>");
        EXPECT_EQ(Cells(h, 4, 2, 7), " 12- 25");
    }
}

TEST(ResultsList, ColumnPagingStopsAtItsLimits) {
    const auto headingLine = [](ResultsHarness& h) { return Cells(h, 3, 2, 72); };
    {
        // Every column fits: RIGHT and LEFT change nothing.
        ResultsHarness h;
        h.SetParts(NumberedParts(3));
        h.BrowseUntilOut("<Right><Left>");
        EXPECT_EQ(headingLine(h).substr(0, 16), "Model Resistance");
    }
    {
        // Columns 1-6 fit; RIGHT shows 2-7, and then no further.
        SeriesColumns columns;
        columns.heading1[3] = "Temp Coefficnt";
        ResultsHarness h;
        h.state.Header = SeriesHeader(columns);
        h.SetParts(NumberedParts(3));
        h.BrowseUntilOut("<Right><Right>");
        EXPECT_EQ(headingLine(h), "Model       Tol Temp Coefficnt     Power     Turns Term Pack" +
                                      std::string(12, ' '));
        EXPECT_EQ(Cells(h, 4, 2, 15), "  1-  3       %");
        EXPECT_EQ(Cells(h, 5, 2, 62),
                  "M001        1.0            100      0.50        25    PC Bulk ");
        h.BrowseUntilOut("<Right><Left><Left>");
        EXPECT_EQ(headingLine(h).substr(0, 16), "Model Resistance");
    }
    {
        // Not even the first value column fits next to the model: model numbers only,
        // until RIGHT moves past it.
        SeriesColumns columns;
        columns.decimals = {11, 1, 0, 2, 0};
        ResultsHarness h;
        h.state.Header = SeriesHeader(columns);
        h.SetParts({Part("ABCDEFGHIJKLMNOPQRST", {1e38, 1, 100, 0.5, 25})});
        h.BrowseUntilOut("");
        EXPECT_EQ(headingLine(h), "Model" + std::string(67, ' '));
        EXPECT_EQ(Cells(h, 5, 2, 72), "ABCDEFGHIJKLMNOPQRST" + std::string(52, ' '));
        EXPECT_EQ(h.Attr(60, 5), 0x1B);
        h.BrowseUntilOut("<Right>");
        EXPECT_EQ(headingLine(h).substr(0, 29), "Model                     Tol");
    }
}

TEST(ResultsList, F1ShowsItsHelpPageAndPutsTheListBack) {
    ResultsHarness h;
    h.SetParts(NumberedParts(20));
    h.BrowseUntilOut("<Down>");
    const auto list = h.console.Screen().ReadBlock();
    h.BrowseUntilOut("<Down><F1>");
    bool helpShown = false;
    for (int row = 1; row <= 24; ++row) {
        const auto at = h.Row(row).find("Scroll the list");
        if (at != std::string::npos) {
            helpShown = true;
            EXPECT_EQ(h.Attr(static_cast<int>(at) + 1, row), 0x2F);
        }
    }
    EXPECT_TRUE(helpShown);
    h.BrowseUntilOut("<Down><F1>x");
    EXPECT_EQ(h.console.Screen().ReadBlock(), list);
}

TEST(ResultsList, EscOrAnExtendedKeyWithCode27LeavesAndReleasesTheParts) {
    for (const char* leave : {"<Esc>", "<#0-27>"}) {
        ResultsHarness h;
        auto& screen = h.console.Screen();
        for (int row = 1; row <= 25; ++row) {
            screen.GotoXy(1, row);
            screen.SetAttribute(static_cast<std::uint8_t>(row));
            screen.Write(std::string(79, static_cast<char>('A' + row)));
        }
        const auto beneath = screen.ReadBlock();
        h.SetParts(NumberedParts(20));
        ASSERT_LT(h.console.Heap().TotalFree(), console::HeapBudget::kAmple);
        // Characters other than Esc do nothing.
        EXPECT_TRUE(h.Browse(std::string("ab <Enter><F7>") + leave)) << leave;
        EXPECT_EQ(screen.ReadBlock(), beneath) << leave;
        EXPECT_EQ(screen.TextWindow(), (console::Window{1, 1, 80, 24}));
        EXPECT_EQ(h.state.FoundCount(), 0);
        EXPECT_EQ(h.console.Heap().TotalFree(), console::HeapBudget::kAmple);
    }
}

TEST(ResultsList, WithoutMemoryForTheFrameItSaysSoAndGoesBack) {
    ResultsHarness h;
    h.SetParts(NumberedParts(20));
    const auto beneath = h.console.Screen().ReadBlock();
    // Room for the list's screen copy, not for the frame's drawing copy.
    h.console.Heap().SetTotal(20 * selection::PartRecord::kSize + console::kScreenBytes + 1000);
    EXPECT_TRUE(h.Browse("x"));
    bool told = false;
    for (int row = 1; row <= 24; ++row) {
        told = told || h.backend.LastFrame().RowText(row).find(
                           "Not enough memory to show the "
                           "parts found.") != std::string::npos;
    }
    EXPECT_TRUE(told);
    EXPECT_EQ(h.console.Screen().ReadBlock(), beneath);
    EXPECT_EQ(h.state.FoundCount(), 0);
}

}  // namespace
}  // namespace kestravon::testing
