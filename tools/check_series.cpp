#include <algorithm>
#include <array>

#include "selection/mechanical_code.h"
#include "selection/part_record.h"
#include "selection/series_files.h"
#include "selection/standard_values.h"
#include "tools/catalog_text.h"
#include "tools/check_context.h"
#include "tools/source_files.h"

namespace kestravon::tools::check {

namespace {

using selection::PartRecord;
using selection::SeriesHeader;

std::string allowedLetters(int position) {
    std::string letters;
    for (const auto& entry : selection::mechanicalCharacteristic(position).letters) {
        if (entry.letter != 0 && entry.letter != 'X') {
            if (!letters.empty()) letters += " or ";
            letters.push_back(entry.letter);
        }
    }
    return letters;
}

void checkCode(FileDiagnostics& d, const std::string& place, const std::string& code) {
    if (code.size() != static_cast<std::size_t>(selection::kMechanicalCodeLength)) {
        d.error(place, "the code " + shownText(code) + " has " +
                           counted(static_cast<long long>(code.size()), "character") +
                           "; a mechanical code has 8");
    }
    for (const auto& [position, letter] : selection::unknownMechanicalLetters(code)) {
        d.error(place, "the code " + shownText(code) + " has " + shownText(std::string(1, letter)) +
                           " at position " + std::to_string(position) + " (" +
                           std::string(selection::mechanicalCharacteristic(position).name) +
                           "), which must be " + allowedLetters(position) +
                           " (X and x are also taken, with a warning)");
    }
    if (selection::hasUpperX(code)) {
        d.warning(place, "the code " + shownText(code) +
                             " holds X: the mechanical inquiry never offers this series");
    } else if (selection::hasLowerX(code)) {
        d.warning(place, "the code " + shownText(code) +
                             " holds x: the mechanical inquiry orders it last and never offers x "
                             "as a choice, so it reaches this series only where x is the one "
                             "letter left");
    }
}

void checkDataFile(CheckContext& c, const SeriesHeader& header, const std::string& headerPlace,
                   FileDiagnostics& index) {
    const std::string& code = header.MechanicalCode;
    const std::string name = selection::seriesDataFileName(code);
    if (c.dataFileRecords.contains(code)) return;  // a second series with the code
    const auto path = c.dir().find(name);
    if (!path) {
        index.error(headerPlace, "the data file " + shownText(name) + " of the series is missing");
        return;
    }
    const LoadedFile& file = c.file(name);
    auto d = c.report(file);
    if (!file.bytes) {
        d.error("", "cannot be read");
        return;
    }
    const std::size_t count = file.bytes->size() / PartRecord::kSize;
    c.dataFileRecords[code] = static_cast<long>(count);
    if (file.bytes->size() % PartRecord::kSize != 0) {
        d.error(recordPlace(static_cast<long>(count + 1)),
                "a partial record at the end (" +
                    std::to_string(file.bytes->size() % PartRecord::kSize) + " of 77 bytes)");
    }
    if (count == 0)
        d.warning("", std::string(selection::kNoPartFamilyProblem) +
                          ": a search of this series finds nothing");
    long n = 0;
    for (auto raw : wholeRecords(*file.bytes, PartRecord::kSize)) {
        ++n;
        std::array<std::uint8_t, PartRecord::kSize> bytes{};
        std::copy(raw.begin(), raw.end(), bytes.begin());
        const auto family = PartRecord::parse(bytes);
        const std::string place = recordPlace(n);
        const auto& mask = family.value(PartRecord::kAvailabilityColumn);
        if (!selection::isWholeMask(mask)) {
            d.warning(place, "the availability mask " + mask.toDecimalText() +
                                 " is not a whole number from 0 to 1048575");
        } else if (mask.isZero()) {
            d.warning(place, "no standard value is available: a search never finds this family");
        }
        warnControlBytes(d, place, "the model number", family.ModelNumber);
        warnControlBytes(d, place, "text 1", family.ColumnText[0]);
        warnControlBytes(d, place, "text 2", family.ColumnText[1]);
    }
}

}  // namespace

void checkSeriesFiles(CheckContext& c) {
    const LoadedFile& file = c.file(binary::kSeriesIndex);
    auto d = c.report(file);
    const bool needed = c.uses(ActionKind::kInquiry) || c.lookupsUsed.contains(1);
    if (!file.bytes) {
        if (needed) d.error("", "missing: the parametric selection and the part look-up need it");
        return;
    }
    const std::size_t count = file.bytes->size() / SeriesHeader::kSize;
    if (file.bytes->size() % SeriesHeader::kSize != 0) {
        d.error(recordPlace(static_cast<long>(count + 1)), "a partial record at the end");
    }
    if (count == 0) d.error("", std::string(selection::kNoSeriesProblem));
    if (count > static_cast<std::size_t>(selection::kMaxSeries)) {
        d.error("", "holds " + std::to_string(count) +
                        " series; the mechanical inquiry has room for 50");
    }
    long n = 0;
    std::array<bool, 2> grade{};  // some series offered is commercial / military
    for (auto raw : wholeRecords(*file.bytes, SeriesHeader::kSize)) {
        ++n;
        std::array<std::uint8_t, SeriesHeader::kSize> bytes{};
        std::copy(raw.begin(), raw.end(), bytes.begin());
        const auto header = SeriesHeader::parse(bytes);
        const std::string place = recordPlace(n);
        checkCode(d, place, header.MechanicalCode);
        for (std::size_t earlier = 0; earlier < c.headers.size(); ++earlier) {
            if (c.headers[earlier].MechanicalCode == header.MechanicalCode) {
                d.error(place, "the code " + shownText(header.MechanicalCode) +
                                   " is also the code of " +
                                   recordPlace(static_cast<long>(earlier + 1)) +
                                   ": the inquiry opens only the first");
                break;
            }
        }
        if (!selection::hasUpperX(header.MechanicalCode) && !header.MechanicalCode.empty()) {
            if (header.MechanicalCode[0] == 'C') grade[0] = true;
            if (header.MechanicalCode[0] == 'M') grade[1] = true;
        }
        for (int col = 1; col <= selection::kTextColumns; ++col) {
            warnControlBytes(d, place, "heading " + std::to_string(col), header.heading1(col));
            warnControlBytes(d, place, "unit " + std::to_string(col), header.heading2(col));
        }
        for (int col : {3, 4, 5}) {
            if (header.max(col) < header.min(col)) {
                d.warning(place, "column " + std::to_string(col) + ": the minimum " +
                                     header.min(col).toDecimalText() + " is above the maximum " +
                                     header.max(col).toDecimalText() +
                                     ": the electrical form skips this row");
            }
        }
        c.headers.push_back(header);
        if (!header.MechanicalCode.empty()) checkDataFile(c, header, place, d);
    }
    if (grade[0] != grade[1]) {
        d.warning("", std::string("no series the inquiry offers is ") +
                          (grade[0] ? "military (M)" : "commercial (C)") +
                          ": choosing it on the first row finds nothing");
    }
}

}  // namespace kestravon::tools::check
