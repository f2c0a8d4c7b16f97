#pragma once
// A small catalog for the query commands, written with the program's record writers: two
// series with their part families, and the three look-up files.

#include <string>
#include <vector>

#include "lookup/lookup_records.h"
#include "selection/part_record.h"
#include "selection/series_header.h"
#include "tests/support/fixture_catalog.h"

namespace kestravon::query {

inline selection::Real6 real(std::string_view text) {
    return *selection::Real6::parseDecimal(text);
}

// Columns as the sample catalog has them: power, turns, tempco, resistance, tolerance.
inline selection::SeriesHeader seriesHeader(std::string code, std::string_view maxOhms,
                                            std::string_view minTolerance) {
    selection::SeriesHeader header;
    header.MechanicalCode = std::move(code);
    const char* headings[] = {"Power",     "Turns", "Temp Coef", "Resistance",
                              "Tolerance", "Seal",  "Terminal"};
    const char* units[] = {"Watts",
                           "",
                           "ppm/\xF8"
                           "C",
                           "Ohms",
                           "%",
                           "",
                           ""};
    for (std::size_t c = 0; c < 7; ++c) {
        header.ColumnHeading1[c] = headings[c];
        header.ColumnHeading2[c] = units[c];
    }
    header.ColumnDecimals = {2, 0, 0, 0, 0};
    header.ColumnMin = {real("0.25"), real("1"), real("50"), real("10"), real(minTolerance)};
    header.ColumnMax = {real("0.5"), real("25"), real("250"), real(maxOhms), real("20")};
    return header;
}

inline lookup::PartRefRecord partRef(std::string number, int series, int family) {
    return lookup::PartRefRecord{std::move(number), static_cast<std::uint8_t>(series),
                                 static_cast<std::uint8_t>(family)};
}

inline lookup::ZipIndexRecord zipIndex(int prefix, int line) {
    return lookup::ZipIndexRecord{prefix, static_cast<std::uint8_t>(line)};
}

struct QueryFixture {
    QueryFixture() {
        catalog.writeRecords("ts.hdr", std::vector{seriesHeader("CCLSSLBT", "2000000", "5"),
                                                   seriesHeader("MCSSMLTT", "1000000", "10")});
        catalog.writeRecords("self.ref",
                             std::vector{partRef("K10P-@", 1, 1), partRef("K10P-@-L", 1, 2),
                                         partRef("M44-@", 2, 1)});
        catalog.writeRecords(
            "cross.ref", std::vector{lookup::CrossRefRecord{"K10P-101", "NW64P101", "Nordwell"},
                                     lookup::CrossRefRecord{"M44-502", "\xE6T204", "Teverin"},
                                     lookup::CrossRefRecord{"M44-503", "\xE6T2041", "Teverin"}});
        catalog.writeRecords("zipindex.dat", std::vector{zipIndex(5, 1), zipIndex(100, 2),
                                                         zipIndex(101, 2), zipIndex(200, 0)});
        catalog.writeText("zipdata.dat",
                          "east|Vorlan East|Dana Pellegrew|88 Tidewater Plaza\r\n"
                          "metro|Vorlan Metro, \"NY\"|Tel (201) 555-0117\r\n");
    }
    testing::FixtureCatalog catalog;
};

}  // namespace kestravon::query
