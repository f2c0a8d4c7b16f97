/*
 * Writes a catalog of the largest size the benchmarks use, starting from a copy of the sample
 * catalog. The series headers, the data file of each series and the index files are then written
 * over it with generated records. Series codes come from SeriesCodes in a fixed order, which
 * LimitSeriesCode repeats, so a benchmark can ask for the code of a series by number without
 * reading the written catalog. Nothing is random, so the same sample gives the same files.
 */
#include "bench/limit_catalog.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "bench/screen_tour.h"
#include "lookup/lookup_records.h"
#include "selection/mechanical_code.h"
#include "selection/part_record.h"
#include "selection/series_files.h"
#include "selection/series_header.h"
#include "selection/standard_values.h"

namespace kestravon::bench {

namespace {

using selection::Real6;

// Writes the serialised records one after another with nothing between them, in the order of the
// vector. Binary mode keeps the bytes unchanged, and trunc drops what the copied sample file held.
template <typename Record>
void WriteRecords(const std::filesystem::path& file, const std::vector<Record>& records) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const Record& record : records) {
        const auto bytes = record.Serialise();
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
}

// The sample's codes first, then codes made of the first two letters of every position
// but the element, which is always cermet: the picks that lead to a wirewound series of
// the sample lead to that same series here (the screen tour goes that way).
std::vector<std::string> SeriesCodes(const std::vector<selection::SeriesHeader>& sample) {
    constexpr int kElement = 2;
    std::vector<std::string> codes;
    for (const auto& header : sample) codes.push_back(header.MechanicalCode);
    for (unsigned pattern = 0; codes.size() < kLimitSeries && pattern < 256; ++pattern) {
        std::string code;
        // Each bit of pattern picks the first or second letter of one position, counted from 1.
        // Pattern 5 has bits 0 and 2 set, so positions 1 and 3 take their second letter, position
        // 2 is C and the others take their first.
        for (int position = 1; position <= selection::kMechanicalCodeLength; ++position) {
            const auto& letters = selection::MechanicalCharacteristicAt(position).letters;
            code += position == kElement ? 'C' : letters[(pattern >> (position - 1)) & 1].letter;
        }
        if (selection::HasUpperX(code) || code.find('\0') != std::string::npos) continue;
        // Bit 1 belongs to the element position and has no effect, so patterns 0 and 2 give the
        // same code; this test drops such repeats as well as codes the sample already has.
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    }
    // Makes the count exact, also when the sample alone has more codes than the limit.
    codes.resize(kLimitSeries);
    return codes;
}

// Resistance limits that take in every standard value (10 ohms to 5 megohms).
selection::SeriesHeader LimitHeader(selection::SeriesHeader header, const std::string& code) {
    header.MechanicalCode = code;
    header.ColumnMin[selection::PartRecord::kAvailabilityColumn] = Real6::FromDouble(10);
    header.ColumnMax[selection::PartRecord::kAvailabilityColumn] = Real6::FromDouble(5e6);
    return header;
}

// Families inside the series' limits of temperature coefficient (3) and tolerance (5),
// with the two free columns spread, so that a sort has keys to order.
std::vector<selection::PartRecord> Families(const selection::SeriesHeader& header, int series) {
    std::vector<selection::PartRecord> records;
    for (int f = 1; f <= kLimitFamilies; ++f) {
        selection::PartRecord family;
        char model[24];
        std::snprintf(model, sizeof model, "L%02d-%03d-@", series, f);
        family.ModelNumber = model;
        // 7 shares no factor with 8, so eight families in a row get eight different values from
        // 0.25 to 2: family 1 gets 2, family 2 gets 1.75. The next column works alike with 13 and
        // 50, giving 0 to 490 in steps of 10; family 1 gets 130 and family 4 gets 20.
        family.Value(1) = Real6::FromDouble(0.25 * (1 + (f * 7) % 8));
        family.Value(2) = Real6::FromDouble(10.0 * ((f * 13) % 50));
        // Takes the header's own bounds, so the values stay within the series' limits. Column 3
        // changes with every second family and column 5 with every third, so the two do not move
        // together.
        family.Value(3) = f % 2 == 0 ? header.Min(3) : header.Max(3);
        family.Value(4) = selection::MaskToReal6(selection::kAllStandardValues);
        family.Value(5) = f % 3 == 0 ? header.Min(5) : header.Max(5);
        family.ColumnText = {"PC Pins", "Top"};
        records.push_back(family);
    }
    return records;
}

}  // namespace

// n counts from 1 to kLimitSeries and matches the number in the model names: series 3 has the
// models that begin with L03. The sample is read again on each call.
std::string LimitSeriesCode(int n) {
    const console::CatalogDir sample(kSampleCatalog);
    return SeriesCodes(selection::ReadSeriesHeaders(sample))[static_cast<std::size_t>(n - 1)];
}

// The directory must exist already, since copying does not create it. A failed copy throws.
void WriteLimitCatalog(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    // The copy has to come first, because the writes below replace some of the copied files.
    for (const auto& entry : fs::directory_iterator(kSampleCatalog)) {
        fs::copy_file(entry.path(), dir / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    }
    const console::CatalogDir sample(kSampleCatalog);
    const auto sampleHeaders = selection::ReadSeriesHeaders(sample);
    const auto codes = SeriesCodes(sampleHeaders);
    std::vector<selection::SeriesHeader> headers;
    for (std::size_t n = 0; n < codes.size(); ++n) {
        // The codes beyond the sample's own reuse its headers in turn, so the sample must have at
        // least one. With 10 headers, index 12 takes header 2 under its new code.
        headers.push_back(LimitHeader(sampleHeaders[n % sampleHeaders.size()], codes[n]));
        // Uses the changed header just added, and n + 1 because the series in model names count
        // from 1.
        WriteRecords(dir / selection::SeriesDataFileName(codes[n]),
                     Families(headers.back(), static_cast<int>(n + 1)));
    }
    WriteRecords(dir / "ts.hdr", headers);

    // Sorted keys: self.ref's from A0000 to Y...; cross.ref's competitor numbers alike.
    std::vector<lookup::PartRefRecord> parts;
    std::vector<lookup::CrossRefRecord> crosses;
    std::vector<lookup::ZipIndexRecord> zips;
    for (int i = 0; i < kLimitIndexRecords; ++i) {
        // Multiplying before dividing spreads the letters evenly: the quotient runs from 0 to 24,
        // so halfway through it is 12 and the letter is M. The letter never goes back and the
        // zero-padded number grows, which keeps the keys in ascending order.
        const char letter = static_cast<char>('A' + i * 25 / kLimitIndexRecords);
        char key[24];
        std::snprintf(key, sizeof key, "%c%05d-@", letter, i);
        // Both numbers start at 1 and begin again after their limit, so neighbouring keys lead to
        // different series and families.
        parts.push_back({key, static_cast<std::uint8_t>(1 + i % kLimitSeries),
                         static_cast<std::uint8_t>(1 + i % kLimitFamilies)});
        std::snprintf(key, sizeof key, "%c%05d", letter, i);
        // Each competitor number leads to a part of family 1 in series 1, whose model Families
        // names L01-001-@.
        crosses.push_back({"L01-001-102", key, "Rival Works"});
        zips.push_back({i, 1});
    }
    WriteRecords(dir / "self.ref", parts);
    WriteRecords(dir / "cross.ref", crosses);
    WriteRecords(dir / "zipindex.dat", zips);
}

}  // namespace kestravon::bench
