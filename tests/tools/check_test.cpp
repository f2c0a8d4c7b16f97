/*
 * Damages a good binary catalog in one way at a time and looks for the diagnostic that
 * CheckCatalog gives for it. The catalog is a FileTree in memory, file names with their bytes,
 * built once by Fixture; a test changes a copy and CheckTree writes it to a folder, since the
 * check reads from disk. Most damage sits in one table, whose rows pair a change with the severity
 * and a part of the message to expect. A row that expects a warning must give no error, and its
 * tree is also dumped to sources and built again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "lookup/lookup_records.h"
#include "selection/part_record.h"
#include "selection/series_header.h"
#include "shell/help_page.h"
#include "shell/panel_record.h"
#include "tests/tools/source_fixture.h"
#include "tools/check_catalog.h"
#include "tools/dump_catalog.h"

namespace kestravon::tools {
namespace {

using sources::Diagnostics;
using sources::FormatDiagnostic;
using sources::Severity;
using testing::Messages;

// Each call writes to a folder of its own, so files of one case cannot reach another. The
// diagnostics are returned by value and do not depend on the folder.
Diagnostics CheckTree(const FileTree& files) {
    testing::TempDir dir;
    testing::WriteTree(dir.Path(), files);
    Diagnostics diagnostics;
    CheckCatalog(dir.Path(), diagnostics);
    return diagnostics;
}

// Dumps a binary tree to sources and builds them again; the diagnostics of both.
Diagnostics DumpAndBuild(const FileTree& files) {
    testing::TempDir bin;
    testing::WriteTree(bin.Path(), files);
    Diagnostics diagnostics;
    // Dump and build add to the same diagnostics, so an error of the dump still shows when the
    // build after it succeeds.
    const FileTree sources = DecompileCatalog(bin.Path(), diagnostics);
    // The sources go to a second folder, so the build sees only what the dump wrote and none of
    // the binary files.
    testing::TempDir src;
    testing::WriteTree(src.Path(), sources);
    CompileCatalog(src.Path(), diagnostics);
    return diagnostics;
}

// Rewrites record `index` (from 1) of a record file in the tree.
template <typename Record>
void Edit(FileTree& files, const std::string& name, std::size_t index,
          const std::function<void(Record&)>& change) {
    // A reference into the tree: the record is changed in place, and the rest of the file keeps
    // its bytes.
    std::string& bytes = files.at(name);
    // Records count from 1, as in the messages: record 3 starts at 2 * kSize. The index must name
    // a whole record the file has, from 1 to its size divided by kSize; the copies below rely on
    // it.
    const std::size_t offset = (index - 1) * Record::kSize;
    std::array<std::uint8_t, Record::kSize> raw{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), Record::kSize, raw.begin());
    // The change works on parsed fields, so a case names a field instead of a byte offset.
    // Serialise turns the record back into bytes, which go to the place they were read from.
    Record record = Record::Parse(raw);
    change(record);
    const auto out = record.Serialise();
    std::copy(out.begin(), out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Exchanges records a and b, counted from 1. With 45-byte records, a = 1 and b = 3 exchange bytes
// 0-44 with bytes 90-134. The two must be different records, because swap_ranges needs ranges that
// do not overlap.
void SwapRecords(FileTree& files, const std::string& name, std::size_t size, std::size_t a,
                 std::size_t b) {
    std::string& bytes = files.at(name);
    std::swap_ranges(bytes.begin() + static_cast<std::ptrdiff_t>((a - 1) * size),
                     bytes.begin() + static_cast<std::ptrdiff_t>(a * size),
                     bytes.begin() + static_cast<std::ptrdiff_t>((b - 1) * size));
}

// Line 1 of zipdata.dat, the office of prefixes 000-099, becomes line.
void ReplaceFirstOffice(FileTree& files, const std::string& line) {
    std::string& offices = files.at("zipdata.dat");
    // Everything after the first line feed is kept, so the number of lines stays the same and the
    // index still names lines that exist. The new line is passed without its ending, which is
    // added here; the file must hold at least one line feed.
    offices = line + "\r\n" + offices.substr(offices.find('\n') + 1);
}

// Built on first use and then shared by the tests of this program run. It is handed out as const,
// so a test that wants to damage a file has to copy the tree first.
const FileTree& Fixture() {
    static const FileTree kFiles = testing::BuildFixture();
    return kFiles;
}

// The ground the other tests stand on: the undamaged catalog has no error and exactly two
// warnings, so an error in a later case comes from the change made there.
TEST(CheckTest, FixtureCatalogPasses) {
    const Diagnostics diagnostics = CheckTree(Fixture());
    EXPECT_FALSE(diagnostics.HasErrors()) << Messages(diagnostics);
    // The only remarks: the two prefixes that deliberately have no office.
    EXPECT_EQ(diagnostics.WarningCount(), 2) << Messages(diagnostics);
    // The index starts with prefix 000 in record 1, so prefix 101 stands in record 102.
    EXPECT_TRUE(diagnostics.Mentions("warning: zipindex.dat: record 102: prefix 101 has no office"))
        << Messages(diagnostics);
}

// One kind of damage and what the check must say about it. Severity and message have to match in
// the same diagnostic; the right words at the wrong severity do not count.
struct BrokenCase {
    const char* name;
    std::function<void(FileTree&)> breakIt;
    Severity severity;
    const char* message;  // a part of the formatted diagnostic
};

using shell::HelpPage;
using shell::PanelRecord;

// Each row works on its own copy of the fixture, so the order of the rows has no effect. Counts in
// the messages, such as 8 menus, 22 pages or 2 office lines, are those of the fixture: whoever
// changes the fixture has to change them here too. Several cases come in pairs, one with a count
// of one, because the message then uses the singular.
const BrokenCase kBrokenCases[] = {
    {"broken submenu target",
     [](FileTree& f) { Edit<PanelRecord>(f, "ts.mnu", 1, [](auto& m) { m.Actions[1] = 12; }); },
     Severity::kError, "error: ts.mnu: record 1: item 1: submenu 12 does not exist (8 menus)"},
    {"one menu left", [](FileTree& f) { f.at("ts.mnu").resize(PanelRecord::kSize); },
     Severity::kError, "error: ts.mnu: record 1: item 1: submenu 2 does not exist (1 menu)"},
    {"menu of one item and one information line below the working area",
     [](FileTree& f) {
         // From top row 22 only rows 22, 23 and 24 are left, too few for this menu's box. The
         // counts of one bring out "1 item, 1 information line" in the singular.
         Edit<PanelRecord>(f, "ts.mnu", 3, [](auto& m) {
             m.ItemCount = 1;
             m.InfoCount = 1;
             m.Top = 22;
         });
     },
     Severity::kError, "(top 22, 1 item, 1 information line); menus keep to rows 1-24"},
    {"missing document target",
     [](FileTree& f) { Edit<PanelRecord>(f, "ts.mnu", 2, [](auto& m) { m.Actions[5] = 25 + 2; }); },
     Severity::kError,
     "error: ts.mnu: record 2: item 5: document 2 does not exist (ts.scr names 1)"},
    {"missing help target",
     [](FileTree& f) {
         // Help page n has the action code 125 + n, so this is 148, "help 23", the first page
         // after the fixture's 22. The case before uses 25 + 2 in the same way for document 2.
         Edit<PanelRecord>(f, "ts.mnu", 2, [](auto& m) { m.Actions[6] = 125 + 23; });
     },
     Severity::kError, "error: ts.mnu: record 2: item 6: help page 23 does not exist (22 pages)"},
    {"menu help page missing",
     [](FileTree& f) { Edit<PanelRecord>(f, "ts.mnu", 3, [](auto& m) { m.HelpPageNo = 0; }); },
     Severity::kError, "error: ts.mnu: record 3: its help page 0 (for F1) does not exist"},
    {"missing help page 13", [](FileTree& f) { f.at("ts.hlp").resize(12 * HelpPage::kSize); },
     Severity::kError,
     "error: ts.hlp: page 13 is missing: the program shows it as the welcome page"},
    {"missing help page 20", [](FileTree& f) { f.at("ts.hlp").resize(19 * HelpPage::kSize); },
     Severity::kError, "error: ts.hlp: page 20 is missing"},
    {"panel off screen to the right",
     [](FileTree& f) { Edit<PanelRecord>(f, "ts.mnu", 2, [](auto& m) { m.Left = 70; }); },
     Severity::kError,
     "error: ts.mnu: record 2: the box with its shadow reaches column 105 (left 70, width 34)"},
    {"panel off screen at the bottom",
     [](FileTree& f) { Edit<PanelRecord>(f, "ts.mnu", 2, [](auto& m) { m.Top = 12; }); },
     Severity::kError, "error: ts.mnu: record 2: the box with its shadow reaches row 26"},
    {"too many items",
     [](FileTree& f) { Edit<PanelRecord>(f, "ts.mnu", 3, [](auto& m) { m.ItemCount = 24; }); },
     Severity::kError, "error: ts.mnu: record 3: 24 items; a menu has at most 23"},
    {"top bar too wide",
     [](FileTree& f) {
         // The bar gives each of its items the width of the longest: 40 characters and 2 more make
         // 42 columns, and two items take 84. With 38 characters they would take 2 x 40 = 80 and
         // still fit.
         Edit<PanelRecord>(f, "ts.mnu", 1, [](auto& m) { m.Items[2] = std::string(40, 'Q'); });
     },
     Severity::kError,
     "error: ts.mnu: record 1: the top bar's 2 items take 2 x 42 = 84 columns; 80 fit"},
    {"form without a way out",
     [](FileTree& f) { Edit<PanelRecord>(f, "ts.mnu", 7, [](auto& m) { m.Actions[3] = 254; }); },
     Severity::kError, "error: ts.mnu: record 7: no item of menu 7 has the action \"choice 3\""},
    {"lower-case hotkey",
     [](FileTree& f) { Edit<PanelRecord>(f, "ts.mnu", 3, [](auto& m) { m.Items[1] = "back"; }); },
     Severity::kWarning,
     "warning: ts.mnu: record 3: item 1: the item begins with a lower-case letter"},
    {"line feed in a menu title",
     [](FileTree& f) { Edit<PanelRecord>(f, "ts.mnu", 3, [](auto& m) { m.Title = "Th\nree"; }); },
     Severity::kWarning,
     "warning: ts.mnu: record 3: the title holds byte 0x0A (◙), which the screen takes as a line "
     "feed"},
    {"wait notice too short for the sort's progress",
     [](FileTree& f) {
         // One line makes the box of page 19 so low that row 16 is no longer inside it. The lines
         // of a page count from 1, so Lines[1] is the first one shown.
         Edit<HelpPage>(f, "ts.hlp", 19, [](auto& p) {
             p.LineCount = 1;
             p.Lines[1] = "Sorting";
         });
     },
     Severity::kWarning,
     "warning: ts.hlp: record 19: row 16, where the sort writes its progress, is not inside the "
     "box of page 19"},
    {"wait notice with text where the sort writes its progress",
     [](FileTree& f) {
         Edit<HelpPage>(f, "ts.hlp", 19, [](auto& p) {
             p.LineCount = 5;
             for (auto& line : p.Lines) line = std::string(30, '*');
         });
     },
     Severity::kWarning,
     "warning: ts.hlp: record 19: line 3 covers row 14, columns 33-38, where the sort writes its "
     "progress"},
    {"search notice without the place of the typed character",
     [](FileTree& f) { Edit<HelpPage>(f, "ts.hlp", 20, [](auto& p) { p.Lines[3] = "short"; }); },
     Severity::kWarning,
     "warning: ts.hlp: record 20: the look-up search writes the typed character as character 14 "
     "of line 3 of page 20"},
    {"backspace in a help line",
     [](FileTree& f) { Edit<HelpPage>(f, "ts.hlp", 3, [](auto& p) { p.Lines[1] += "\b"; }); },
     Severity::kWarning,
     "warning: ts.hlp: record 3: line 1 holds byte 0x08 (◘), which the screen takes as a "
     "backspace"},
    {"carriage return in a menu item",
     [](FileTree& f) { Edit<PanelRecord>(f, "ts.mnu", 3, [](auto& m) { m.Items[1] = "Ba\rck"; }); },
     Severity::kWarning,
     "the item holds byte 0x0D (♪), which the screen takes as a carriage return"},
    {"help page too wide",
     [](FileTree& f) {
         // One character over the limit of 74, so the case also fixes where the limit lies.
         Edit<HelpPage>(f, "ts.hlp", 3, [](auto& p) { p.Lines[1] = std::string(75, 'w'); });
     },
     Severity::kError, "error: ts.hlp: record 3: page 3 is 75 characters wide; at most 74 fit"},
    {"help page 20 without room for the typed character",
     [](FileTree& f) { Edit<HelpPage>(f, "ts.hlp", 20, [](auto& p) { p.LineCount = 2; }); },
     Severity::kWarning,
     "warning: ts.hlp: record 20: the look-up search writes the typed character"},
    {"progress figures covered on page 19",
     [](FileTree& f) {
         Edit<HelpPage>(f, "ts.hlp", 19, [](auto& p) { p.Lines[3] = std::string(21, '#'); });
     },
     Severity::kWarning, "warning: ts.hlp: record 19: line 3 covers row 14, columns 33-38"},
    {"missing menus", [](FileTree& f) { f.erase("ts.mnu"); }, Severity::kError,
     "error: ts.mnu: missing: the program cannot start without its menus"},
    {"missing notice", [](FileTree& f) { f.erase("Notice.Doc"); }, Severity::kError,
     "error: Notice.Doc: missing"},
    {"missing document named in ts.scr", [](FileTree& f) { f.erase("Guide.Doc"); },
     Severity::kWarning, "warning: ts.scr: line 1: document 1, \"Guide.Doc\", is missing"},
    {"duplicate series code",
     [](FileTree& f) {
         // This is the code of record 1, whose data file exists, so the repeated code is what is
         // wrong with record 2 and not a missing file.
         Edit<selection::SeriesHeader>(f, "ts.hdr", 2,
                                       [](auto& h) { h.MechanicalCode = "CCLSSLBT"; });
     },
     Severity::kError,
     "error: ts.hdr: record 2: the code \"CCLSSLBT\" is also the code of record 1"},
    {"bad letter",
     [](FileTree& f) {
         Edit<selection::SeriesHeader>(f, "ts.hdr", 2,
                                       [](auto& h) { h.MechanicalCode = "MWLQMGBS"; });
         // The data file is also put under the new code, so the series is not reported for a
         // missing file and the letter alone is at fault. The case of seven letters below does the
         // same.
         f["MWLQMGBS.dat"] = f.at("MWLSMGBS.dat");
     },
     Severity::kError,
     "error: ts.hdr: record 2: the code \"MWLQMGBS\" has \"Q\" at position 4 (sealing), which must "
     "be S or O (X and x are also taken, with a warning)"},
    {"code of one letter",
     [](FileTree& f) {
         Edit<selection::SeriesHeader>(f, "ts.hdr", 2, [](auto& h) { h.MechanicalCode = "M"; });
     },
     Severity::kError,
     "error: ts.hdr: record 2: the code \"M\" has 1 character; a mechanical code has 8"},
    {"code of seven letters",
     [](FileTree& f) {
         Edit<selection::SeriesHeader>(f, "ts.hdr", 2,
                                       [](auto& h) { h.MechanicalCode = "MWLSMGB"; });
         f["MWLSMGB.dat"] = f.at("MWLSMGBS.dat");
     },
     Severity::kError, "error: ts.hdr: record 2: the code \"MWLSMGB\" has 7 characters"},
    {"X warning",
     [](FileTree& f) {
         // Unlike Q at position 4, X is let through with a warning, and a warning case may not
         // give a single error. That is why the data file has to follow the new code.
         Edit<selection::SeriesHeader>(f, "ts.hdr", 2,
                                       [](auto& h) { h.MechanicalCode = "MXLSMGBS"; });
         // Copied before the old name is erased, because at() needs the old entry. Without the
         // copy the check would report the missing data file, which is an error.
         f["MXLSMGBS.dat"] = f.at("MWLSMGBS.dat");
         f.erase("MWLSMGBS.dat");
     },
     Severity::kWarning,
     "warning: ts.hdr: record 2: the code \"MXLSMGBS\" holds X: the mechanical inquiry never "
     "offers this series"},
    {"missing series data file", [](FileTree& f) { f.erase("MWLSMGBS.dat"); }, Severity::kError,
     "error: ts.hdr: record 2: the data file \"MWLSMGBS.dat\" of the series is missing"},
    {"partial record in a series file",
     [](FileTree& f) { f.at("CCLSSLBT.dat") += std::string(10, 'p'); }, Severity::kError,
     "error: CCLSSLBT.dat: cut short: 241 bytes, 3 whole records of 77 bytes and 10 bytes of "
     "record 4; only the whole records are read"},
    {"a series file of less than one record", [](FileTree& f) { f.at("CCLSSLBT.dat").resize(1); },
     Severity::kError,
     "error: CCLSSLBT.dat: cut short: 1 byte, less than one record of 77 bytes; nothing of it is "
     "read"},
    {"family without a standard value",
     [](FileTree& f) {
         // Value 4 of a part record is its availability mask, the field that the case with 2.5
         // further down also sets. Left empty, it marks no value as available.
         Edit<selection::PartRecord>(f, "MWLSMGBS.dat", 1, [](auto& p) { p.Value(4) = {}; });
     },
     Severity::kWarning, "warning: MWLSMGBS.dat: record 1: no standard value is available"},
    {"unsorted cross.ref",
     [](FileTree& f) { SwapRecords(f, "cross.ref", lookup::CrossRefRecord::kSize, 1, 3); },
     Severity::kError,
     "error: cross.ref: record 2: the competitor part number \"UA7\" sorts before \"UB\" of record "
     "1"},
    {"unsorted self.ref",
     [](FileTree& f) { SwapRecords(f, "self.ref", lookup::PartRefRecord::kSize, 1, 4); },
     Severity::kError, "error: self.ref: record 2: the part number"},
    {"self.ref pointing past a series file",
     [](FileTree& f) {
         // The check follows the record to the file of its series and compares the family number
         // with the number of records there: 9 against 3.
         Edit<lookup::PartRefRecord>(f, "self.ref", 1, [](auto& r) { r.PartRecNo = 9; });
     },
     Severity::kError,
     "error: self.ref: record 1: part family 9 is past the end of \"CCLSSLBT.dat\" (3 records)"},
    {"self.ref pointing past a series file of one record",
     [](FileTree& f) {
         // The series file is cut to one whole record, not to a part of one, so it is not reported
         // as cut short. Family 2 is then the first past the end, and the message says "1 record".
         f.at("CCLSSLBT.dat").resize(selection::PartRecord::kSize);
         Edit<lookup::PartRefRecord>(f, "self.ref", 1, [](auto& r) { r.PartRecNo = 2; });
     },
     Severity::kError,
     "error: self.ref: record 1: part family 2 is past the end of \"CCLSSLBT.dat\" (1 record)"},
    {"self.ref naming no series",
     [](FileTree& f) {
         // The fixture's ts.hdr holds two series, so 3 is the first number past the end.
         Edit<lookup::PartRefRecord>(f, "self.ref", 2, [](auto& r) { r.SeriesRecNo = 3; });
     },
     Severity::kError,
     "error: self.ref: record 2: series record 3 does not exist (ts.hdr holds 2)"},
    {"zipdata line with 15 fields",
     [](FileTree& f) { f.at("zipdata.dat") += "k|H|1|2|3|4|5|6|7|8|9|10|11|12|13\r\n"; },
     Severity::kWarning,
     "warning: zipdata.dat: line 3: 13 contact lines; the office panel holds 12 and shows the "
     "first 11 with a note of how many more there are"},
    {"office line of two fields", [](FileTree& f) { ReplaceFirstOffice(f, "HQ|Headquarters"); },
     Severity::kWarning,
     "warning: zipdata.dat: line 1: the office panel shows an empty heading: an office line "
     "needs a key, a heading and two contact lines"},
    {"office line without a separator", [](FileTree& f) { ReplaceFirstOffice(f, "Headquarters"); },
     Severity::kWarning,
     "warning: zipdata.dat: line 1: holds no \"|\": the office panel reports the line as damaged"},
    {"look-up code past the three kinds",
     [](FileTree& f) { Edit<PanelRecord>(f, "ts.mnu", 2, [](auto& m) { m.Actions[1] = 79; }); },
     Severity::kWarning, "warning: ts.mnu: record 2: item 1: action code 79 does nothing"},
    {"part number longer than a cell",
     [](FileTree& f) {
         // The text is added at the end, so the number begins as before and the file stays in
         // order. An unsorted self.ref is an error, and this case may give only warnings.
         Edit<lookup::PartRefRecord>(f, "self.ref", 1, [](auto& r) { r.PartNumber += "-LONGER"; });
     },
     Severity::kWarning, "as its first 14 characters"},
    {"zipindex naming a line past the end",
     [](FileTree& f) {
         Edit<lookup::ZipIndexRecord>(f, "zipindex.dat", 1, [](auto& r) { r.DataLine = 3; });
     },
     Severity::kError,
     "error: zipindex.dat: record 1: prefix 000 names line 3 of zipdata.dat, which has 2 lines"},
    {"zipindex naming a line past the end of one line",
     [](FileTree& f) {
         f.at("zipdata.dat").resize(f.at("zipdata.dat").find('\n') + 1);
         Edit<lookup::ZipIndexRecord>(f, "zipindex.dat", 1, [](auto& r) { r.DataLine = 2; });
     },
     Severity::kError,
     "error: zipindex.dat: record 1: prefix 000 names line 2 of zipdata.dat, which has 1 line"},
    {"missing zipindex", [](FileTree& f) { f.erase("zipindex.dat"); }, Severity::kError,
     "error: zipindex.dat: missing: the sales-office look-up and the printed form need it"},
    {"empty zipindex", [](FileTree& f) { f.at("zipindex.dat").clear(); }, Severity::kWarning,
     "warning: zipindex.dat: holds no record: the sales-office look-up and the printed form find "
     "nothing"},
    {"unsorted zipindex",
     [](FileTree& f) { SwapRecords(f, "zipindex.dat", lookup::ZipIndexRecord::kSize, 1, 2); },
     Severity::kError, "error: zipindex.dat: record 2: prefix 000 sorts before 001"},
    {"mail.Doc with 9 fields",
     [](FileTree& f) {
         std::string& mail = f.at("mail.Doc");
         // Both texts are 19 characters long: the last blank of the phone number, four
         // underscores, becomes spaces. The line keeps its length and the form goes from ten
         // fields to nine, so the ZIP code is no longer the tenth.
         mail.replace(mail.find("Phone: ___ ___ ____"), 19, "Phone: ___ ___     ");
     },
     Severity::kError, "error: mail.Doc: only 9 fields: the tenth field, the ZIP code"},
    {"mail.Doc with 1 field",
     [](FileTree& f) { f.at("mail.Doc") = "Information request\r\nName: ________\r\n"; },
     Severity::kError, "error: mail.Doc: only 1 field: the tenth field, the ZIP code"},
    {"print-only line before a field line",
     [](FileTree& f) { f.at("mail.Doc") = "^ office use\r\n" + f.at("mail.Doc"); },
     Severity::kError, "error: mail.Doc: line 1: a print-only line (with \"^\") before line 6"},
    {"mail.Doc line too wide",
     [](FileTree& f) { f.at("mail.Doc") += std::string(74, '-') + "\r\n"; }, Severity::kError,
     "error: mail.Doc: line 8: the line is 74 characters long; at most 73 fit"},
    {"mail.Doc with too many screen lines",
     [](FileTree& f) {
         std::string lines;
         // The fixture's form shows 6 lines, so 15 more make 21, one above the limit of 20.
         for (int i = 0; i < 15; ++i) lines += "more\r\n";
         f.at("mail.Doc") = lines + f.at("mail.Doc");
     },
     Severity::kError, "error: mail.Doc: 21 lines are shown; at most 20 fit on the screen"},
    {"short picture", [](FileTree& f) { f.at("Vorlan.pic").resize(10000); }, Severity::kError,
     "error: Vorlan.pic: the picture file is 10000 bytes; the picture needs 16199"},
    {"picture of one byte", [](FileTree& f) { f.at("Vorlan.pic").resize(1); }, Severity::kError,
     "error: Vorlan.pic: the picture file is 1 byte; the picture needs 16199"},
    {"missing manufacturer picture", [](FileTree& f) { f.erase("Vorlan.pic"); }, Severity::kWarning,
     "warning: Vorlan.pic: missing: the start-up shows no manufacturer picture"},
    {"prefix given twice",
     [](FileTree& f) {
         // Records 1 and 2 now both hold prefix 000. Equal prefixes do not break the order, which
         // asks only that no record sorts before the one ahead of it, so this stays a warning.
         Edit<lookup::ZipIndexRecord>(f, "zipindex.dat", 2, [](auto& r) { r.ZipPrefix = 0; });
     },
     Severity::kWarning,
     "warning: zipindex.dat: record 2: prefix 000 is also given by record 1: the printed contact "
     "takes the later record"},
    {"prefix beyond three digits",
     [](FileTree& f) {
         const auto record = lookup::ZipIndexRecord{4000, 1}.Serialise();
         f.at("zipindex.dat") += std::string(record.begin(), record.end());
     },
     Severity::kWarning, "warning: zipindex.dat: record 104: prefix 4000 is not a three-digit"},
    {"minimum above the maximum",
     [](FileTree& f) {
         // Exchanging the two bounds puts the larger one first whatever the fixture's numbers are,
         // as long as column 3 has two different bounds.
         Edit<selection::SeriesHeader>(f, "ts.hdr", 1,
                                       [](auto& h) { std::swap(h.ColumnMin[3], h.ColumnMax[3]); });
     },
     Severity::kWarning, "warning: ts.hdr: record 1: column 3: the minimum"},
    {"availability mask that is not a whole number",
     [](FileTree& f) {
         Edit<selection::PartRecord>(f, "MWLSMGBS.dat", 1, [](auto& p) {
             // The mask is stored as a real number, so the field itself can hold 2.5, and it is
             // for the check to notice that this is not a whole number.
             p.Value(4) = *selection::Real6::ParseDecimal("2.5");
         });
     },
     Severity::kWarning, "warning: MWLSMGBS.dat: record 1: the availability mask 2.5"},
    {"long office line",
     [](FileTree& f) { f.at("zipdata.dat") += "k|H|" + std::string(300, 'c') + "\r\n"; },
     Severity::kWarning, "warning: zipdata.dat: line 3: the line is 304 characters long"},
    {"empty cross.ref", [](FileTree& f) { f.at("cross.ref").clear(); }, Severity::kWarning,
     "warning: cross.ref: holds no record: the cross-reference look-up finds nothing"},
    {"offices past line 255",
     [](FileTree& f) {
         // With the fixture's two lines this makes 262, so the last seven lie past 255. None of
         // them is named by the index, and the case stays a warning.
         for (int i = 0; i < 260; ++i) f.at("zipdata.dat") += "k|Office|Street\r\n";
     },
     Severity::kWarning, "warning: zipdata.dat: lines past 255 cannot be named"},
    // A damaged start-up file stops the program's start, as the check's errors do.
    {"partial help record", [](FileTree& f) { f.at("ts.hlp") += "partial"; }, Severity::kError,
     "error: ts.hlp: cut short: 22667 bytes, 22 whole records of 1030 bytes and 7 bytes of "
     "record 23; only the whole records are read"},
    {"bell in a part number",
     [](FileTree& f) {
         // The byte is added behind the number, so the order of self.ref is kept and no error
         // comes with the warning.
         Edit<lookup::PartRefRecord>(f, "self.ref", 1, [](auto& r) { r.PartNumber += "\x07"; });
     },
     Severity::kWarning, "warning: self.ref: record 1: the part number holds byte 0x07"},
    {"long document name",
     [](FileTree& f) {
         // The name has 16 characters, and its first 12 are "Guide.Doc.Lo".
         f.at("ts.scr") = "Guide.Doc.Longer\r\n";
         // The document is stored under the shortened name, where the program will look for it;
         // otherwise it would also be reported as missing. The copy has to come before the erase.
         f["Guide.Doc.Lo"] = f.at("Guide.Doc");
         f.erase("Guide.Doc");
     },
     Severity::kWarning, "warning: ts.scr: line 1: only the first 12 characters"},
};

// Runs the whole table. The expectations do not stop the loop, so one run names every row that
// fails.
TEST(CheckTest, BrokenCatalogsAreReported) {
    for (const auto& c : kBrokenCases) {
        SCOPED_TRACE(c.name);
        FileTree files = Fixture();
        c.breakIt(files);
        const Diagnostics diagnostics = CheckTree(files);
        bool found = false;
        // One fitting diagnostic is enough. Others may stand beside it, such as the fixture's own
        // two warnings or further errors that follow from the same damage.
        for (const auto& d : diagnostics.All()) {
            if (d.severity == c.severity &&
                FormatDiagnostic(d).find(c.message) != std::string::npos) {
                found = true;
            }
        }
        EXPECT_TRUE(found) << "expected: " << c.message << "\ngot:\n" << Messages(diagnostics);
        // An error case ends here, whatever else was reported. A warning case has more to prove:
        // the tree must be free of errors both in the check and on the way through sources and
        // back.
        if (c.severity == Severity::kWarning) {
            EXPECT_FALSE(diagnostics.HasErrors()) << Messages(diagnostics);
            // What the check lets pass, the build takes back from its dump.
            const Diagnostics rebuilt = DumpAndBuild(files);
            EXPECT_FALSE(rebuilt.HasErrors()) << Messages(rebuilt);
        }
    }
}

// Every record file the program reads, cut in its last record: the error of the one rule.
TEST(CheckTest, EveryRecordFileCutShortIsAnError) {
    const std::pair<const char*, std::size_t> files[] = {
        {"ts.mnu", PanelRecord::kSize},
        {"ts.hlp", HelpPage::kSize},
        {"ts.hdr", selection::SeriesHeader::kSize},
        {"CCLSSLBT.dat", selection::PartRecord::kSize},
        {"self.ref", lookup::PartRefRecord::kSize},
        {"cross.ref", lookup::CrossRefRecord::kSize},
        {"zipindex.dat", lookup::ZipIndexRecord::kSize},
    };
    for (const auto& [name, recordSize] : files) {
        FileTree tree = Fixture();
        std::string& bytes = tree.at(name);
        const std::size_t whole = bytes.size() / recordSize;
        // At least two records are needed, so that one whole record is left after the cut. A file
        // shorter than one record gets a different message, "less than one record", which the
        // table above covers.
        ASSERT_GT(whole, 1u) << name;
        bytes.resize(bytes.size() - 2);  // two bytes off the last record
        const Diagnostics diagnostics = CheckTree(tree);
        // The expected text is worked out from the size after the cut. CCLSSLBT.dat has 3 records
        // of 77 bytes, 231 in all; cut to 229 it is reported with 2 whole records and 75 bytes of
        // record 3.
        const std::string said =
            "error: " + std::string(name) + ": cut short: " + std::to_string(bytes.size()) +
            " bytes, " + std::to_string(whole - 1) + " whole record" + (whole - 1 == 1 ? "" : "s") +
            " of " + std::to_string(recordSize) + " bytes and " + std::to_string(recordSize - 2) +
            " bytes of record " + std::to_string(whole);
        EXPECT_TRUE(diagnostics.Mentions(said)) << said << "\n" << Messages(diagnostics);
    }
}

// The check names the pages the screens of every subsystem show, as the program requires
// them at start-up.
TEST(CheckTest, EveryPageThatAScreenShowsIsRequired) {
    FileTree files = Fixture();
    // Leaves pages 1 to 6, so each page asked about below, 7 to 22, is missing. The cut falls
    // between two records, so the file does not count as cut short.
    files.at("ts.hlp").resize(6 * HelpPage::kSize);
    const Diagnostics diagnostics = CheckTree(files);
    for (int page = 7; page <= 22; ++page) {
        // No screen shows pages 11 and 14. The comparison below works both ways: a missing page
        // that is shown must be reported in these words, and one that is not shown must not be.
        const bool shown = page != 11 && page != 14;
        EXPECT_EQ(diagnostics.Mentions("error: ts.hlp: page " + std::to_string(page) +
                                       " is missing: the program shows it as "),
                  shown)
            << page << "\n"
            << Messages(diagnostics);
    }
}

// In code page 437 the micro sign is byte 0xE6, which as a plain byte would sort after every U.
// The file is in order only if the sign counts as U: U9, UA7, UB. The unsorted case in the table
// quotes the number as "UA7" for the same reason.
TEST(CheckTest, MicroSignBetweenU9AndUBIsInOrder) {
    // The fixture's cross.ref is U9, µA7, UB: sorted for the search.
    const std::string& crossRef = Fixture().at("cross.ref");
    // Stops the test before the substr calls below, which throw if they start past the end of a
    // shorter file.
    ASSERT_EQ(crossRef.size(), 3 * lookup::CrossRefRecord::kSize);
    // The text of the competitor number starts at byte 20 of the 45-byte record, so the second
    // record's starts at 45 + 20 = 65.
    EXPECT_EQ(crossRef.substr(19 + 1, 2), "U9");
    // The literal is in two pieces because a hex escape takes in every hex digit that follows it:
    // written together, "\xE6A7" would be read as a single character value.
    EXPECT_EQ(crossRef.substr(45 + 19 + 1, 3),
              "\xE6"
              "A7");
    // Looks for the bare file name, so a warning about cross.ref fails the test as well as an
    // error.
    EXPECT_FALSE(CheckTree(Fixture()).Mentions("cross.ref"));
}

}  // namespace
}  // namespace kestravon::tools
