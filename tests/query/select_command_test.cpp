// select: the series from its characteristics, the ranges as people write them, the
// screens' search with its widening and sort, and the same parts as the results list.

#include <gtest/gtest.h>

#include "query/commands.h"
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

TEST_F(SelectCommand, TheSamePartsAsTheResultsListOfTheScreenForTheSameLimits) {
    const auto result = select({"--code=CCLSSLBT", "--resistance=5K..50K", "--tempco=..100ppm"});
    ASSERT_EQ(result.status, kExitFound) << result.error;

    // The screen: the form with the same limits, the search, the results list left open.
    selection::InquiryState state;
    state.Header = *selection::findSeriesHeader(catalog(), "CCLSSLBT");
    state.Form = selection::openInquiryForm(state.Header);
    state.Form.inquiryMin(1) = testing::real("5000");
    state.Form.inquiryMax(1) = testing::real("50000");
    state.Form.inquiryMax(3) = testing::real("100");
    testing::runScreenUntilOutOfKeys(
        h, "", [&] { selection::SearchSeries(h.shell, state, state.Form, state.Header); });
    std::vector<std::string> onScreen;
    for (int row = 1; row <= 25; ++row) {
        const std::string text = h.row(row);
        const auto at = text.find("K10P-");
        if (at != std::string::npos) onScreen.push_back(text.substr(at, text.find(' ', at) - at));
    }
    EXPECT_EQ(partNumbers(result), onScreen);
    EXPECT_EQ(onScreen,
              (std::vector<std::string>{"K10P-102", "K10P-103", "K10P-103-L", "K10P-203-L"}));
    EXPECT_EQ(result.table.rows[0], (std::vector<std::string>{"K10P-102", "0.50", "270", "100",
                                                              "1000", "10", "In-line", "Top"}));
    EXPECT_EQ(result.table.columns[3],
              "Temp Coef (ppm/\xc2\xb0"
              "C)");
    EXPECT_TRUE(result.table.notices.empty());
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

TEST_F(SelectCommand, SortsAsTheScreenDoes) {
    const auto byTempco = select({"--code=CCLSSLBT", "--sort=temp,res"});
    ASSERT_EQ(byTempco.status, kExitFound) << byTempco.error;
    EXPECT_EQ(partNumbers(byTempco),
              (std::vector<std::string>{"K10P-103-L", "K10P-203-L", "K10P-102", "K10P-103",
                                        "K10P-104", "K10P-102-E", "K10P-103-E"}));
    EXPECT_EQ(select({"--code=CCLSSLBT", "--sort=Colour"}).error,
              "kestravon-query: --sort=Colour is not a numeric column of CCLSSLBT");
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

}  // namespace
}  // namespace kestravon::query
