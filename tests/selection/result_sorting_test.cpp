// Sorting the results list: the two parameter menus, the mapping of the second choice,
// the order produced, the progress notice and the list shown again from its top.

#include "selection/result_sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/selection/results_fixture.h"
#include "tests/support/table_case.h"

namespace kestravon::testing {
namespace {

using selection::PartRecord;

std::string Cells(const std::string& row, int column, int count) {
    return row.substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(count));
}

// Model numbers of the found parts in list order.
std::vector<std::string> Models(const selection::InquiryState& state) {
    std::vector<std::string> names;
    for (const PartRecord& p : state.FoundParts) names.push_back(p.ModelNumber);
    return names;
}

TEST(ResultSorting, TheTwoParameterMenus) {
    for (const bool mono : {false, true}) {
        ResultsHarness h(mono);
        h.SetParts(NumberedParts(4));
        h.BrowseUntilOut("<F5>");
        // First menu at column 10, row 5: the five numeric headings.
        EXPECT_EQ(Cells(h.Row(5), 10, 30),
                  "\xC9\xCD\xCD\xCD First SORT Parameter \xCD\xCD\xCD\xBB");
        EXPECT_EQ(h.Attr(10, 5), mono ? 0x70 : 0x4A);
        const char* firstItems[] = {"Resistance", "Tol", "TC", "Power", "Turns"};
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(Cells(h.Row(5 + i), 12, 10).find(firstItems[i - 1]), 0u);
        EXPECT_EQ(Cells(h.Row(12), 12, 26), "ESC to Exit, F1 for Helper");
        h.BrowseUntilOut("<F5><F1>");
        bool help = false;
        for (int row = 1; row <= 24; ++row) {
            help = help || h.Row(row).find("Pick a parameter") != std::string::npos;
        }
        EXPECT_TRUE(help) << "F1 in the menus shows page 8";

        // Third item first: the second menu at column 20, row 7 leaves it out.
        h.BrowseUntilOut("<F5><Down><Down><Enter>");
        EXPECT_EQ(Cells(h.Row(7), 24, 23), " Second SORT Parameter ");
        const char* secondItems[] = {"Resistance", "Tol", "Power", "Turns",
                                     "\xFA\xFA\xFANONE\xFA\xFA\xFA"};
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(Cells(h.Row(7 + i), 22, 10).find(secondItems[i - 1]), 0u) << i;
        }
        EXPECT_EQ(h.Attr(20, 7), mono ? 0x70 : 0x4A);
        EXPECT_NE(h.Ch(10, 5), 0xC9) << "the first menu is gone again";
    }
}

