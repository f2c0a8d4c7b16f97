/*
 * Checks the index files behind the three look-ups and the office lines of the ZIP look-up. The
 * part-number and cross-reference indexes share one path: load, check the key order, warn of keys
 * too long for their cell, then run a check of their own on each record. The ZIP index has its own
 * loop, because its keys are numbers and its records name lines of another file. Part references
 * are tested against the headers and record counts of the series check, and ZIP records against
 * the office lines, so both must be in the context first.
 */
#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "lookup/browser_page.h"
#include "lookup/key_text.h"
#include "lookup/lookup_index.h"
#include "lookup/lookup_kind.h"
#include "lookup/lookup_records.h"
#include "lookup/result_panels.h"
#include "lookup/zip_data.h"
#include "selection/mechanical_code.h"
#include "shell/action_codes.h"
#include "shell/message_text.h"
#include "sources/catalog_text.h"
#include "tools/check_context.h"
#include "tools/source_files.h"

namespace kestravon::tools::check {

using namespace sources;

namespace {

using lookup::CrossRefRecord;
using lookup::PartRefRecord;
using lookup::ZipIndexRecord;

// Loads an index file: a file cut short, the record limit, an empty file. nullopt when
// it is missing (an error when a menu or the form needs it).
template <typename Record>
std::optional<std::vector<Record>> LoadIndex(CheckContext& c, std::string_view name, bool needed,
                                             const char* neededBy, bool neededByTwo = false) {
    const LoadedFile& file = c.File(name);
    auto d = c.Report(file);
    // A missing index is reported when something in the catalog uses it; otherwise the caller just
    // gets nullopt and skips its checks.
    if (!file.bytes) {
        if (needed) {
            d.Error("", std::string("missing: ") + neededBy + (neededByTwo ? " need" : " needs") +
                            " it");
        }
        return std::nullopt;
    }
    // Integer division counts whole records, so a cut-off last record is reported by the next step
    // but not counted.
    const std::size_t count = file.bytes->size() / Record::kSize;
    if (auto cut = console::CutShortProblem(file.bytes->size(), Record::kSize)) d.Error("", *cut);
    // Too many records is an error, but loading goes on, so the records past the limit are checked
    // as well.
    if (count > static_cast<std::size_t>(lookup::kMaxLookupRecords)) {
        d.Error("", std::to_string(count) + " records; the browser counts at most " +
                        std::to_string(lookup::kMaxLookupRecords));
    }
    // An empty index that nothing uses passes silently. Either way the caller gets an empty list,
    // which is distinct from the nullopt of a missing file.
    if (count == 0 && needed)
        d.Warning("", std::string(lookup::kNoRecordProblem) + ": " + neededBy +
                          (neededByTwo ? " find" : " finds") + " nothing");
    return ParseRecords<Record>(*file.bytes);
}

// The browser's search needs the keys in ascending order.
template <typename Record>
void CheckSorted(FileDiagnostics& d, const std::vector<Record>& records, const char* what) {
    // Compares neighbours, which is enough to prove the whole order. Starting at 1 also makes an
    // empty list or a single record pass.
    for (std::size_t r = 1; r < records.size(); ++r) {
        const std::string before = lookup::SearchKeyText(records[r - 1]);
        const std::string key = lookup::SearchKeyText(records[r]);
        // Equal keys are accepted. With keys A, C, B the fault shows at r = 2 and is reported at
        // record 3, against record 2, since places count from 1.
        if (lookup::CompareKeyText(before, key) > 0) {
            d.Error(shell::RecordPlace(static_cast<long>(r + 1)),
                    std::string(what) + " " + shell::QuotedForMessage(key) + " sorts before " +
                        shell::QuotedForMessage(before) + " of " +
                        shell::RecordPlace(static_cast<long>(r)) +
                        ": the look-up search needs the records in ascending order");
        }
    }
}

// Two keys that differ only past what a cell shows look the same in the browser.
template <typename Record>
void WarnCutKeys(FileDiagnostics& d, const std::vector<Record>& records, lookup::LookupKind kind) {
    const std::size_t shown = lookup::ShownKeyLength(kind);
    for (std::size_t r = 0; r < records.size(); ++r) {
        const std::string listed = lookup::ListedKeyText(records[r]);
        // The length tested is that of the listed text, which is built by another function than
        // the search key used for the order. A key of exactly the shown length passes.
        if (listed.size() > shown) {
            d.Warning(shell::RecordPlace(static_cast<long>(r + 1)),
                      "the browser lists " + shell::QuotedForMessage(listed) + " as its first " +
                          std::to_string(shown) + " characters");
        }
    }
}

// The index of a look-up browser: loaded, in the order its search needs, with keys its
// cells show whole; then each record by `checkRecord`, with the record's place.
template <typename Record, typename CheckRecord>
void CheckBrowserIndex(CheckContext& c, std::string_view name, bool needed, const char* browser,
                       const char* key, lookup::LookupKind kind, CheckRecord checkRecord) {
    const auto records = LoadIndex<Record>(c, name, needed, browser);
    // LoadIndex has already reported a missing file if that matters, so there is nothing to add
    // here.
    if (!records) return;
    // The file comes from the context's store, so asking for it again does not read it a second
    // time.
    auto d = c.Report(c.File(name));
    CheckSorted(d, *records, key);
    WarnCutKeys(d, *records, kind);
    for (std::size_t r = 0; r < records->size(); ++r) {
        checkRecord(d, shell::RecordPlace(static_cast<long>(r + 1)), (*records)[r]);
    }
}

void CheckSelfRef(CheckContext& c) {
    // This is the number of headers the series check stored, one for each whole record of the
    // series index. It is 0 when that file is missing, and then each part reference fails the
    // range test below.
    const long series = static_cast<long>(c.headers.size());
    CheckBrowserIndex<PartRefRecord>(
        c, binary::kSelfRef, c.lookupsUsed.contains(1), "the part-number look-up",
        "the part number", lookup::LookupKind::kPartNumber,
        [&](FileDiagnostics& d, const std::string& place, const PartRefRecord& record) {
            WarnControlBytes(d, place, "the part number", record.PartNumber);
            // Series numbers count from 1. The return below keeps a bad number from being used as
            // an index into the headers.
            if (record.SeriesRecNo < 1 || record.SeriesRecNo > series) {
                d.Error(place, "series record " + std::to_string(record.SeriesRecNo) +
                                   " does not exist (ts.hdr holds " + std::to_string(series) + ")");
                return;
            }
            // Series record 1 is headers[0]. The code found there names the data file and is also
            // the key of its record count.
            const std::string& code = c.headers[record.SeriesRecNo - 1u].MechanicalCode;
            const std::string dataFile = selection::SeriesDataFileName(code);
            const auto count = c.dataFileRecords.find(code);
            // The series check stores a count once it has the file's bytes, so an absent entry
            // means there are no records to compare with. An empty file has an entry of 0 instead
            // and falls to the range test.
            if (count == c.dataFileRecords.end()) {
                d.Error(place, "its series' data file " + shell::QuotedForMessage(dataFile) +
                                   " is missing");
            } else if (record.PartRecNo < 1 || record.PartRecNo > count->second) {
                // With 12 whole records in the data file, part records 1 to 12 pass, while 0 and
                // 13 are reported.
                d.Error(place, "part family " + std::to_string(record.PartRecNo) +
                                   " is past the end of " + shell::QuotedForMessage(dataFile) +
                                   " (" + shell::Counted(count->second, "record") + ")");
            }
        });
}

// These records point to no other file, so apart from the common index checks just their three
// texts are looked at.
void CheckCrossRef(CheckContext& c) {
    CheckBrowserIndex<CrossRefRecord>(
        c, binary::kCrossRef, c.lookupsUsed.contains(2), "the cross-reference look-up",
        "the competitor part number", lookup::LookupKind::kCrossReference,
        [](FileDiagnostics& d, const std::string& place, const CrossRefRecord& record) {
            WarnControlBytes(d, place, "the competitor part number", record.CompetitorPartNumber);
            WarnControlBytes(d, place, "the competitor", record.CompetitorName);
            WarnControlBytes(d, place, "the equivalent", record.EquivalentPartNumber);
        });
}

void CheckZipData(CheckContext& c, bool needed) {
    const LoadedFile& file = c.File(binary::kZipData);
    auto d = c.Report(file);
    if (!file.bytes) {
        if (needed) d.Error("", "missing: the sales-office look-up and the printed form need it");
        return;
    }
    // The lines are kept in the context for CheckZipIndex, which tests line numbers against them.
    // A missing file leaves the optional empty, and that check tells this apart from a file
    // without lines.
    c.zipDataLines = SplitTextFileLines(*file.bytes);
    const auto& lines = *c.zipDataLines;
    // Lines are numbered from 1, both in this container and in the reported place.
    for (int n = 1; n <= static_cast<int>(lines.size()); ++n) {
        const std::string& line = lines[n];
        const std::string place = shell::LinePlace(n);
        // Splits just the part of the line that the panel reads, so the field counts and lengths
        // below describe what can reach the screen.
        const auto fields =
            lookup::OfficeFields(line.substr(0, std::min(line.size(), lookup::kPanelLineLength)));
        if (fields.size() > lookup::kMaxOfficeFields) {
            // The first two fields are the key and the heading, so a line of 20 fields has 18
            // contact lines.
            d.Warning(place, std::to_string(fields.size() - 2) +
                                 " contact lines; the office panel holds " +
                                 std::to_string(shell::kHelpLines) + " and shows the first " +
                                 std::to_string(lookup::kShownContactLinesOfLongOffice) +
                                 " with a note of how many more there are");
        }
        // The larger limit is tested first, so a line past both limits gets one warning, about the
        // panel. A line of 200 characters fits the panel and gets the print warning.
        if (line.size() > lookup::kPanelLineLength) {
            d.Warning(place, "the line is " + std::to_string(line.size()) +
                                 " characters long; the office panel reads only 255");
        } else if (line.size() > lookup::kPrintLineLength) {
            d.Warning(place, "the line is " + std::to_string(line.size()) +
                                 " characters long; the printed contact reads only the first 120");
        }
        const std::string shown = std::to_string(lookup::kShownOfficeTextLength);
        // Field 1 is the heading and may be absent in a line without separators. The key in field
        // 0 has no length check.
        if (fields.size() >= 2 && fields[1].size() > lookup::kShownOfficeTextLength) {
            d.Warning(place, "the heading is cut to " + shown + " characters on the screen");
        }
        // Contact lines start at index 2, which the message calls field 3.
        for (std::size_t f = 2; f < fields.size(); ++f) {
            if (fields[f].size() > lookup::kShownOfficeTextLength) {
                d.Warning(place, "field " + std::to_string(f + 1) + " is cut to " + shown +
                                     " characters on the screen");
            }
        }
        WarnControlBytes(d, place, "the line", line);
    }
    if (lines.size() > 255) {
        d.Warning("", "lines past 255 cannot be named by zipindex.dat");
    }
}

// How the office panel shows a line that a prefix names: it always takes the heading and
// one contact line before the last field, so a line of fewer fields shows gaps.
void CheckOfficeShown(CheckContext& c, int n) {
    // The caller must have made sure that the lines are loaded and that n is one of them, as
    // neither is tested here.
    const std::string& line = (*c.zipDataLines)[n];
    const auto page = lookup::SalesOfficePage(line);
    auto d = c.Report(c.File(binary::kZipData));
    if (!page) {
        d.Warning(shell::LinePlace(n),
                  "holds no \"|\": the office panel reports the line as damaged");
    } else if (page->Title.empty() || page->Line(1).empty()) {
        d.Warning(shell::LinePlace(n),
                  std::string("the office panel shows an empty ") +
                      (page->Title.empty() ? "heading" : "first contact line") +
                      ": an office line needs a key, a heading and two contact "
                      "lines");
    }
}

void CheckZipIndex(CheckContext& c, bool needed) {
    const auto records = LoadIndex<ZipIndexRecord>(
        c, binary::kZipIndex, needed, "the sales-office look-up and the printed form", true);
    if (!records) return;
    auto d = c.Report(c.File(binary::kZipIndex));
    std::map<std::int32_t, std::size_t> seen;
    std::set<int> officesSeen;
    // -1 stands for a missing data file, so that it gets another message than a file with 0 lines.
    const long lines = c.zipDataLines ? static_cast<long>(c.zipDataLines->size()) : -1;
    for (std::size_t r = 0; r < records->size(); ++r) {
        const auto& record = (*records)[r];
        const std::string place = shell::RecordPlace(static_cast<long>(r + 1));
        const std::string prefix = lookup::ZipPrefixText(record.ZipPrefix);
        // Equal neighbours pass this test and are caught as duplicates below. With prefixes 100,
        // 300, 200, record 3 is reported against record 2.
        if (r > 0 && record.ZipPrefix < (*records)[r - 1].ZipPrefix) {
            d.Error(place, "prefix " + prefix + " sorts before " +
                               lookup::ZipPrefixText((*records)[r - 1].ZipPrefix) + " of " +
                               shell::RecordPlace(static_cast<long>(r)) +
                               ": the look-up search needs the records in ascending order");
        }
        if (record.ZipPrefix < 0 || record.ZipPrefix > 999) {
            d.Warning(place,
                      "prefix " + prefix + " is not a three-digit ZIP code prefix (0 to 999)");
        }
        // emplace leaves an existing entry alone, so the map holds the first record of a prefix.
        // If records 4, 5 and 6 share one, both 5 and 6 name record 4.
        if (const auto [it, added] = seen.emplace(record.ZipPrefix, r); !added) {
            d.Warning(place, "prefix " + prefix + " is also given by " +
                                 shell::RecordPlace(static_cast<long>(it->second + 1)) +
                                 ": the printed contact takes the later record");
        }
        if (record.DataLine == 0) {
            d.Warning(place, "prefix " + prefix +
                                 " has no office (line 0): the printed form gets no "
                                 "sales contact for it");
        } else if (lines < 0) {
            d.Error(place, "prefix " + prefix + " names line " + std::to_string(record.DataLine) +
                               " of zipdata.dat, which is missing");
        } else if (record.DataLine > lines) {
            d.Error(place, "prefix " + prefix + " names line " + std::to_string(record.DataLine) +
                               " of zipdata.dat, which has " + shell::Counted(lines, "line"));
        } else if (officesSeen.insert(record.DataLine).second) {
            // Several prefixes can name the same office. The insert succeeds the first time, so an
            // office line is checked once, and lines that no prefix names are not checked for how
            // they show.
            CheckOfficeShown(c, record.DataLine);
        }
    }
}

}  // namespace

void CheckLookupFiles(CheckContext& c) {
    CheckSelfRef(c);
    CheckCrossRef(c);
    // The printed form takes its sales contact from the ZIP files, so a form action needs them
    // even when no menu opens look-up 3.
    const bool zipNeeded = c.lookupsUsed.contains(3) || c.Uses(shell::ActionKind::kForm);
    const bool zipIndexExists = c.File(binary::kZipIndex).bytes.has_value();
    // The data file comes first because CheckZipIndex reads its lines. It is also required when
    // the index merely exists, since the records of the index name its lines.
    CheckZipData(c, zipNeeded || zipIndexExists);
    CheckZipIndex(c, zipNeeded);
}

}  // namespace kestravon::tools::check
