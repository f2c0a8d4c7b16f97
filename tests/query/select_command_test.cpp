// select: the series from its characteristics, the ranges as people write them, the
// screens' search with its widening and sort, and the same parts as the results list.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "query/commands.h"
#include "selection/electrical_inquiry.h"
#include "selection/inquiry_form.h"
#include "selection/parametric_search.h"
#include "selection/series_files.h"
#include "tests/query/query_fixture.h"

namespace kestravon::query {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class SelectCommand : public ::testing::Test {
  protected:
    SelectCommand() { writeQueryCatalog(h.catalog); }

    CommandResult select(std::vector<std::string_view> arguments) const {
        arguments.insert(arguments.begin(), "select");
        const auto line = parseCommandLine(arguments, std::nullopt);
        EXPECT_TRUE(line.request) << line.error;
        if (!line.request) return {};
        return runSelect(catalog(), *line.request);
    }
    console::CatalogDir catalog() const { return console::CatalogDir(h.catalog.dir()); }

    static std::vector<std::string> partNumbers(const CommandResult& result) {
        std::vector<std::string> numbers;
        for (const auto& row : result.table.rows) numbers.push_back(row.front());
        return numbers;
    }

    // The part numbers the results list shows after the electrical inquiry of the series
    // has run the keys, on a shell of its own over the same catalog; the list must be up,
    // and hold all its parts on one page.
    static std::vector<std::string> listedOnScreen(const std::string& code, std::string_view keys) {
        testing::ShellHarness s;
        writeQueryCatalog(s.catalog);
        s.shell.HelpPages.set(18, testing::helpPage("No Exact Match", {"Outside them by"}));
        s.shell.HelpPages.set(19, testing::helpPage("Sorting", {"Please wait"}));
        testing::runScreenUntilOutOfKeys(s, keys,
                                         [&] { selection::ElectricalInquiry(s.shell, code); });
        const std::string title = "Results of INQUIRY - ";
        const std::string frame = s.row(2);
        const auto at = frame.find(title);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no results list: " << frame;
            return {};
        }
        const int count = std::stoi(frame.substr(at + title.size()));
        EXPECT_LE(count, 14) << "the list's first page does not show every part";
        std::vector<std::string> listed;
        for (int n = 1; n <= std::min(count, 14); ++n) {
            const std::string line = s.row(4 + n).substr(1);
            listed.push_back(line.substr(0, line.find(' ')));
        }
        return listed;
    }

    testing::ShellHarness h;
};

TEST_F(SelectCommand, TheCharacteristicsMustLeaveOneSeries) {
    const auto military = select({"--grade=military"});
    ASSERT_EQ(military.status, kExitFound) << military.error;
    EXPECT_EQ(partNumbers(military), (std::vector<std::string>{"M44-101", "M44-102"}));

    const auto both = select({"--element=cermet"});
    EXPECT_EQ(both.status, kExitUsage);
    EXPECT_EQ(both.error,
              "kestravon-query: element cermet fits 2 series (CCLSSLBT MCSSMLTT): give more "
              "characteristics or --code");
    const auto none = select({"--grade=military", "--mount=leaded"});
    EXPECT_EQ(none.status, kExitNothing);
    EXPECT_EQ(none.error, "kestravon-query: no series is grade military, mounting leaded");
    EXPECT_EQ(select({"--code=CCLSSLBX"}).error, "kestravon-query: no series CCLSSLBX");
}

TEST_F(SelectCommand, WhenNothingLiesWithinTheSearchWidensAndSaysSo) {
    const auto result = select({"--code=CCLSSLBT", "--tolerance=15%..15%", "--tempco=200..200"});
    ASSERT_EQ(result.status, kExitFound) << result.error;
    EXPECT_EQ(partNumbers(result), (std::vector<std::string>{"K10P-102-E", "K10P-103-E"}));
    ASSERT_EQ(result.table.notices.size(), 1u);
    EXPECT_TRUE(
        result.table.notices[0].starts_with("nothing lay within the ranges: widened to tolerance "))
        << result.table.notices[0];
}

