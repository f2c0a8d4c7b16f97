/*
 * Checks the parametric search from its single calculations up to the notices a user sees. A
 * search reads part families from a series data file and keeps those whose tolerance and
 * temperature coefficient lie inside the form's limits. If none does, it widens those limits by
 * the deviation of the nearest family and tries again. The kept families are then expanded into
 * one part per wanted standard resistance, and the parts land in an InquiryState. The first tests
 * call the calculations directly, the SeriesSearch tests run SearchParts on files written for each
 * case, and the SearchScreen tests drive SearchSeries with scripted keys and inspect the frames it
 * presented.
 */
#include "selection/parametric_search.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "selection/edit_limit.h"
#include "selection/family_search.h"
#include "selection/inquiry_form.h"
#include "selection/resistance_expansion.h"
#include "tests/selection/selection_fixture.h"

namespace kestravon::selection {
namespace {

using testing::Family;
using testing::Real;

// The code names both the series header and the data file, so tests that write the file themselves
// must use CCLSSLBS.dat.
constexpr const char* kCode = "CCLSSLBS";

// The deviation is the distance to the missed limit divided by that limit's magnitude: 8 against a
// minimum of 10 gives 2 / 10 = 0.2, and 25 against a maximum of 20 gives 5 / 20 = 0.25. Dividing
// by the signed limit would make the deviation negative for the ranges below zero.
TEST(TestColumn, InclusiveEndsAndRelativeDeviation) {
    struct Case {
        double value, lo, hi;
        bool matches;
        double deviation;
    };
    const Case cases[] = {
        {10, 10, 20, true, 0},        {20, 10, 20, true, 0},
        {15, 10, 20, true, 0},        {8, 10, 20, false, 0.2},
        {25, 10, 20, false, 0.25},    {-5, 0, 20, false, 5},          // 0: per unit
        {3, -10, 0, false, 3},        {-150, -100, -50, false, 0.5},  // against the magnitude
        {-40, -100, -50, false, 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A RecordTest gathers the results of successive columns, so each case needs a new one; a
        // miss left from the case before would spoil the next.
        RecordTest test;
        TestColumn(c.value, {c.lo, c.hi}, test);
        EXPECT_EQ(test.RecordMatches, c.matches);
        EXPECT_DOUBLE_EQ(test.RecordDeviation, c.deviation);
    }
    // Missing both ranges: the larger deviation counts, whichever comes first.
    RecordTest both;
    // 12 lies inside its range and must leave the record matching with no deviation. The next two
    // miss by 20 / 50 = 0.4 and 5 / 20 = 0.25, and the later, smaller one must not replace 0.4.
    TestColumn(12, {10, 20}, both);
    TestColumn(30, {50, 100}, both);  // 0.4
    TestColumn(25, {10, 20}, both);   // 0.25
    EXPECT_FALSE(both.RecordMatches);
    EXPECT_DOUBLE_EQ(both.RecordDeviation, 0.4);
}

// Each standard value in the range asks for itself if some family is made in it, otherwise for the
// nearest made value below. That is why 15 to 600 yields 10, which lies outside the range. With no
// standard value inside, the next one above does the asking: for 600 to 900 that is 1000, and when
// only 500 and 2000 are made it falls back to 500, not up to 2000.
TEST(WantedValues, TheExamplesOfTheResistanceRange) {
    const AvailabilityMask tenFiftyThousand = MaskWith(MaskWith(MaskWith(0, 1), 3), 7);
    const AvailabilityMask fiveHundredTwoThousand = MaskWith(MaskWith(0, 6), 8);
    struct Case {
        const char* what;
        AvailabilityMask made;
        const char* lo;
        const char* hi;
        AvailabilityMask wanted;
    };
    const Case cases[] = {
        {"20 asks for 10, 50 to 500 for 50", tenFiftyThousand, "15", "600",
         MaskWith(MaskWith(0, 1), 3)},
        {"nothing inside: the first value above", tenFiftyThousand, "600", "900", MaskWith(0, 7)},
        {"the value above asks for the one below it", fiveHundredTwoThousand, "600", "900",
         MaskWith(0, 6)},
        {"inclusive ends", tenFiftyThousand, "50", "1000", MaskWith(MaskWith(0, 3), 7)},
        {"only far above: the first value above that is made", MaskWith(0, 20), "10", "100",
         MaskWith(0, 20)},
        {"nothing in or above the range", kAllStandardValues, "6000000", "9000000", 0},
        {"no family made in anything", 0, "10", "5000000", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WantedValues(c.made, Real(c.lo), Real(c.hi)), c.wanted);
    }
}

// The three-digit code is two leading digits and a count of zeros, so "103" stands for 10000 ohms
// and "100" for 10, not 100.
TEST(MemberModelNumber, TheCodeTakesThePlaceOfTheFirstAt) {
    EXPECT_EQ(MemberModelNumber("ABC-@-X", "103"), "ABC-103-X");
    EXPECT_EQ(MemberModelNumber("M80P-@L", "501"), "M80P-501L");
    // Only the first "@" is a placeholder; replacing each one would give A100B100.
    EXPECT_EQ(MemberModelNumber("A@B@", "100"), "A100B@");
    EXPECT_EQ(MemberModelNumber("K10", "254"), "254K10");  // no "@": in front
    // Cut to 20 characters before the "@" goes: what followed it is lost.
    EXPECT_EQ(MemberModelNumber("ABCDEFGHIJKLMNOP@QRS", "105"), "ABCDEFGHIJKLMNOP105");
    // Without an "@" the code goes in front and the same limit of 20 applies: 3 characters of code
    // leave room for 17 of the 20 letters, so R, S and T are lost.
    EXPECT_EQ(MemberModelNumber("ABCDEFGHIJKLMNOPQRST", "105"), "105ABCDEFGHIJKLMNOPQ");
}

// Limits are indexed from 1: resistance, tolerance, temperature coefficient. The default
// coefficient range of 50 to 250 takes in the 100 that most families here are given, so a test
// that leaves it out is about the other two limits.
InquiryForm FormWith(const std::string& resLo, const std::string& resHi, const std::string& tolLo,
                     const std::string& tolHi, const std::string& tcLo = "50",
                     const std::string& tcHi = "250") {
    InquiryForm form = OpenInquiryForm(testing::SeriesHeader(kCode));
    form.InquiryMin[1] = Real(resLo);
    form.InquiryMax[1] = Real(resHi);
    form.InquiryMin[2] = Real(tolLo);
    form.InquiryMax[2] = Real(tolHi);
    form.InquiryMin[3] = Real(tcLo);
    form.InquiryMax[3] = Real(tcHi);
    return form;
}

// Keeps the order of the found parts, so comparing the result also checks that parts follow the
// file's family order and, within a family, rising resistance.
std::vector<std::pair<std::string, double>> PartsOf(const InquiryState& state) {
    std::vector<std::pair<std::string, double>> parts;
    for (const auto& part : state.FoundParts) {
        parts.emplace_back(part.ModelNumber,
                           part.Value(PartRecord::kAvailabilityColumn).ToDouble());
    }
    return parts;
}

using Parts = std::vector<std::pair<std::string, double>>;

// The heap and the state live as long as the test, so a test that searches twice also shows that
// the second search replaces the parts of the first.
struct SeriesSearch : ::testing::Test {
    SearchOutcome Search(const std::vector<PartRecord>& families, const InquiryForm& form) {
        testing::WriteSeriesData(catalog, kCode, families);
        auto file = SeriesDataFile::Open(dir, kCode);
        EXPECT_TRUE(file);
        // Cleared for each search, so that the count of widenings belongs to this call alone.
        widenings.clear();
        return SearchParts(*file, form, heap, state, [this](double d) { widenings.push_back(d); });
    }
    // Must be declared before dir, whose initializer asks it for the directory; members are
    // initialized in the order of their declaration.
    testing::FixtureCatalog catalog;
    console::CatalogDir dir{catalog.Dir()};
    console::HeapBudget heap;
    InquiryState state;
    std::vector<double> widenings;
};

TEST_F(SeriesSearch, KeepsTheFamiliesInsideBothRangesEndsIncluded) {
    // The resistance range is wide open, so only tolerance and coefficient decide. One exact match
    // is enough to prevent widening, which is why the near misses at 9.9 and 20.1 stay out.
    const auto outcome = Search(
        {
            Family("LOW-@", "10", "100", {7}),      // tolerance at the minimum
            Family("HIGH-@", "20", "250", {7}),     // both at the maximum
            Family("BELOW-@", "9.9", "100", {7}),   // misses below
            Family("ABOVE-@", "20.1", "100", {7}),  // misses above
            Family("COLD-@", "15", "49", {7}),      // temperature coefficient below
            Family("HOT-@", "15", "251", {7}),
        },
        FormWith("10", "5000000", "10", "20"));
    EXPECT_EQ(outcome.problem, SearchProblem::kNone);
    EXPECT_EQ(outcome.passes, 1);
    EXPECT_TRUE(widenings.empty());
    EXPECT_EQ(PartsOf(state), (Parts{{"LOW-102", 1000}, {"HIGH-102", 1000}}));
}

// The wanted values come from what the matching families are made in together, and each family
// then supplies only those it has itself. B has no 10 and yields just 50, while C's value 20 is
// made but not wanted.
TEST_F(SeriesSearch, ExpandsFamiliesIntoPartsByStandardValue) {
    // Made only in 10, 50 and 1000 ohms; the range 15 to 600 asks for 10 and 50.
    const auto outcome = Search(
        {
            Family("A-@-X", "10", "100", {1, 3, 7}),
            Family("B@", "10", "100", {3, 7}),
            Family("EMPTY-@", "10", "100", {}),  // no standard value: never a part
            Family("C", "10", "100", {1, 20}),
        },
        FormWith("15", "600", "5", "20"));
    EXPECT_EQ(outcome.passes, 1);
    EXPECT_FALSE(outcome.lowMemory);
    EXPECT_EQ(PartsOf(state),
              (Parts{{"A-100-X", 10}, {"A-500-X", 50}, {"B500", 50}, {"100C", 10}}));
    // The other columns come from the family.
    EXPECT_EQ(state.FoundPart(1).Value(5), Real("10"));
    // FoundPart counts from 1, unlike the FoundParts container behind it.
    EXPECT_EQ(state.FoundPart(1).ColumnText[1], "PC Pins");
    // Each part is charged to the heap at its record size. Once the search is over, the four parts
    // are the only charge left.
    EXPECT_EQ(heap.TotalFree(), console::HeapBudget::kAmple - 4 * PartRecord::kSize);
}

TEST_F(SeriesSearch, ARangeWithoutMadeValuesTakesTheNearestAboveOrBelow) {
    Search({Family("K-@", "10", "100", {6, 8})}, FormWith("600", "900", "5", "20"));
    EXPECT_EQ(PartsOf(state), (Parts{{"K-501", 500}}));
    // With both families in the file, 1000 is the standard value next above the range and K is
    // made in it, so L adds nothing. Judged by its own values alone, L would have offered 500, as
    // the family of the search before did.
    Search({Family("K-@", "10", "100", {7}), Family("L-@", "10", "100", {6, 8})},
           FormWith("600", "900", "5", "20"));
    EXPECT_EQ(PartsOf(state), (Parts{{"K-102", 1000}}));
    Search({Family("K-@", "10", "100", {1, 20})}, FormWith("6000000", "9000000", "5", "20"));
    EXPECT_TRUE(state.FoundParts.empty());
}

// A family's distance is the larger of its two deviations, and the family with the smallest
// distance sets the step. BOTH is closer in tolerance than NEAR, 0.2 against 0.25, but its
// coefficient of 300 is 0.5 above 200, so NEAR decides.
TEST_F(SeriesSearch, NothingFoundWidensByTheNearestDeviation) {
    InquiryForm form = FormWith("10", "5000000", "8", "10", "100", "200");
    const auto outcome = Search(
        {
            Family("FAR-@", "16", "150", {4}),     // 0.6 off
            Family("NEAR-@", "12.5", "150", {4}),  // 0.25 off: the nearest
            Family("BOTH-@", "12", "300", {4}),    // 0.2 and 0.5: counts 0.5
        },
        form);
    // The second pass admits NEAR but still not BOTH: its tolerance of 12 now fits under 12.75,
    // while 300 stays above the widened 255.
    EXPECT_EQ(outcome.passes, 2);
    ASSERT_EQ(widenings.size(), 1u);
    EXPECT_DOUBLE_EQ(widenings[0], 0.25);
    EXPECT_EQ(PartsOf(state), (Parts{{"NEAR-101", 100}}));

    // By 27.5 % of each limit: tolerance 5.8 to 12.75, coefficient 72.5 to 255.
    FamilySearch families;
    testing::WriteSeriesData(catalog, kCode, {Family("NEAR-@", "12.5", "150", {4})});
    auto file = SeriesDataFile::Open(dir, kCode);
    // SearchParts left the caller's form as it was, so this starts again from 8 to 10 and 100 to
    // 200. FindFamilies changes the form it is given, which lets the widened limits be read. The
    // step is 1.1 times the deviation of 0.25: 10 becomes 12.75 and 8 becomes 5.8. The margin puts
    // the nearest family inside the new limit, not just on it.
    families = FindFamilies(*file, form, nullptr);
    EXPECT_NEAR(form.InquiryMin[2].ToDouble(), 5.8, 1e-9);
    EXPECT_NEAR(form.InquiryMax[2].ToDouble(), 12.75, 1e-9);
    EXPECT_NEAR(form.InquiryMin[3].ToDouble(), 72.5, 1e-9);
    EXPECT_NEAR(form.InquiryMax[3].ToDouble(), 255, 1e-9);
    EXPECT_EQ(form.InquiryMax[1], Real("5000000"));  // resistance is never widened
}

// A percentage of 0 is 0, so a zero limit has to move by an absolute amount or the search would
// never reach the family. A negative limit has to move by its magnitude: scaling a minimum of -100
// by 1 - 0.55 would give -45 and narrow the range instead of opening it to -150.
TEST_F(SeriesSearch, ZeroAndNegativeLimitsWidenUntilAFamilyIsFound) {
    struct Case {
        const char* what;
        InquiryForm form;
        PartRecord family;
        double deviation;
    };
    const Case cases[] = {
        {"a maximum of 0", FormWith("10", "5000000", "0", "0"), Family("Z-@", "5", "100", {4}), 5},
        {"a minimum of 0 missed from below", FormWith("10", "5000000", "5", "20", "0", "100"),
         Family("Z-@", "10", "-30", {4}), 30},
        {"negative limits move outward", FormWith("10", "5000000", "5", "20", "-100", "-50"),
         Family("Z-@", "10", "-150", {4}), 0.5},
        {"and from above", FormWith("10", "5000000", "5", "20", "-100", "-50"),
         Family("Z-@", "10", "-40", {4}), 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto outcome = Search({c.family}, c.form);
        EXPECT_EQ(outcome.passes, 2);
        ASSERT_EQ(widenings.size(), 1u);
        EXPECT_DOUBLE_EQ(widenings[0], c.deviation);
        EXPECT_EQ(PartsOf(state), (Parts{{"Z-101", 100}}));
    }
}

// The typed limit and the catalog number must become the same stored value for the inclusive
// comparison to hold. A single pass shows that 4.7 matched exactly, and OVER, a hair above, shows
// that the comparison allows no slack.
TEST_F(SeriesSearch, ATypedLimitEqualToACatalogValueFindsTheFamily) {
    testing::ShellHarness h;
    state.Form = FormWith("10", "5000000", "1", "20");
    state.Form.CursorRow = 2;
    state.Form.CursorInMin = false;
    state.Form.CatalogMin[2] = Real("1");
    // The key that opens the editor is taken from the state, so the typed text is this 4 followed
    // by the ".7" from the keyboard.
    state.lastKey = '4';
    h.backend.Type(".7<Enter>");
    EditLimit(h.program, state);
    const auto outcome =
        Search({Family("EXACT-@", "4.7", "100", {4}), Family("OVER-@", "4.7000001", "100", {4})},
               state.Form);
    EXPECT_EQ(outcome.passes, 1);
    EXPECT_EQ(PartsOf(state), (Parts{{"EXACT-101", 100}}));
}

TEST_F(SeriesSearch, LowMemoryStopsThePartsOfEveryRemainingFamily) {
    // Room above the floor for two parts and one byte: the third part is still made
    // (the floor is not yet crossed), then nothing more.
    heap.SetTotal(kFreeMemoryFloor + 2 * PartRecord::kSize + 1);
    // After two parts one byte is left above the floor, so B-101 is still made and takes the free
    // memory below it. B-201 and all of C are then dropped: the stop holds across families, not
    // just for the one being expanded.
    const auto outcome = Search(
        {
            Family("A-@", "10", "100", {4, 5}),
            Family("B-@", "10", "100", {4, 5}),
            Family("C-@", "10", "100", {4}),
        },
        FormWith("100", "200", "5", "20"));
    EXPECT_TRUE(outcome.lowMemory);
    EXPECT_EQ(PartsOf(state), (Parts{{"A-101", 100}, {"A-201", 200}, {"B-101", 100}}));
}

TEST_F(SeriesSearch, TablesGrowWithWhatIsFound) {
    std::vector<PartRecord> families;
    for (int i = 1; i <= 200; ++i) {
        families.push_back(Family("F" + std::to_string(i) + "-@", "10", "100", {4, 5, 6, 7, 8}));
    }
    Search(families, FormWith("100", "2000", "5", "20"));
    // 200 families with five values each. The last part must be the last family's highest value,
    // which shows that nothing was lost or reordered as the tables grew.
    ASSERT_EQ(state.FoundCount(), 1000);  // past 140 families and 900 parts
    EXPECT_EQ(state.FoundPart(1000).ModelNumber, "F200-202");
    EXPECT_EQ(state.FoundPart(1000).Value(4), Real("2000"));
}

TEST_F(SeriesSearch, AFileWithoutRecordsEndsTheSearch) {
    // 50 bytes are fewer than one record of 77, so the file opens but has nothing to search. It is
    // written by hand because the fixture's Search writes whole records only.
    catalog.WriteBytes(std::string(kCode) + ".dat", std::vector<std::uint8_t>(50, 1));
    auto file = SeriesDataFile::Open(dir, kCode);
    ASSERT_TRUE(file);
    const auto outcome =
        SearchParts(*file, FormWith("10", "5000000", "5", "20"), heap, state, nullptr);
    EXPECT_EQ(outcome.problem, SearchProblem::kNoRecord);
    EXPECT_TRUE(state.FoundParts.empty());
}

// The search run from the form: its notices on the screen.
struct SearchScreen : ::testing::Test {
    // Pages 18 and 21 supply the text of the widening and low-memory notices. The blank lines on
    // page 18 place "Outside them by" on row 14 and leave row 15 free for the percentage.
    SearchScreen() {
        h.program.HelpPages.Set(
            18, testing::HelpPage("No Exact Match", {"", "", "", "Outside them by", "", ""}));
        h.program.HelpPages.Set(21, testing::HelpPage("Memory Full", {"Not all the parts"}));
        header = testing::SeriesHeader(kCode);
        state.Header = header;
        state.Form = OpenInquiryForm(header);
    }
    testing::ShellHarness h;
    SeriesHeader header;
    InquiryState state;
};

TEST_F(SearchScreen, TheWideningNoticeStandsForTwoSecondsWithItsFigure) {
    testing::WriteSeriesData(h.catalog, kCode, {Family("N-@", "25", "100", {4})});
    state.Form.InquiryMax[2] = Real("20");  // 25 is 0.25 above it
    DrawInquiryForm(h.program, state.Form);
    // Esc closes the results list the search hands the parts to.
    testing::RunScreen(h, "<Esc>",
                       [&] { SearchSeries(h.program, state, state.Form, state.Header); });
    // The backend records the requested delay, so this also proves that the notice waits exactly
    // once.
    EXPECT_EQ(h.backend.Delays(), std::vector<int>{2000});
    const auto& frames = h.backend.Frames();
    ASSERT_FALSE(frames.empty());
    // By now the notice has been removed from the screen, so it has to be looked up among the
    // frames recorded on the way.
    const auto notice = std::find_if(frames.begin(), frames.end(), [](const console::Frame& f) {
        return f.RowText(15).substr(37, 7) == "  25.0%";
    });
    ASSERT_NE(notice, frames.end()) << "the notice did not reach the terminal";
    EXPECT_EQ(notice->timeMs, 0);  // shown before the wait, not after it
    EXPECT_EQ(notice->AttrAt(40, 15), 0x1F);
    EXPECT_NE(notice->RowText(14).find("Outside them by"), std::string::npos);
    EXPECT_EQ(notice->AttrAt(35, 14), 0x1E);
    // Afterwards the screen is back, and the form keeps the user's limits.
    EXPECT_EQ(h.Row(15).find("25.0%"), std::string::npos);
    EXPECT_EQ(h.Row(18).substr(61, 8), "      20");
    // The widening worked on limits other than the user's own, so a further search starts again
    // from 20.
    EXPECT_EQ(state.Form.InquiryMax[2], Real("20"));
}

TEST_F(SearchScreen, TheLowMemoryNoticeWaitsForAKey) {
    testing::WriteSeriesData(h.catalog, kCode, {Family("M-@", "10", "100", {4, 5, 6})});
    // Room for one part and a byte: the second part is still made and crosses the floor, and the
    // third is left out.
    h.console.Heap().SetTotal(kFreeMemoryFloor + PartRecord::kSize + 1);
    // The x closes the notice and Esc the results list that follows with the parts already made.
    testing::RunScreen(h, "x<Esc>", [&] { SearchSeries(h.program, state, state.Form, header); });
    EXPECT_EQ(h.Row(14).find("Not all the parts"), std::string::npos);  // put back
    // Without keys the run ends while the notice is still up, so its text and colour can be read
    // from the screen.
    testing::RunScreenUntilOutOfKeys(h, "",
                                     [&] { SearchSeries(h.program, state, state.Form, header); });
    EXPECT_NE(h.Row(14).find("Not all the parts"), std::string::npos) << h.Row(14);
    EXPECT_EQ(h.Attr(40, 14), 0x4F);
    // Shown while the program waits for the key, not only after it.
    EXPECT_NE(h.backend.LastFrame().RowText(14).find("Not all the parts"), std::string::npos);
}

TEST_F(SearchScreen, AMissingOrEmptyDataFileIsReportedByName) {
    testing::RunScreenUntilOutOfKeys(h, "",
                                     [&] { SearchSeries(h.program, state, state.Form, header); });
    EXPECT_NE(h.Row(13).find("CCLSSLBS.dat: not found or not readable"), std::string::npos);
    h.catalog.WriteBytes("CCLSSLBS.dat", {});
    testing::RunScreenUntilOutOfKeys(h, "",
                                     [&] { SearchSeries(h.program, state, state.Form, header); });
    EXPECT_NE(h.Row(13).find("CCLSSLBS.dat: holds no part family"), std::string::npos);
    // One key is enough: no results list opens behind the message, which would need an Esc of its
    // own.
    testing::RunScreen(h, "x", [&] { SearchSeries(h.program, state, state.Form, header); });
}

// Whether a frame presented since frame `from` shows the text.
bool ShownSince(const testing::ShellHarness& h, std::size_t from, std::string_view text) {
    // Looks at one row at a time, so a text that wraps in its box is not found; callers pass a
    // piece that fits on one row.
    const auto& frames = h.backend.Frames();
    for (std::size_t f = from; f < frames.size(); ++f) {
        for (int r = 1; r <= console::kRows; ++r) {
            if (frames[f].RowText(r).find(text) != std::string::npos) return true;
        }
    }
    return false;
}

TEST_F(SearchScreen, ADataFileCutShortIsSaidOnceAVisitAndItsWholeRecordsAreListed) {
    auto bytes = testing::RecordBytes(
        std::vector<PartRecord>(4, Family("A-@", "10", "100", {4, 5})));  // 2 parts each
    // Three whole records and 39 bytes of the fourth: 3 * 77 + 39 = 270. At two parts each, the
    // whole records give the 6 parts expected in the list.
    bytes.resize(3 * PartRecord::kSize + 39);
    h.catalog.WriteBytes("CCLSSLBS.dat", bytes);
    const auto search = [&] { SearchSeries(h.program, state, state.Form, header); };
    testing::RunScreenUntilOutOfKeys(h, "", search);
    EXPECT_EQ(h.BoxText(),
              "CCLSSLBS.dat: cut short: 270 bytes, 3 whole records of 77 bytes and 39\n"
              "bytes of record 4; only the whole records are read\n"
              "\n"
              "Press any key to go back.\n");
    EXPECT_TRUE(ShownSince(h, 0, "File problem"));
    EXPECT_FALSE(ShownSince(h, 0, "part(s) found"));

    // A search run with keys: what it showed, and what it did not.
    const auto expectSearch = [&](InquiryState& visit, std::string_view keys,
                                  const std::vector<std::string_view>& shown,
                                  std::string_view hidden) {
        // Taken before the run, so frames of earlier searches on the same harness cannot satisfy
        // or spoil the checks.
        const std::size_t from = h.backend.Frames().size();
        testing::RunScreen(h, keys, [&] { SearchSeries(h.program, visit, state.Form, header); });
        for (const auto text : shown) EXPECT_TRUE(ShownSince(h, from, text)) << text;
        EXPECT_FALSE(ShownSince(h, from, hidden)) << hidden;
    };
    // A key closes the box, and the list holds the parts of the whole records; searched
    // again in the same inquiry, the list comes at once.
    InquiryState visit;
    // That the notice was given is remembered in the InquiryState: this new one brings the box
    // back for the same file, and its second search goes straight to the list.
    const std::string_view found = "Results of INQUIRY - 6 part(s) found.";
    expectSearch(visit, "x<Esc>", {"cut short: 270 bytes", found}, "holds no part family");
    expectSearch(visit, "<Esc>", {found}, "cut short");

    // Less than one record: the one box, that it is cut short; once said, the next search
    // says what the file holds.
    InquiryState another;
    // A file too short for one record would justify two messages. The first search shows only the
    // cut, and x alone ends it; the second, with the cut already told, reports that no family is
    // held.
    h.catalog.WriteBytes("CCLSSLBS.dat", std::vector<std::uint8_t>(30, 0));
    expectSearch(another, "x", {"CCLSSLBS.dat: cut short: 30 bytes, less than one record"},
                 "holds no part family");
    expectSearch(another, "x", {"CCLSSLBS.dat: holds no part family"}, "cut short");
}

}  // namespace
}  // namespace kestravon::selection