TEST(ResultSorting, SecondMenuPositionsMapBackToParameters) {
    struct Case {
        int first;
        int expected[6];  // for positions 0 (Esc) to 5 (NONE)
    } const cases[] = {
        {1, {0, 2, 3, 4, 5, 1}},
        {3, {0, 1, 2, 4, 5, 3}},
        {5, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        for (int p = 0; p <= 5; ++p) {
            EXPECT_EQ(selection::SecondSortKey(c.first, p), c.expected[p])
                << "first " << c.first << " position " << p;
        }
    }
}

TEST(ResultSorting, OrderByTheFirstKeyThenTheSecondWithZerosBeforePositives) {
    ResultsHarness h;
    h.SetParts({
        Part("A", {5, 2, 0, 0, 0}),
        Part("B", {0, 9, 0, 0, 0}),
        Part("C", {3, 1, 0, 0, 0}),
        Part("D", {5, 1, 0, 0, 0}),
        Part("E", {0, 4, 0, 0, 0}),
        Part("F", {-2, 7, 0, 0, 0}),
        Part("G", {3, 0, 0, 0, 0}),
        Part("H", {0.5, 3, 0, 0, 0}),
        Part("I", {5, 0.5, 0, 0, 0}),
    });
    selection::SortResults(h.program, h.state, 1, 2);
    EXPECT_EQ(Models(h.state),
              (std::vector<std::string>{"F", "E", "B", "H", "G", "C", "I", "D", "A"}));
    // By the second key alone: "NONE" after the second parameter.
    selection::SortResults(h.program, h.state, 2, 2);
    EXPECT_EQ(Models(h.state).front(), "G");
    EXPECT_EQ(Models(h.state).back(), "B");
}

// Keys from a few values, so most parts share them with others: the order is that of a
// stable sort by the two keys, parts equal in both staying in the order they were found.
TEST(ResultSorting, PartsWithEqualKeysKeepTheOrderTheyWereFoundIn) {
    for (const int count : {2, 3, 17, 300, 1025}) {
        std::mt19937 random(static_cast<unsigned>(count));
        std::uniform_int_distribution<int> value(-3, 3);
        std::vector<PartRecord> parts;
        for (int n = 1; n <= count; ++n) {
            parts.push_back(Part("P" + std::to_string(n),
                                 {0.5 * value(random), 0, 10.0 * value(random), 0, 0}));
        }
        ResultsHarness h;
        h.SetParts(parts);
        selection::SortResults(h.program, h.state, 3, 1);
        std::stable_sort(parts.begin(), parts.end(), [](const PartRecord& a, const PartRecord& b) {
            return a.Value(3) < b.Value(3) || (a.Value(3) == b.Value(3) && a.Value(1) < b.Value(1));
        });
        EXPECT_EQ(h.state.FoundParts, parts) << count << " parts";
    }
}

TEST(ResultSorting, MenuChoicesSortTheListAndShowItAgainFromTheTop) {
    const testing::Case<const char*, std::vector<std::string>> cases[] = {
        // Item 3 then the second menu's item 3: parameters 3 (TC) and 4 (Power).
        {"<F5><Down><Down><Enter><Down><Down><Enter>", {"D", "B", "C", "A", "E"}},
        // Item 5 then NONE: parameter 5 (Turns) alone.
        {"<F5><End><Enter><End><Enter>", {"E", "D", "C", "B", "A"}},
    };
    for (const auto& c : cases) {
        ResultsHarness h;
        h.SetParts({
            Part("A", {1, 1, 200, 0.5, 50}),
            Part("B", {2, 1, 100, 0.75, 40}),
            Part("C", {3, 1, 100, 1.0, 30}),
            Part("D", {4, 1, 100, 0.25, 20}),
            Part("E", {5, 1, 300, 0.5, 10}),
        });
        h.BrowseUntilOut(c.input);
        EXPECT_EQ(Models(h.state), c.expected) << c.input;
        for (int n = 1; n <= 5; ++n) {
            EXPECT_EQ(Cells(h.Row(4 + n), 2, 1), c.expected[static_cast<std::size_t>(n - 1)]);
        }
    }
}

TEST(ResultSorting, AfterASortTheListStartsAtPartOneAndValueColumnOne) {
    SeriesColumns columns;
    columns.heading1[3] = "Temp Coefficnt";  // only columns 1-6 fit at first
    ResultsHarness h;
    h.state.Header = SeriesHeader(columns);
    h.SetParts(NumberedParts(30));
    h.BrowseUntilOut("<PgDn><Right><F5><Down><Enter><Enter>");
    EXPECT_EQ(Cells(h.Row(4), 2, 7), "  1- 14");
    EXPECT_EQ(Cells(h.Row(3), 2, 16), "Model Resistance");
    EXPECT_EQ(Cells(h.Row(5), 2, 4), "M001");
}

TEST(ResultSorting, EscInEitherMenuLeavesTheListExactlyAsItWas) {
    SeriesColumns columns;
    columns.heading1[3] = "Temp Coefficnt";
    for (const char* leave : {"<F5><Esc>", "<F5><Down><Enter><Esc>", "<F5><#0-27>"}) {
        ResultsHarness h;
        h.state.Header = SeriesHeader(columns);
        h.SetParts(NumberedParts(30));
        const std::string moved = "<PgDn><Down><Right>";
        h.BrowseUntilOut(moved);
        const auto before = h.console.Screen().ReadBlock();
        const auto order = Models(h.state);
        h.SetParts(NumberedParts(30));
        h.BrowseUntilOut(moved + leave);
        EXPECT_EQ(h.console.Screen().ReadBlock(), before) << leave;
        EXPECT_EQ(Models(h.state), order) << leave;
    }
}

TEST(ResultSorting, F5DoesNothingWithASinglePart) {
    ResultsHarness h;
    h.SetParts(NumberedParts(1));
    h.BrowseUntilOut("");
    const auto before = h.console.Screen().ReadBlock();
    h.SetParts(NumberedParts(1));
    h.BrowseUntilOut("<F5>");
    EXPECT_EQ(h.console.Screen().ReadBlock(), before);
}

// The progress figures as they stood on the screen each time a frame went out while the
// notice was up.
std::vector<std::string> ProgressFrames(const ResultsHarness& h) {
    std::vector<std::string> shown;
    for (const auto& frame : h.backend.Frames()) {
        const std::string figure = Cells(frame.RowText(14), 33, 6);
        if (figure.find('%') == std::string::npos) continue;
        shown.push_back(figure + " " + Cells(frame.RowText(16), 35, 10));
    }
    return shown;
}

TEST(ResultSorting, ProgressFiguresOfTwoAndFourParts) {
    const std::string full(10, '\xB1');
    const std::string sixOfTen = std::string(6, '\xB1') + std::string(4, '\xB0');
    const testing::Case<int, std::vector<std::string>> cases[] = {
        {2, {"100.0% " + full}},
        {4, {" 50.0% " + sixOfTen, "100.0% " + full}},
    };
    for (const auto& c : cases) {
        ResultsHarness h;
        h.SetParts(NumberedParts(c.input));
        h.backend.SetClockStepMs(30);  // every update is worth a frame
        h.BrowseUntilOut("<F5><Enter><Enter>");
        EXPECT_EQ(ProgressFrames(h), c.expected) << c.input << " parts";
        // The notice's own text was up with the figures, in bright white on its black.
        const auto& frames = h.backend.Frames();
        for (const auto& frame : frames) {
            if (frame.RowText(14).find('%') != std::string::npos) {
                EXPECT_EQ(frame.AttrAt(33, 14), 0x0F);
                bool notice = false;
                for (int row = 1; row <= 24; ++row) {
                    notice = notice || frame.RowText(row).find("Please wait") != std::string::npos;
                }
                EXPECT_TRUE(notice);
            }
        }
    }
}

// On a long list the figure is written many times but at most a hundred, each one higher,
// the last 100 %.
TEST(ResultSorting, ProgressFiguresRiseOnALongList) {
    ResultsHarness h;
    std::vector<PartRecord> parts = NumberedParts(1000);
    std::mt19937 random(5);
    std::shuffle(parts.begin(), parts.end(), random);
    h.SetParts(parts);
    h.backend.SetClockStepMs(30);  // every update is worth a frame
    h.BrowseUntilOut("<F5><Enter><Enter>");
    const auto figures = ProgressFrames(h);
    ASSERT_GT(figures.size(), 20u);
    EXPECT_LE(figures.size(), 100u);
    for (std::size_t i = 1; i < figures.size(); ++i) {
        EXPECT_LT(std::stod(figures[i - 1].substr(0, 5)), std::stod(figures[i].substr(0, 5))) << i;
    }
    EXPECT_EQ(figures.back(), "100.0% " + std::string(10, '\xB1'));
}

TEST(ResultSorting, ProgressIsPacedAndItsLastFigureIsSeenBeforeTheList) {
    ResultsHarness h;
    std::vector<PartRecord> parts = NumberedParts(200);
    std::mt19937 random(3);
    std::shuffle(parts.begin(), parts.end(), random);
    h.SetParts(parts);
    h.backend.SetClockStepMs(1);  // each look at the clock stands for 1 ms of work
    h.BrowseUntilOut("<F5><Enter><Enter>");
    const auto figures = ProgressFrames(h);
    // 100 figures; a frame at most every 30 ms of work, but more than one while it works.
    ASSERT_GT(figures.size(), 1u);
    EXPECT_LT(figures.size(), 100u);
    EXPECT_EQ(figures.back(), "100.0% " + std::string(10, '\xB1'));
    // Frames while it works never come closer than the pacing allows; the last figure is
    // sent at once, before the list is drawn again.
    std::vector<long long> times;
    for (const auto& frame : h.backend.Frames()) {
        if (frame.RowText(14).find('%') != std::string::npos) times.push_back(frame.timeMs);
    }
    for (std::size_t i = 1; i + 1 < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 30);
    std::vector<std::string> sorted;
    for (const auto& p : NumberedParts(200)) sorted.push_back(p.ModelNumber);
    EXPECT_EQ(Models(h.state), sorted);
}

TEST(ResultSorting, WithoutMemoryForAMenuTheListSaysSoOnItsHintLine) {
    ResultsHarness h;
    h.SetParts(NumberedParts(20));
    // The list's screen copy and the frame's drawing copy fit; a menu's copy together
    // with the screen the menu saves does not.
    h.console.Heap().SetTotal(20 * PartRecord::kSize + console::kScreenBytes +
                              shell::PanelRecord::kSize + 100);
    h.BrowseUntilOut("<Down>");
    const auto list = h.console.Screen().ReadBlock();
    h.SetParts(NumberedParts(20));
    h.BrowseUntilOut("<Down><F5>");
    EXPECT_EQ(Cells(h.Row(20), 3, 36), "Not enough memory to sort the parts.");
    h.SetParts(NumberedParts(20));
    h.BrowseUntilOut("<Down><F5>x");
    EXPECT_EQ(h.console.Screen().ReadBlock(), list);
}

TEST(ResultSorting, NineHundredPartsSortAndRedrawInGoodTime) {
    ResultsHarness h;
    std::vector<PartRecord> parts;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> value(0, 40);
    for (int n = 1; n <= 900; ++n) {
        parts.push_back(Part("P" + std::to_string(n), {10.0 * value(random), 0.5 * value(random),
                                                       25.0 * value(random), 0, 1}));
    }
    h.SetParts(parts);
    const auto start = std::chrono::steady_clock::now();
    selection::SortResults(h.program, h.state, 1, 3);
    const auto sorted = std::chrono::steady_clock::now();
    selection::ResultsList list(h.program, h.state);
    ASSERT_TRUE(list.BuildResultsPanel());
    const auto drawn = std::chrono::steady_clock::now();
    for (int n = 2; n <= 900; ++n) {
        const PartRecord& a = h.state.FoundPart(n - 1);
        const PartRecord& b = h.state.FoundPart(n);
        ASSERT_TRUE(a.Value(1) < b.Value(1) ||
                    (a.Value(1) == b.Value(1) && a.Value(3) <= b.Value(3)))
            << n;
    }
    const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::printf("sort of 900 parts: %.1f ms; rebuilding and drawing the list: %.2f ms\n",
                ms(sorted - start), ms(drawn - sorted));
    EXPECT_LT(ms(sorted - start), 2000.0);
}

}  // namespace
}  // namespace kestravon::testing
