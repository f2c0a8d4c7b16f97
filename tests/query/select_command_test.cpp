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

}  // namespace
}  // namespace kestravon::query
