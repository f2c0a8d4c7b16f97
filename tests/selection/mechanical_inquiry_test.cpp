/*
 * Checks how series codes are loaded from the index, put in order and then narrowed down one
 * letter at a time. Loading fills a state with codes that picks and back-steps then read, while
 * the selection and its one-based row move together. The pick tests build that state by hand, so
 * they need no index; the loading tests write one into a temporary fixture catalog. Upper-case X
 * runs through all of it: it is neither offered nor counted as a choice, and a code that has it is
 * dropped once it stands last.
 */
#include "selection/mechanical_inquiry.h"

#include <gtest/gtest.h>

#include "tests/selection/selection_fixture.h"
#include "tests/support/table_case.h"

namespace kestravon::selection {
namespace {

using Codes = std::vector<std::string>;

// An upper-case X costs a code its place only when it comes last. CXLOSGBT stays while MCLSMGBS
// follows it, but with CXLSSLBT and MXLSSLBT the second goes first, which leaves the other last,
// so it goes too. Lower-case x only moves a code to the back and never drops it.
TEST(OrderMechanicalCodes, OrdersByteByByteWithXRules) {
    const testing::NamedCase<Codes, Codes> cases[] = {
        {"plain order, a proper prefix first",
         {"MCLSMGBS", "CCLSSLBT", "CCLSSLB", "CCLSSLBS"},
         {"CCLSSLB", "CCLSSLBS", "CCLSSLBT", "MCLSMGBS"}},
        {"a code with X last in file order is dropped", {"CCLSSLBT", "CXLOSGBT"}, {"CCLSSLBT"}},
        {"one that only sorts to the end is dropped before the next pass",
         {"CXLOSGBT", "CCLSSLBT"},
         {"CCLSSLBT"}},
        {"other codes with X stay", {"CXLOSGBT", "MCLSMGBS"}, {"CXLOSGBT", "MCLSMGBS"}},
        {"lower-case x after every other code, those with x byte by byte",
         {"CCxSSLBT", "MCLSMGBS", "CCLxSLBT", "CCLSSLBT"},
         {"CCLSSLBT", "MCLSMGBS", "CCLxSLBT", "CCxSSLBT"}},
        {"only codes with X: nothing left", {"CXLSSLBT", "MXLSSLBT"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Codes codes = c.input;
        OrderMechanicalCodes(codes);
        EXPECT_EQ(codes, c.expected);
    }
}

// The row is the position of the next letter, one more than the selection's length. The codes are
// kept as given and are not ordered here.
MechanicalState StateWith(Codes codes, std::string selection = "") {
    MechanicalState state;
    state.MechanicalCodes = std::move(codes);
    state.MechanicalSelection = std::move(selection);
    state.MechanicalRow = static_cast<int>(state.MechanicalSelection.size()) + 1;
    return state;
}

TEST(MechanicalPicks, RowsWithoutChoiceFillThemselvesAndUpTakesThemBack) {
    MechanicalState state = StateWith({"CCLSSLBS", "CCLSSLTS", "CWLSSLBS"});
    ASSERT_TRUE(PickMechanicalLetter(state, 'C'));
    EXPECT_EQ(state.MechanicalSelection, "C");  // C or W at row 2
    EXPECT_EQ(state.MechanicalRow, 2);
    ASSERT_TRUE(PickMechanicalLetter(state, 'C'));
    EXPECT_EQ(state.MechanicalSelection, "CCLSSL");  // L, S, S, L filled in
    EXPECT_EQ(state.MechanicalRow, 7);

    // UP ARROW: the last letter goes, then every filled one back to the open row 2.
    state.MechanicalSelection.pop_back();
    // The caller removes the last letter and lowers the row itself, and both must change together.
    // BackUpSelection then starts from "CCLSS" at row 6 and passes rows 6 to 3, which offer one
    // letter each, until row 2 offers C and W.
    --state.MechanicalRow;
    BackUpSelection(state);
    EXPECT_EQ(state.MechanicalSelection, "C");
    EXPECT_EQ(state.MechanicalRow, 2);

    ASSERT_TRUE(PickMechanicalLetter(state, 'W'));  // one series left: complete at once
    EXPECT_EQ(state.MechanicalSelection, "CWLSSLBS");
    // Row 9 is one past the eighth letter and marks a complete code.
    EXPECT_EQ(state.MechanicalRow, 9);
}

TEST(MechanicalPicks, XIsNeverFilledInNorCounted) {
    // The carbon series offers X at row 2; only C and W are choices, and after C the
    // rows fill up to the next real difference.
    MechanicalState state = StateWith({"CCLSSLBT", "CWLSSLBT", "CXLOSGBT", "MCLSMGBS"});
    ASSERT_TRUE(PickMechanicalLetter(state, 'C'));
    EXPECT_EQ(state.MechanicalRow, 2);
    // Without CWLSSLBT, row 2 offers only C besides the X, so it fills itself and the rest follows
    // from the single code left.
    MechanicalState alone = StateWith({"CCLSSLBT", "CXLOSGBT", "MCLSMGBS"});
    ASSERT_TRUE(PickMechanicalLetter(alone, 'C'));
    EXPECT_EQ(alone.MechanicalSelection, "CCLSSLBT");  // X at row 2 is no choice
}

// A row may offer one letter, which is filled in, or two, which are a choice; none or three refuse
// the pick.
TEST(MechanicalPicks, APickThatLeadsNowhereIsRefused) {
    struct Case {
        const char* what;
        Codes codes;
        std::string selection;
        char letter;
    };
    const Case cases[] = {
        {"no series has the letter", {"CCLSSLBT", "CCLSSLBS"}, "", 'M'},
        {"only X at the next row", {"CXLSSLBT", "MCLSSLBT"}, "", 'C'},
        {"three letters at the next row", {"CCLSSLBT", "CQLSSLBT", "CWLSSLBT"}, "", 'C'},
        {"a short code ends before the next row", {"CCL", "CWLSSLBT"}, "C", 'C'},
        {"a last letter no series has", {"CCLSSLBS", "CCLSSLBT"}, "CCLSSLB", 'Q'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MechanicalState state = StateWith(c.codes, c.selection);
        // Kept to show that a refused pick leaves no half-filled letters behind, as with "CCL",
        // where L could be filled before the code runs out.
        const MechanicalState before = state;
        EXPECT_FALSE(PickMechanicalLetter(state, c.letter));
        EXPECT_EQ(state.MechanicalSelection, before.MechanicalSelection);
        EXPECT_EQ(state.MechanicalRow, before.MechanicalRow);
    }
}

// Row 3 offers only L after "CC", yet it counts as open because one matching code has no third
// letter.
TEST(MechanicalPicks, BackingUpOverShortCodesStaysInsideThem) {
    MechanicalState state = StateWith({"CC", "CCLSSLBT", "CW"}, "CCLSSLB");
    state.MechanicalRow = 8;
    BackUpSelection(state);
    EXPECT_EQ(state.MechanicalSelection, "CC");  // "CC" ends where the others go on
    EXPECT_EQ(state.MechanicalRow, 3);
}

TEST(LoadMechanicalCodes, HoldsTheFirstFiftySeriesOrdered) {
    testing::FixtureCatalog catalog;
    std::vector<std::string> codes;
    for (int i = 0; i < 60; ++i) {  // 60 codes of the letters each position has
        std::string code;
        for (int p = 1; p <= kMechanicalCodeLength; ++p) {
            // Bit p - 1 of i picks the first or second letter for position p, so i = 5 takes the
            // second letter at positions 1 and 3. Sixty values need six bits, which keeps the
            // codes distinct.
            code += MechanicalCharacteristicAt(p)
                        .letters[static_cast<std::size_t>((i >> (p - 1)) & 1)]
                        .letter;
        }
        codes.push_back(code);
    }
    testing::WriteSeriesIndex(catalog, testing::HeadersFor(codes));
    MechanicalState state;
    EXPECT_EQ(LoadMechanicalCodes(console::CatalogDir(catalog.Dir()), state), "");
    ASSERT_EQ(state.MechanicalCodeCount(), 50);
    // The cut to fifty is made in file order, before sorting; sorting all sixty first could keep
    // different codes.
    Codes expected(codes.begin(), codes.begin() + 50);
    OrderMechanicalCodes(expected);
    EXPECT_EQ(state.MechanicalCodes, expected);
}

// An empty string means success, and any other result is the text of the problem.
TEST(LoadMechanicalCodes, AMissingOrEmptyIndexIsAProblem) {
    testing::FixtureCatalog catalog;
    const console::CatalogDir dir(catalog.Dir());
    MechanicalState state;
    EXPECT_EQ(LoadMechanicalCodes(dir, state), "not found or not readable");
    catalog.WriteBytes("ts.hdr", std::vector<std::uint8_t>(100, 3));  // less than a record
    EXPECT_EQ(LoadMechanicalCodes(dir, state), "holds no series");
    EXPECT_EQ(state.MechanicalCodeCount(), 0);
    testing::WriteSeriesIndex(catalog, testing::HeadersFor({"CXLOSGBT", "MCSSMLXT"}));
    EXPECT_EQ(LoadMechanicalCodes(dir, state),
              "holds no series the inquiry offers (every code has an X)");
}

TEST(LoadMechanicalCodes, LeavesOutCodesWithALetterNoTableHasForItsPosition) {
    testing::FixtureCatalog catalog;
    const console::CatalogDir dir(catalog.Dir());
    // X and x have their role anywhere; "Q" is no element, "W" no sealing, "Z" no turns.
    testing::WriteSeriesIndex(
        catalog, testing::HeadersFor({"MCSSMLTT", "CQLSSLBT", "CCLxSLBT", "CCLWZLBT", "CCLSSLBT"}));
    MechanicalState state;
    EXPECT_EQ(LoadMechanicalCodes(dir, state), "");
    EXPECT_EQ(state.MechanicalCodes, (Codes{"CCLSSLBT", "MCSSMLTT", "CCLxSLBT"}));
    ASSERT_EQ(state.leftOut.size(), 2u);
    // Records count from 1 in file order, and so do the letter positions.
    EXPECT_EQ(state.leftOut[0].record, 2);
    EXPECT_EQ(state.leftOut[0].code, "CQLSSLBT");
    EXPECT_EQ(state.leftOut[0].letters, (std::vector<UnknownMechanicalLetter>{{2, 'Q'}}));
    EXPECT_EQ(state.leftOut[1].record, 4);
    EXPECT_EQ(state.leftOut[1].letters, (std::vector<UnknownMechanicalLetter>{{4, 'W'}, {5, 'Z'}}));
    // Without them the pick of C fills every row: no Q makes row 2 look open.
    state.MechanicalCodes = {"CCLSSLBT", "MCSSMLTT"};
    ASSERT_TRUE(PickMechanicalLetter(state, 'C'));
    EXPECT_EQ(state.MechanicalSelection, "CCLSSLBT");

    testing::WriteSeriesIndex(catalog, testing::HeadersFor({"CQLSSLBT", "CXLSSLBT"}));
    EXPECT_EQ(LoadMechanicalCodes(dir, state),
              "holds no series the inquiry offers (every code has an X or a letter that no "
              "table has for its position)");
    // Each load starts this list afresh, since it held two entries before. CXLSSLBT is not in it:
    // its X is a known letter, and ordering is what removes that code.
    EXPECT_EQ(state.leftOut.size(), 1u);
}

}  // namespace
}  // namespace kestravon::selection