TEST_F(SelectCommand, ValuesOutsideTheSeriesOrNotNumbersAreRefused) {
    struct Case {
        std::string_view option;
        std::string error;
    };
    const Case cases[] = {
        {"--resistance=3M", "--resistance=3M is outside the series' 10..2M"},
        {"--tolerance=..2%", "--tolerance=2% is outside the series' 5..20 %"},
        {"--tempco=100..2Q", "--tempco=2Q: "},
    };
    for (const auto& c : cases) {
        const auto result = select({"--code=CCLSSLBT", c.option});
        EXPECT_EQ(result.status, kExitUsage) << c.option;
        EXPECT_TRUE(result.error.starts_with("kestravon-query: " + c.error)) << result.error;
    }
    // A minimum above the maximum is exchanged, as the form does.
    EXPECT_EQ(partNumbers(select({"--code=CCLSSLBT", "--resistance=20K..10K"})),
              partNumbers(select({"--code=CCLSSLBT", "--resistance=10K..20K"})));
}

TEST_F(SelectCommand, AMissingOrEmptyDataFileGetsTheScreensMessage) {
    const std::string dir = h.catalog.dir().string();
    h.catalog.writeBytes("MCSSMLTT.dat", {});
    EXPECT_EQ(select({"--code=MCSSMLTT"}).error,
              "kestravon-query: MCSSMLTT.dat in " + dir + ": holds no part family");
    h.catalog.remove("MCSSMLTT.dat");
    EXPECT_EQ(select({"--code=MCSSMLTT"}).error,
              "kestravon-query: MCSSMLTT.dat in " + dir + ": not found or not readable");
    h.catalog.remove("ts.hdr");
    EXPECT_EQ(select({"--grade=m"}).status, kExitNothing);
}

// The parts in the search's order: families as the file holds them, values ascending.
const std::vector<std::string> kUnsorted{"K10P-102",   "K10P-103",   "K10P-104",  "K10P-103-L",
                                         "K10P-203-L", "K10P-102-E", "K10P-103-E"};

TEST_F(SelectCommand, SortsByOneOrTwoNumericColumns) {
    const auto unsorted = select({"--code=CCLSSLBT"});
    ASSERT_EQ(unsorted.status, kExitFound) << unsorted.error;
    ASSERT_EQ(partNumbers(unsorted), kUnsorted);
    std::map<std::string, std::vector<std::string>> rowOf;
    for (const auto& row : unsorted.table.rows) rowOf[row.front()] = row;
    const auto rowsMovedWhole = [&](const CommandResult& sorted) {
        for (const auto& row : sorted.table.rows) EXPECT_EQ(row, rowOf[row.front()]);
    };

    // Resistance, ties by temperature coefficient: the 10K parts of three families come
    // 50, 100, 250 ppm, which is not their order in the file.
    const auto two = select({"--code=CCLSSLBT", "--sort=Resistance,temp"});
    ASSERT_EQ(two.status, kExitFound) << two.error;
    EXPECT_EQ(partNumbers(two),
              (std::vector<std::string>{"K10P-102", "K10P-102-E", "K10P-103-L", "K10P-103",
                                        "K10P-103-E", "K10P-203-L", "K10P-104"}));
    rowsMovedWhole(two);
    EXPECT_EQ(select({"--code=CCLSSLBT", "--sort=4,3"}).table.rows, two.table.rows);

    // The temperature coefficient alone: 50, 100, 250 ppm, each family's parts together.
    const auto one = select({"--code=CCLSSLBT", "--sort=Temp Coef"});
    ASSERT_EQ(one.status, kExitFound) << one.error;
    std::vector<std::string> tempcos;
    for (const auto& row : one.table.rows) tempcos.push_back(row[3]);
    EXPECT_EQ(tempcos, (std::vector<std::string>{"50", "50", "100", "100", "100", "250", "250"}));
    auto byName = partNumbers(one);
    std::sort(byName.begin(), byName.begin() + 2);
    std::sort(byName.begin() + 2, byName.begin() + 5);
    std::sort(byName.begin() + 5, byName.end());
    EXPECT_EQ(byName, (std::vector<std::string>{"K10P-103-L", "K10P-203-L", "K10P-102", "K10P-103",
                                                "K10P-104", "K10P-102-E", "K10P-103-E"}));
    rowsMovedWhole(one);
    // NONE, as the second menu's last item, is the first parameter alone.
    for (const auto* same : {"--sort=3", "--sort=te,none", "--sort=3,NONE"}) {
        EXPECT_EQ(select({"--code=CCLSSLBT", same}).table.rows, one.table.rows) << same;
    }
}

