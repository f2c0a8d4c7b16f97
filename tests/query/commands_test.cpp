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

TEST(SeriesCommand, EverySeriesWithItsConstructionAndLimits) {
    const QueryFixture fixture;
    const auto result = runSeries(console::CatalogDir(fixture.catalog.dir()));
    ASSERT_EQ(result.status, kExitFound) << result.error;
    EXPECT_EQ(result.table.columns,
              (std::vector<std::string>{"code", "grade", "element", "mounting", "sealing", "turns",
                                        "size", "packaging", "adjustment", "resistance",
                                        "tolerance", "tempco", "column1", "column2"}));
    ASSERT_EQ(result.table.rows.size(), 2u);
    EXPECT_EQ(result.table.rows[1],
              (std::vector<std::string>{"MCSSMLTT", "military", "cermet", "surface mount", "sealed",
                                        "multiturn", "less than or equal to \xc2\xbc inch square",
                                        "tape and reel pack", "top adjust", "10..1M", "10..20 %",
                                        "50..250 ppm/\xc2\xb0"
                                        "C",
                                        "Power 0.25..0.5 Watts", "Turns 1..25"}));
}

TEST(LookupCommands, AnExactKeyElseEveryKeyThatBeginsWithIt) {
    const QueryFixture fixture;
    struct Case {
        Command command;
        std::string key;
        Rows rows;
    };
    const Case cases[] = {
        {Command::kPart, "K10P-@", {{"K10P-(RC)", "CCLSSLBT", "1"}}},
        {Command::kPart,
         "k10p",
         {{"K10P-(RC)", "CCLSSLBT", "1"}, {"K10P-(RC)-L", "CCLSSLBT", "2"}}},
        {Command::kPart, "M", {{"M44-(RC)", "MCSSMLTT", "1"}}},
        // The micro sign is searched as U, typed either way.
        {Command::kCross, "uT204", {{"\xc2\xb5T204", "Teverin", "M44-502"}}},
        {Command::kCross,
         "\xc2\xb5T20",
         {{"\xc2\xb5T204", "Teverin", "M44-502"}, {"\xc2\xb5T2041", "Teverin", "M44-503"}}},
        {Command::kCross, "NW", {{"NW64P101", "Nordwell", "K10P-101"}}},
        {Command::kZip, "10115", {{"101", "Vorlan Metro, \"NY\"", "Tel (201) 555-0117"}}},
        {Command::kZip,
         "10",
         {{"100", "Vorlan Metro, \"NY\"", "Tel (201) 555-0117"},
          {"101", "Vorlan Metro, \"NY\"", "Tel (201) 555-0117"}}},
        {Command::kZip, "005", {{"005", "Vorlan East", "Dana Pellegrew\n88 Tidewater Plaza"}}},
        {Command::kZip, "200", {{"200", "", ""}}},  // a prefix without an office
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto result = lookUp(fixture, c.command, c.key);
        EXPECT_EQ(result.status, kExitFound) << result.error;
        EXPECT_EQ(result.table.rows, c.rows);
    }
}

TEST(LookupCommands, NothingFoundBadDigitsAndMissingFilesAreSaidPlainly) {
    const QueryFixture fixture;
    const std::string dir = fixture.catalog.dir().string();
    EXPECT_EQ(lookUp(fixture, Command::kPart, "Q").error, "kestravon-query: no part number Q");
    EXPECT_EQ(lookUp(fixture, Command::kPart, "Q").status, kExitNothing);
    EXPECT_EQ(lookUp(fixture, Command::kZip, "9").status, kExitNothing);
    EXPECT_EQ(lookUp(fixture, Command::kZip, "1O1").status, kExitUsage);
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
    EXPECT_TRUE(table.out.starts_with("code      grade       element")) << table.out;
}

}  // namespace
}  // namespace kestravon::query
