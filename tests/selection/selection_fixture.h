#pragma once
// Small series catalogs for the selection tests: ts.hdr and series data files written by
// the record writers, and a shell to run the screens on.

#include <string>
#include <vector>

#include "selection/part_record.h"
#include "selection/series_header.h"
#include "selection/standard_values.h"
#include "tests/shell/shell_harness.h"

namespace kestravon::testing {

inline selection::Real6 Real(const std::string& text) {
    return *selection::Real6::ParseDecimal(text);
}

// Limits of the three rows of the electrical form: resistance, tolerance, temperature
// coefficient.
struct SeriesLimits {
    std::string resistanceMin = "10", resistanceMax = "5000000";
    std::string toleranceMin = "5", toleranceMax = "20";
    std::string tcMin = "50", tcMax = "250";
};

inline selection::SeriesHeader SeriesHeader(const std::string& code, const SeriesLimits& l = {}) {
    selection::SeriesHeader h;
    h.MechanicalCode = code;
    h.ColumnHeading1 = {"Power",     "Rotation",  "Temp Coef", "Resistance",
                        "Tolerance", "Pin Style", "Adjuster"};
    h.ColumnMin[3] = Real(l.tcMin);
    h.ColumnMax[3] = Real(l.tcMax);
    h.ColumnMin[4] = Real(l.resistanceMin);
    h.ColumnMax[4] = Real(l.resistanceMax);
    h.ColumnMin[5] = Real(l.toleranceMin);
    h.ColumnMax[5] = Real(l.toleranceMax);
    return h;
}

// A family made in the standard values js (1..20).
inline selection::PartRecord Family(const std::string& model, const std::string& tolerance,
                                    const std::string& tc, const std::vector<int>& js,
                                    const std::string& text = "PC Pins") {
    selection::PartRecord p;
    p.ModelNumber = model;
    p.ColumnValue[1] = Real("0.5");
    p.ColumnValue[2] = Real("270");
    p.ColumnValue[3] = Real(tc);
    selection::AvailabilityMask mask = 0;
    for (int j : js) mask = selection::MaskWith(mask, j);
    p.ColumnValue[4] = selection::MaskToReal6(mask);
    p.ColumnValue[5] = Real(tolerance);
    p.ColumnText = {text, "Top"};
    return p;
}

template <typename Record>
std::vector<std::uint8_t> RecordBytes(const std::vector<Record>& records) {
    std::vector<std::uint8_t> bytes;
    for (const auto& record : records) {
        const auto one = record.Serialise();
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

inline void WriteSeriesIndex(const FixtureCatalog& catalog,
                             const std::vector<selection::SeriesHeader>& headers) {
    catalog.WriteBytes("ts.hdr", RecordBytes(headers));
}

inline void WriteSeriesData(const FixtureCatalog& catalog, const std::string& code,
                            const std::vector<selection::PartRecord>& families) {
    catalog.WriteBytes(code + ".dat", RecordBytes(families));
}

inline std::vector<selection::SeriesHeader> HeadersFor(const std::vector<std::string>& codes) {
    std::vector<selection::SeriesHeader> headers;
    for (const auto& code : codes) headers.push_back(SeriesHeader(code));
    return headers;
}

// Runs a screen until it returns; the script must not run dry.
template <typename F>
void RunScreen(ShellHarness& h, std::string_view keys, F&& screen) {
    h.backend.Type(keys);
    try {
        screen();
    } catch (const console::ProgramExit& exit) {
        ADD_FAILURE() << "the screen did not return (out of keys: " << exit.outOfKeys << ")";
    }
}

// Runs a screen until the script runs dry, leaving it open for inspection.
template <typename F>
void RunScreenUntilOutOfKeys(ShellHarness& h, std::string_view keys, F&& screen) {
    h.backend.Type(keys);
    try {
        screen();
        ADD_FAILURE() << "the screen returned";
    } catch (const console::ProgramExit& exit) {
        EXPECT_TRUE(exit.outOfKeys);
    }
}

}  // namespace kestravon::testing