TEST_F(SelectCommand, ASortByAnythingButAnotherNumericColumnIsRefused) {
    const std::string columns = " (1 Power, 2 Turns, 3 Temp Coef, 4 Resistance, 5 Tolerance)";
    struct Case {
        std::string_view option;
        std::string error;
    };
    const Case cases[] = {
        {"--sort=Colour", "--sort=Colour does not name one numeric column of CCLSSLBT" + columns},
        {"--sort=6", "--sort=6 does not name one numeric column of CCLSSLBT" + columns},
        {"--sort=Pin", "--sort=Pin does not name one numeric column of CCLSSLBT" + columns},
        {"--sort=T", "--sort=T does not name one numeric column of CCLSSLBT" + columns},  // three
        {"--sort=none", "--sort=none does not name one numeric column of CCLSSLBT" + columns},
        {"--sort=res,x", "--sort=x does not name one numeric column of CCLSSLBT" + columns},
        {"--sort=res,4", "--sort=res,4: the second parameter is another column, or NONE"},
    };
    for (const auto& c : cases) {
        const auto result = select({"--code=CCLSSLBT", c.option});
        EXPECT_EQ(result.status, kExitUsage) << c.option;
        EXPECT_EQ(result.error, "kestravon-query: " + c.error);
        EXPECT_TRUE(result.table.rows.empty()) << c.option;
    }
}

// The same limits typed into the series' form, the search started with F10 and the list
// sorted with F5 in its two menus.
TEST_F(SelectCommand, TheSamePartsInTheSameOrderAsTheResultsList) {
    struct Case {
        std::string code;
        std::vector<std::string_view> options;
        std::string keys;
    };
    const Case cases[] = {
        {"CCLSSLBT", {"--code=CCLSSLBT"}, "<F10>"},
        {"CCLSSLBT",
         {"--code=CCLSSLBT", "--resistance=10K..100K"},
         "10000<Right>100000<Enter><F10>"},
        {"CCLSSLBT",
         {"--code=CCLSSLBT", "--resistance=..5K", "--tempco=..100"},
         "<Right>5000<Down><Down>100<F10>"},
        // Nothing within: both widen alike.
        {"CCLSSLBT",
         {"--code=CCLSSLBT", "--tolerance=15%..15%", "--tempco=200..200"},
         "<Down>15<Right>15<Down>200<Left>200<Enter><F10>"},
        {"MCSSMLTT", {"--grade=military"}, "<F10>"},
        // Resistance, then temperature coefficient (third item once Resistance is out).
        {"CCLSSLBT",
         {"--code=CCLSSLBT", "--sort=res,temp"},
         "<F10><F5><Down><Down><Down><Enter><Down><Down><Enter>"},
        // Temperature coefficient, then NONE.
        {"CCLSSLBT",
         {"--code=CCLSSLBT", "--sort=temp"},
         "<F10><F5><Down><Down><Enter><End><Enter>"},
        // Tolerance, then resistance: two parts equal in both keep the screen's order.
        {"CCLSSLBT",
         {"--code=CCLSSLBT", "--sort=tol,res"},
         "<F10><F5><End><Enter><Down><Down><Down><Enter>"},
        {"CCLSSLBT",
         {"--code=CCLSSLBT", "--resistance=1K..20K", "--sort=5,1"},
         "1000<Right>20000<Enter><F10><F5><End><Enter><Enter>"},
    };
    for (const auto& c : cases) {
        const auto result = select(c.options);
        ASSERT_EQ(result.status, kExitFound) << c.keys << ": " << result.error;
        EXPECT_EQ(partNumbers(result), listedOnScreen(c.code, c.keys)) << c.keys;
    }
}

// Cells as the results list shows them: a negative value rounded to zero keeps its sign,
// a stored zero (its sign bit set or not) shows dashes.
TEST_F(SelectCommand, ANegativeValueRoundedToZeroKeepsItsSign) {
    auto negative = testing::family("NEG-@", "10", "100", {7});
    negative.ColumnValue[0] = testing::real("-0.001");  // 2 decimals
    negative.ColumnValue[1] = testing::real("-0.4");    // none
    auto zero = testing::family("ZERO-@", "10", "100", {7});
    zero.ColumnValue[0] = selection::Real6({0, 0, 0, 0, 0, 0x80});
    zero.ColumnValue[1] = testing::real("-0.5");
    testing::writeSeriesData(h.catalog, "CCLSSLBT", {negative, zero});
    const auto result = select({"--code=CCLSSLBT"});
    ASSERT_EQ(result.status, kExitFound) << result.error;
    ASSERT_EQ(result.table.rows.size(), 2u);
    EXPECT_EQ(result.table.rows[0][1], "-0.00");
    EXPECT_EQ(result.table.rows[0][2], "-0");
    EXPECT_EQ(result.table.rows[1][1], "----");
    EXPECT_EQ(result.table.rows[1][2], "-1");
}

}  // namespace
}  // namespace kestravon::query
