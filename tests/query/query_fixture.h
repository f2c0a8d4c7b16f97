#pragma once
// A small catalog for the query commands, written with the program's record writers: four
// series with their part families (two cermet ones alike in their columns, a wirewound one
// with other columns, and a carbon one, whose code has an X), and the three look-up files.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lookup/lookup_records.h"
#include "query/commands.h"
#include "tests/selection/selection_fixture.h"
#include "tests/support/command_run.h"
#include "tests/support/fixture_catalog.h"

namespace kestravon::query {

// Units on every column, as the sample catalog has them, so that ranges may carry them.
inline selection::SeriesHeader SeriesHeader(const std::string& code,
                                            const testing::SeriesLimits& limits) {
    auto header = testing::SeriesHeader(code, limits);
    header.ColumnHeading1[2] = "Turns";
    // \370 (octal, so that the C is not read as a hex digit): the degree sign.
    header.ColumnHeading2 = {"Watts", "", "ppm/\370C", "Ohms", "%", "", ""};
    header.ColumnDecimals = {2, 0, 0, 0, 0};
    header.ColumnMin[1] = testing::Real("0.25");
    header.ColumnMax[1] = testing::Real("0.5");
    header.ColumnMin[2] = testing::Real("1");
    header.ColumnMax[2] = testing::Real("25");
    return header;
}

inline lookup::PartRefRecord PartRef(std::string number, int series, int family) {
    return lookup::PartRefRecord{std::move(number), static_cast<std::uint8_t>(series),
                                 static_cast<std::uint8_t>(family)};
}

inline lookup::ZipIndexRecord ZipIndex(int prefix, int line) {
    return lookup::ZipIndexRecord{prefix, static_cast<std::uint8_t>(line)};
}

// Other columns: the turns first and the power second, and a count of pieces last.
inline selection::SeriesHeader WirewoundHeader() {
    auto header = SeriesHeader(
        "CWLSMGBS", {.resistanceMax = "50000", .toleranceMax = "10", .tcMin = "20", .tcMax = "50"});
    header.ColumnHeading1 = {"Nominal Turns", "Power",     "Temp Coef", "Resistance",
                             "Tolerance",     "Pin Style", "Per Reel"};
    header.ColumnHeading2 = {"", "Watts", "ppm/\370C", "Ohms", "%", "", "pieces"};
    header.ColumnDecimals = {0, 2, 0, 0, 0};
    header.ColumnMin[1] = testing::Real("22");
    header.ColumnMax[1] = testing::Real("22");
    header.ColumnMin[2] = testing::Real("1");
    header.ColumnMax[2] = testing::Real("1");
    return header;
}

// Standard values (index j): 4 is 100, 7 is 1K, 10 is 10K, 11 is 20K, 14 is 100K.
inline void WriteQueryCatalog(const testing::FixtureCatalog& catalog) {
    testing::WriteSeriesIndex(
        catalog, {SeriesHeader("CCLSSLBT", {.resistanceMax = "2000000"}),
                  SeriesHeader("MCSSMLTT", {.resistanceMax = "1000000", .toleranceMin = "10"}),
                  WirewoundHeader(),
                  SeriesHeader("CXLOSGBT", {.resistanceMin = "100",
                                            .resistanceMax = "2000000",
                                            .toleranceMin = "20",
                                            .toleranceMax = "30",
                                            .tcMin = "500",
                                            .tcMax = "1000"})});
    testing::WriteSeriesData(catalog, "CCLSSLBT",
                             {testing::Family("K10P-@", "10", "100", {7, 10, 14}, "In-line"),
                              testing::Family("K10P-@-L", "10", "50", {10, 11}, "In-line"),
                              testing::Family("K10P-@-E", "20", "250", {7, 10}, "Staggered")});
    testing::WriteSeriesData(catalog, "MCSSMLTT", {testing::Family("M44-@", "10", "50", {4, 7})});
    auto w22 = testing::Family("W22-@", "5", "20", {7, 10});
    w22.ColumnValue[1] = testing::Real("22");
    w22.ColumnValue[2] = testing::Real("1");
    w22.ColumnText = {"PC Pins", "50"};
    auto w22s = testing::Family("W22-@-S", "10", "50", {4});
    w22s.ColumnValue[1] = testing::Real("22");
    w22s.ColumnValue[2] = testing::Real("1");
    w22s.ColumnText = {"PC Pins", "25"};
    testing::WriteSeriesData(catalog, "CWLSMGBS", {w22, w22s});
    testing::WriteSeriesData(catalog, "CXLOSGBT",
                             {testing::Family("C70H-@", "30", "1000", {4, 7}, "Horizontal")});
    catalog.WriteRecords(
        "self.ref",
        std::vector{PartRef("C70H-@", 4, 1), PartRef("K10P-@", 1, 1), PartRef("K10P-@-L", 1, 2),
                    PartRef("M44-@", 2, 1), PartRef("M44-@-Z", 2, 9), PartRef("C70W-@", 3, 1)});
    catalog.WriteRecords("cross.ref",
                         std::vector{lookup::CrossRefRecord{"K10P-101", "NW64P101", "Nordwell"},
                                     lookup::CrossRefRecord{"M44-502", "\xE6T204", "Teverin"},
                                     lookup::CrossRefRecord{"M44-503", "\xE6T2041", "Teverin"}});
    catalog.WriteRecords("zipindex.dat", std::vector{ZipIndex(5, 1), ZipIndex(100, 2),
                                                     ZipIndex(101, 2), ZipIndex(200, 0)});
    catalog.WriteText("zipdata.dat",
                      "east|Vorlan East|Dana Pellegrew|88 Tidewater Plaza\r\n"
                      "metro|Vorlan Metro, \"NY\"|Tel (201) 555-0117\r\n");
}

// A command run through a writer of the format, with what it wrote.
struct QueryOutput {
    CommandResult result;
    std::string out;
    std::string err;
    ResultTable table;  // the rows, in the table format
};

inline QueryOutput RunQuery(const console::CatalogDir& catalog, const Request& request,
                            Format format = Format::kTable) {
    std::ostringstream out, err;
    ResultWriter writer(out, err, format);
    QueryOutput output;
    output.result = RunCommand(catalog, request, writer);
    output.table = writer.Table();
    writer.Finish();
    output.out = out.str();
    output.err = err.str();
    return output;
}

// The command line's request, which must be a right one.
inline Request RequestFor(const std::vector<std::string_view>& arguments) {
    const auto line = ParseCommandLine(arguments, std::nullopt);
    EXPECT_TRUE(line.request) << line.error;
    return line.request.value_or(Request{});
}

struct QueryFixture {
    QueryFixture() { WriteQueryCatalog(catalog); }
    testing::FixtureCatalog catalog;

    // The program itself on the catalog, as a user starts it, with the arguments after
    // its --catalog.
    testing::CommandRun RunProgram(const std::string& arguments) const {
        return testing::RunCommand("env -u KESTRAVON_CATALOG '" KESTRAVON_BINARY_DIR
                                   "/kestravon-query' --catalog=" +
                                   testing::Quoted(catalog.Dir()) + " " + arguments);
    }
};

}  // namespace kestravon::query
