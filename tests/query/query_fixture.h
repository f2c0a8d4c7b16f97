#pragma once
// A small catalog for the query commands, written with the program's record writers: two
// series with their part families, and the three look-up files.

#include <string>
#include <vector>

#include "lookup/lookup_records.h"
#include "tests/selection/selection_fixture.h"
#include "tests/support/fixture_catalog.h"

namespace kestravon::query {

// Units on every column, as the sample catalog has them, so that ranges may carry them.
inline selection::SeriesHeader seriesHeader(const std::string& code,
                                            const testing::SeriesLimits& limits) {
    auto header = testing::seriesHeader(code, limits);
    header.ColumnHeading1[1] = "Turns";
    header.ColumnHeading2 = {"Watts",
                             "",
                             "ppm/\xF8"
                             "C",
                             "Ohms",
                             "%",
                             "",
                             ""};
    header.ColumnDecimals = {2, 0, 0, 0, 0};
    header.ColumnMin[0] = testing::real("0.25");
    header.ColumnMax[0] = testing::real("0.5");
    header.ColumnMin[1] = testing::real("1");
    header.ColumnMax[1] = testing::real("25");
    return header;
}

inline lookup::PartRefRecord partRef(std::string number, int series, int family) {
    return lookup::PartRefRecord{std::move(number), static_cast<std::uint8_t>(series),
                                 static_cast<std::uint8_t>(family)};
}

inline lookup::ZipIndexRecord zipIndex(int prefix, int line) {
    return lookup::ZipIndexRecord{prefix, static_cast<std::uint8_t>(line)};
}

// Standard values (index j): 4 is 100, 7 is 1K, 10 is 10K, 11 is 20K, 14 is 100K.
inline void writeQueryCatalog(const testing::FixtureCatalog& catalog) {
    testing::writeSeriesIndex(
        catalog, {seriesHeader("CCLSSLBT", {.resistanceMax = "2000000"}),
                  seriesHeader("MCSSMLTT", {.resistanceMax = "1000000", .toleranceMin = "10"})});
    testing::writeSeriesData(catalog, "CCLSSLBT",
                             {testing::family("K10P-@", "10", "100", {7, 10, 14}, "In-line"),
                              testing::family("K10P-@-L", "10", "50", {10, 11}, "In-line"),
                              testing::family("K10P-@-E", "20", "250", {7, 10}, "Staggered")});
    testing::writeSeriesData(catalog, "MCSSMLTT", {testing::family("M44-@", "10", "50", {4, 7})});
    catalog.writeRecords("self.ref", std::vector{partRef("K10P-@", 1, 1), partRef("K10P-@-L", 1, 2),
                                                 partRef("M44-@", 2, 1), partRef("M44-@-Z", 2, 9)});
    catalog.writeRecords("cross.ref",
                         std::vector{lookup::CrossRefRecord{"K10P-101", "NW64P101", "Nordwell"},
                                     lookup::CrossRefRecord{"M44-502", "\xE6T204", "Teverin"},
                                     lookup::CrossRefRecord{"M44-503", "\xE6T2041", "Teverin"}});
    catalog.writeRecords("zipindex.dat", std::vector{zipIndex(5, 1), zipIndex(100, 2),
                                                     zipIndex(101, 2), zipIndex(200, 0)});
    catalog.writeText("zipdata.dat",
                      "east|Vorlan East|Dana Pellegrew|88 Tidewater Plaza\r\n"
                      "metro|Vorlan Metro, \"NY\"|Tel (201) 555-0117\r\n");
}

struct QueryFixture {
    QueryFixture() { writeQueryCatalog(catalog); }
    testing::FixtureCatalog catalog;
};

}  // namespace kestravon::query
