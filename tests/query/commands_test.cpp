// The commands against a small catalog: what each finds, what it says when nothing is
// found or a file is missing, and the program's exit status and output read back.

#include "query/commands.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/query/query_fixture.h"
#include "tests/query/rfc4180_reader.h"
#include "tests/support/command_run.h"

namespace kestravon::query {
namespace {

using Rows = std::vector<std::vector<std::string>>;

CommandResult lookUp(const QueryFixture& fixture, Command command, const std::string& key) {
    return runLookup(console::CatalogDir(fixture.catalog.dir()), command, key);
}

TEST(SeriesCommand, EverySeriesWithTheConstructionOfThePartDetailsAndItsLimits) {
    const QueryFixture fixture;
    const auto result = runSeries(console::CatalogDir(fixture.catalog.dir()));
    ASSERT_EQ(result.status, kExitFound) << result.error;
    EXPECT_EQ(result.table.columns,
              (std::vector<std::string>{"code", "grade", "element", "mounting", "sealing", "turns",
                                        "size", "packaging", "adjustment", "resistance",
                                        "tolerance", "tempco", "column1", "column2"}));
    ASSERT_EQ(result.table.rows.size(), 2u);
    EXPECT_EQ(result.table.rows[1],
              (std::vector<std::string>{"MCSSMLTT", "Military Grade", "Cermet", "Surface Mount",
                                        "Sealed", "Multiturn", "Less or = to \xc2\xbc\" Sq.",
                                        "Tape and Reel Pack", "Top Adjust", "10..1M", "10..20 %",
                                        "50..250 ppm/\xc2\xb0"
                                        "C",
                                        "Power 0.25..0.5 Watts", "Turns 1..25"}));
}

TEST(LookupCommands, AnExactKeyElseEveryKeyThatBeginsWithIt) {
    const QueryFixture fixture;
    const std::string office = "Vorlan Metro, \"NY\"";
    struct Case {
        Command command;
        std::string key;
        std::vector<std::vector<std::string>> keys;  // the first two columns
    };
    const Case cases[] = {
        {Command::kPart, "K10P-@", {{"K10P-(RC)", "CCLSSLBT"}}},
        {Command::kPart, "k10p", {{"K10P-(RC)", "CCLSSLBT"}, {"K10P-(RC)-L", "CCLSSLBT"}}},
        // The micro sign is searched as U, typed either way.
        {Command::kCross, "uT204", {{"\xc2\xb5T204", "Teverin"}}},
        {Command::kCross,
         "\xc2\xb5T20",
         {{"\xc2\xb5T204", "Teverin"}, {"\xc2\xb5T2041", "Teverin"}}},
        {Command::kCross, "NW", {{"NW64P101", "Nordwell"}}},
        {Command::kZip, "10115", {{"101", office}}},  // a whole ZIP code: its prefix
        {Command::kZip, "10", {{"100", office}, {"101", office}}},
        {Command::kZip, "005", {{"005", "Vorlan East"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto result = lookUp(fixture, c.command, c.key);
        ASSERT_EQ(result.status, kExitFound) << result.error;
        Rows keys;
        for (const auto& row : result.table.rows) keys.push_back({row[0], row[1]});
        EXPECT_EQ(keys, c.keys);
    }
}

TEST(LookupCommands, TheDetailsAreTheTextsOfTheResultPanels) {
    const QueryFixture fixture;
    const auto part = lookUp(fixture, Command::kPart, "K10P-@-L");
    ASSERT_EQ(part.table.rows.size(), 1u);
    const std::string bar = "\xe2\x94\x82";
    EXPECT_EQ(part.table.rows[0][2], " Construction:     " + bar +
                                         "  Electrical:\n"
                                         "Commercial Grade   " +
                                         bar +
                                         " Power       0.50 Watts\n"
                                         "Cermet             " +
                                         bar +
                                         " Turns        270\n"
                                         "Leaded             " +
                                         bar +
                                         " Temp Coef     50 ppm/\xc2\xb0"
                                         "C\n"
                                         "Sealed             " +
                                         bar +
                                         " Tolerance     10 %\n"
                                         "Single Turn        " +
                                         bar +
                                         " Pin Style  In-line\n"
                                         "Less or = to \xc2\xbc\" Sq." +
                                         bar +
                                         " Adjuster   Top\n"
                                         "Tube or Bulk Pack  " +
                                         bar +
                                         "\n"
                                         "Top Adjust         " +
                                         bar);
    EXPECT_EQ(lookUp(fixture, Command::kCross, "NW64P101").table.rows,
              (Rows{{"NW64P101", "Nordwell", "K10P-101"}}));
    EXPECT_EQ(lookUp(fixture, Command::kZip, "005").table.rows,
              (Rows{{"005", "Vorlan East", "Dana Pellegrew\n88 Tidewater Plaza"}}));
    // The office line whose panel leaves its first line blank, and a prefix without one.
    EXPECT_EQ(lookUp(fixture, Command::kZip, "100").table.rows,
              (Rows{{"100", "Vorlan Metro, \"NY\"", "Tel (201) 555-0117"}}));
    EXPECT_EQ(lookUp(fixture, Command::kZip, "200").table.rows,
              (Rows{{"200", "", "No sales office is listed for ZIP code prefix 200."}}));
}

TEST(LookupCommands, NothingFoundBadDigitsAndMissingFilesAreSaidPlainly) {
    const QueryFixture fixture;
    const std::string dir = fixture.catalog.dir().string();
    EXPECT_EQ(lookUp(fixture, Command::kPart, "Q").error, "kestravon-query: no part number Q");
    EXPECT_EQ(lookUp(fixture, Command::kPart, "Q").status, kExitNothing);
    EXPECT_EQ(lookUp(fixture, Command::kZip, "9").status, kExitNothing);
    EXPECT_EQ(lookUp(fixture, Command::kZip, "1O1").status, kExitUsage);
    // A reference that points at no part family: listed, with what the screen would say.
    const auto dangling = lookUp(fixture, Command::kPart, "M44-@-Z");
    EXPECT_EQ(dangling.status, kExitFound);
    EXPECT_EQ(dangling.table.rows, (Rows{{"M44-(RC)-Z", "MCSSMLTT", ""}}));
    EXPECT_EQ(dangling.table.notices,
              std::vector<std::string>{
                  "self.ref in " + dir +
                  ": record 4 names part family 9, which MCSSMLTT.dat does not hold"});
    fixture.catalog.remove("cross.ref");
    const auto missing = lookUp(fixture, Command::kCross, "NW");
    EXPECT_EQ(missing.status, kExitNothing);
    EXPECT_EQ(missing.error,
              "kestravon-query: cross.ref in " + dir + ": not found or not readable");
    fixture.catalog.writeBytes("ts.hdr", {});
    EXPECT_EQ(runSeries(console::CatalogDir(fixture.catalog.dir())).error,
              "kestravon-query: ts.hdr in " + dir + ": holds no series");
}

// The program itself: exit status, and its CSV and JSON read back by real parsers.
class QueryProgram : public ::testing::Test {
  protected:
    testing::CommandRun query(const std::string& arguments) const {
        return testing::runCommand("env -u KESTRAVON_CATALOG '" KESTRAVON_BINARY_DIR
                                   "/kestravon-query' --catalog=" +
                                   testing::quoted(fixture_.catalog.dir()) + " " + arguments);
    }
    QueryFixture fixture_;
};

TEST_F(QueryProgram, ExitStatusTellsFoundNothingAndWrongUse) {
    EXPECT_EQ(query("part K10P").status, 0);
    const auto nothing = query("part Q");
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.out, "");
    EXPECT_EQ(nothing.err, "kestravon-query: no part number Q\n");
    const auto wrong = query("prat K10P");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.err, "kestravon-query: unknown command prat\nTry kestravon-query --help\n");
    const auto help = query("zip --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: kestravon-query zip DIGITS")) << help.out;
}

TEST_F(QueryProgram, CsvByDefaultOffATerminalAndJsonOnRequest) {
    const auto csv = query("zip 00");
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto records = readRfc4180(csv.out);
    ASSERT_TRUE(records) << csv.out;
    EXPECT_EQ(*records, (Rows{{"prefix", "office", "contact"},
                              {"005", "Vorlan East", "Dana Pellegrew\n88 Tidewater Plaza"}}));

    const auto json = query("cross --format=json u");
    ASSERT_EQ(json.status, 0) << json.err;
    const auto document = nlohmann::json::parse(json.out);
    ASSERT_EQ(document.at("results").size(), 2u);
    EXPECT_EQ(document["results"][0].at("competitor_part"), "\xc2\xb5T204");
    EXPECT_EQ(document["results"][1].at("equivalent"), "M44-503");

    const auto table = query("series --format=table");
    EXPECT_TRUE(table.out.starts_with("code      grade             element  mounting"))
        << table.out;
}

}  // namespace
}  // namespace kestravon::query
