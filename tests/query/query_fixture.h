#pragma once
// A small catalog for the query commands, written with the program's record writers: two
// series with their part families, and the three look-up files.

#include <string>
#include <vector>

#include "lookup/lookup_records.h"
#include "selection/part_record.h"
#include "selection/series_header.h"
#include "selection/standard_values.h"
#include "tests/support/fixture_catalog.h"

namespace kestravon::query {

inline selection::Real6 real(std::string_view text) {
    return *selection::Real6::parseDecimal(text);
}

// Columns with units, as the sample catalog has them, so that ranges may carry them.
inline selection::SeriesHeader seriesHeader(std::string code, std::string_view maxOhms,
                                            std::string_view minTolerance) {
    selection::SeriesHeader header;
    header.MechanicalCode = std::move(code);
    header.ColumnHeading1 = {"Power",     "Turns",     "Temp Coef", "Resistance",
                             "Tolerance", "Pin Style", "Adjuster"};
    header.ColumnHeading2 = {"Watts",
                             "",
                             "ppm/\xF8"
                             "C",
                             "Ohms",
                             "%",
                             "",
                             ""};
    header.ColumnDecimals = {2, 0, 0, 0, 0};
    header.ColumnMin = {real("0.25"), real("1"), real("50"), real("10"), real(minTolerance)};
    header.ColumnMax = {real("0.5"), real("25"), real("250"), real(maxOhms), real("20")};
    return header;
}

// A family made in the standard values js (1..20: 4 is 100, 7 is 1K, 10 is 10K, 11 is
// 20K, 14 is 100K).
inline selection::PartRecord family(std::string model, std::string_view tolerance,
                                    std::string_view tempco, std::vector<int> js,
                                    std::string terminal) {
    selection::PartRecord record;
    record.ModelNumber = std::move(model);
    selection::AvailabilityMask mask = 0;
    for (int j : js) mask = selection::maskWith(mask, j);
    record.ColumnValue = {real("0.5"), real("270"), real(tempco), selection::maskToReal6(mask),
                          real(tolerance)};
    record.ColumnText = {std::move(terminal), "Top"};
    return record;
}

inline lookup::PartRefRecord partRef(std::string number, int series, int family) {
    return lookup::PartRefRecord{std::move(number), static_cast<std::uint8_t>(series),
                                 static_cast<std::uint8_t>(family)};
}

inline lookup::ZipIndexRecord zipIndex(int prefix, int line) {
    return lookup::ZipIndexRecord{prefix, static_cast<std::uint8_t>(line)};
}

inline void writeQueryCatalog(const testing::FixtureCatalog& catalog) {
    catalog.writeRecords("ts.hdr", std::vector{seriesHeader("CCLSSLBT", "2000000", "5"),
                                               seriesHeader("MCSSMLTT", "1000000", "10")});
    catalog.writeRecords("CCLSSLBT.dat",
                         std::vector{family("K10P-@", "10", "100", {7, 10, 14}, "In-line"),
                                     family("K10P-@-L", "10", "50", {10, 11}, "In-line"),
                                     family("K10P-@-E", "20", "250", {7, 10}, "Staggered")});
    catalog.writeRecords("MCSSMLTT.dat",
                         std::vector{family("M44-@", "10", "50", {4, 7}, "J-Hook")});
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
