/*
 * Checks the series index and the data file of each series it lists. Each header goes through the
 * checks of its code, texts and column ranges, is stored in the context, and then leads to its
 * data file, whose part families are checked in turn. The stored headers and record counts are
 * what the part-number look-up is tested against later, so this must run before the look-up check.
 */
#include <algorithm>
#include <array>

#include "selection/mechanical_code.h"
#include "selection/part_record.h"
#include "selection/series_files.h"
#include "selection/standard_values.h"
#include "shell/action_codes.h"
#include "shell/message_text.h"
#include "sources/catalog_text.h"
#include "tools/check_context.h"
#include "tools/source_files.h"

namespace kestravon::tools::check {

using namespace sources;

namespace {

using selection::PartRecord;
using selection::SeriesHeader;

std::string AllowedLetters(int position) {
    std::string letters;
    for (const auto& entry : selection::MechanicalCharacteristicAt(position).letters) {
        // Skips entries without a letter, and X, which the caller's message mentions separately.
        // Entries A, X and B give "A or B".
        if (entry.letter != 0 && entry.letter != 'X') {
            if (!letters.empty()) letters += " or ";
            letters.push_back(entry.letter);
        }
    }
    return letters;
}

void CheckCode(FileDiagnostics& d, const std::string& place, const std::string& code) {
    if (code.size() != static_cast<std::size_t>(selection::kMechanicalCodeLength)) {
        d.Error(place, "the code " + shell::QuotedForMessage(code) + " has " +
                           shell::Counted(static_cast<long long>(code.size()), "character") +
                           "; a mechanical code has 8");
    }
    // A code of wrong length is still searched for unknown letters, so one code can get several
    // errors.
    for (const auto& [position, letter] : selection::UnknownMechanicalLetters(code)) {
        d.Error(place, "the code " + shell::QuotedForMessage(code) + " has " +
                           shell::QuotedForMessage(std::string(1, letter)) + " at position " +
                           std::to_string(position) + " (" +
                           std::string(selection::MechanicalCharacteristicAt(position).name) +
                           "), which must be " + AllowedLetters(position) +
                           " (X and x are also taken, with a warning)");
    }
    // X is tested first because it rules the series out altogether; a code holding both X and x
    // gets just this warning.
    if (selection::HasUpperX(code)) {
        d.Warning(place, "the code " + shell::QuotedForMessage(code) +
                             " holds X: the mechanical inquiry never offers this series");
    } else if (selection::HasLowerX(code)) {
        d.Warning(place, "the code " + shell::QuotedForMessage(code) +
                             " holds x: the mechanical inquiry orders it last and never offers x "
                             "as a choice, so it reaches this series only where x is the one "
                             "letter left");
    }
}

// A data file that is not there is reported at the series' record in the index; problems inside
// the file are reported under its own name.
void CheckDataFile(CheckContext& c, const SeriesHeader& header, const std::string& headerPlace,
                   FileDiagnostics& index) {
    const std::string& code = header.MechanicalCode;
    const std::string name = selection::SeriesDataFileName(code);
    // An entry means that the file was already checked for an earlier series, so its findings are
    // not repeated.
    if (c.dataFileRecords.contains(code)) return;  // a second series with the code
    // Looking for the path first separates a file that does not exist from one that exists but
    // gives no bytes, which is reported below as unreadable.
    const auto path = c.Dir().Find(name);
    if (!path) {
        index.Error(headerPlace,
                    "the data file " + shell::QuotedForMessage(name) + " of the series is missing");
        return;
    }
    const LoadedFile& file = c.File(name);
    auto d = c.Report(file);
    if (!file.bytes) {
        d.Error("", "cannot be read");
        return;
    }
    const std::size_t count = file.bytes->size() / PartRecord::kSize;
    // Stored even when the file is empty or cut short. CheckSelfRef takes this count as the
    // highest part record number that a reference may give.
    c.dataFileRecords[code] = static_cast<long>(count);
    if (auto cut = console::CutShortProblem(file.bytes->size(), PartRecord::kSize)) {
        d.Error("", *cut);
    }
    if (count == 0)
        d.Warning("", std::string(selection::kNoPartFamilyProblem) +
                          ": a search of this series finds nothing");
    long n = 0;
    for (const PartRecord& family : ParseRecords<PartRecord>(*file.bytes)) {
        const std::string place = shell::RecordPlace(++n);
        const auto& mask = family.Value(PartRecord::kAvailabilityColumn);
        // A mask of 0 counts as whole and goes on to the second test, so a family gets at most one
        // of these warnings.
        if (!selection::IsWholeMask(mask)) {
            d.Warning(place, "the availability mask " + mask.ToDecimalText() +
                                 " is not a whole number from 0 to 1048575");
        } else if (mask.IsZero()) {
            d.Warning(place, "no standard value is available: a search never finds this family");
        }
        WarnControlBytes(d, place, "the model number", family.ModelNumber);
        WarnControlBytes(d, place, "text 1", family.ColumnText[1]);
        WarnControlBytes(d, place, "text 2", family.ColumnText[2]);
    }
}

}  // namespace

void CheckSeriesFiles(CheckContext& c) {
    const LoadedFile& file = c.File(binary::kSeriesIndex);
    auto d = c.Report(file);
    // Look-up 1 needs the index as well, because its part references name series by their record
    // number in it.
    const bool needed = c.Uses(shell::ActionKind::kInquiry) || c.lookupsUsed.contains(1);
    if (!file.bytes) {
        if (needed) d.Error("", "missing: the parametric selection and the part look-up need it");
        return;
    }
    const std::size_t count = file.bytes->size() / SeriesHeader::kSize;
    if (auto cut = console::CutShortProblem(file.bytes->size(), SeriesHeader::kSize)) {
        d.Error("", *cut);
    }
    if (count == 0) d.Error("", std::string(selection::kNoSeriesProblem));
    if (count > static_cast<std::size_t>(selection::kMaxSeries)) {
        d.Error("", "holds " + std::to_string(count) +
                        " series; the mechanical inquiry has room for 50");
    }
    long n = 0;
    std::array<bool, 2> grade{};  // some series offered is commercial / military
    for (const SeriesHeader& header : ParseRecords<SeriesHeader>(*file.bytes)) {
        const std::string place = shell::RecordPlace(++n);
        CheckCode(d, place, header.MechanicalCode);
        // Compares with the headers stored so far and stops at the first match. If records 2, 5
        // and 7 share a code, both 5 and 7 name record 2.
        for (std::size_t earlier = 0; earlier < c.headers.size(); ++earlier) {
            if (c.headers[earlier].MechanicalCode == header.MechanicalCode) {
                d.Error(place, "the code " + shell::QuotedForMessage(header.MechanicalCode) +
                                   " is also the code of " +
                                   shell::RecordPlace(static_cast<long>(earlier + 1)) +
                                   ": the inquiry opens only the first");
                break;
            }
        }
        // A series with X is never offered, so it does not count towards a grade. The empty test
        // protects the access to the first letter.
        if (!selection::HasUpperX(header.MechanicalCode) && !header.MechanicalCode.empty()) {
            if (header.MechanicalCode[0] == 'C') grade[0] = true;
            if (header.MechanicalCode[0] == 'M') grade[1] = true;
        }
        for (int col = 1; col <= selection::kTextColumns; ++col) {
            WarnControlBytes(d, place, "heading " + std::to_string(col), header.Heading1(col));
            WarnControlBytes(d, place, "unit " + std::to_string(col), header.Heading2(col));
        }
        for (int col : {3, 4, 5}) {
            // Equal limits are accepted; a minimum of 5 with a maximum of 3 is reported.
            if (header.Max(col) < header.Min(col)) {
                d.Warning(place, "column " + std::to_string(col) + ": the minimum " +
                                     header.Min(col).ToDecimalText() + " is above the maximum " +
                                     header.Max(col).ToDecimalText() +
                                     ": the electrical form skips this row");
            }
        }
        // Stored after the duplicate search, or the header would match itself. Headers with errors
        // are stored too, so that record n stays at index n - 1 for the part look-up.
        c.headers.push_back(header);
        if (!header.MechanicalCode.empty()) CheckDataFile(c, header, place, d);
    }
    // Warns when exactly one grade is present: with C series alone the message names military. If
    // neither is present, nothing is said here.
    if (grade[0] != grade[1]) {
        d.Warning("", std::string("no series the inquiry offers is ") +
                          (grade[0] ? "military (M)" : "commercial (C)") +
                          ": choosing it on the first row finds nothing");
    }
}

}  // namespace kestravon::tools::check
