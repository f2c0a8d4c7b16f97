/*
 * Turns one record of an open look-up index into a panel on the screen. The Show functions first
 * read the record into the LookupIndex and then take it from there. The For functions follow its
 * numbers into the catalog files and return either a finished page or the file and problem to
 * name, and the Page functions only compose text. Part details and sales offices go through
 * ShowPanel, which picks page or message; a cross reference goes straight to ShowBuiltPage. A page
 * is shown under number 25 of the program's shared help pages, so that number is borrowed and
 * given back around the showing.
 */
#include "lookup/result_panels.h"

#include <algorithm>
#include <string>
#include <vector>

#include "lookup/describe_code.h"
#include "lookup/key_text.h"
#include "lookup/lookup_files.h"
#include "lookup/zip_data.h"
#include "selection/mechanical_code.h"
#include "selection/number_display.h"
#include "selection/series_files.h"
#include "shell/counted_string.h"
#include "shell/file_problem_text.h"
#include "shell/flush_keys.h"
#include "shell/help.h"
#include "shell/message_box.h"
#include "shell/message_text.h"
#include "shell/screen_slots.h"

namespace kestravon::lookup {

namespace {

constexpr std::size_t kDetailsWidth = 50;
constexpr int kDetailsHeadingColumn = 22;
constexpr int kDetailsValueColumn = 33;
constexpr std::size_t kDetailsBarColumn = 20;
constexpr int kValueWidth = 5;

// Inserts text so that it begins at a column (from 1) of the line, as a help line of
// capacity 78 holds it; past the end it is appended.
void InsertAt(std::string& line, int column, std::string_view text) {
    // Without the min, insert would throw std::out_of_range for a column past the end of the line.
    const std::size_t at = std::min(line.size(), static_cast<std::size_t>(column - 1));
    line.insert(at, text);
    // The insertion pushes the rest of the line to the right, so the line is cut back to capacity
    // after it.
    line = shell::FitCapacity(line, shell::HelpPage::kLineCapacity);
}

// i counts from 1, as LineCount does: the last line in use is Lines[LineCount].
void SetLine(shell::HelpPage& page, int i, std::string text) { page.Lines[i] = std::move(text); }

// The page as help page 25 while it is up. A page 25 of the help file is put back
// afterwards rather than lost.
void ShowBuiltPage(shell::Program& program, shell::HelpPage page) {
    // The help file's page has to be copied out before Set puts the built page under the same
    // number.
    std::optional<shell::HelpPage> ownPage;
    if (program.HelpPages.Has(kResultPanelPage)) ownPage = program.HelpPages[kResultPanelPage];
    program.HelpPages.Set(kResultPanelPage, std::move(page));
    program.Screen().SetAttribute(shell::PaletteOf(program).resultPanel);
    // Saved before ShowHelp draws, so that the slot holds the screen without the panel.
    const std::uint8_t slot = shell::SaveScreen(program);
    shell::ShowHelp(program, kResultPanelPage);
    shell::FlushKeys(program);
    shell::RestoreScreen(program, slot);
    // The panel is dropped even when there is no page to put back; otherwise the next call's Has
    // would take it for a page of the help file.
    program.HelpPages.Clear(kResultPanelPage);
    if (ownPage) program.HelpPages.Set(kResultPanelPage, std::move(*ownPage));
}

// Takes the result by value so that the page can be moved on. get_if gives null when the variant
// holds a page, so std::get cannot throw in the else branch.
void ShowPanel(shell::Program& program, PanelResult panel) {
    if (auto* problem = std::get_if<PanelProblem>(&panel)) {
        shell::ShowFileProblem(program, problem->fileName, problem->problem);
    } else {
        ShowBuiltPage(program, std::move(std::get<shell::HelpPage>(panel)));
    }
}

}  // namespace

// Fills a table 50 columns wide: construction texts on the left, a bar at column 20, headings from
// column 22 and values from column 33. The headings and the number of decimals come from the
// series and the values from the family, so the two must belong together.
shell::HelpPage PartDetailsPage(const PartRefRecord& reference,
                                const selection::SeriesHeader& series,
                                const selection::PartRecord& family) {
    shell::HelpPage page;
    page.Title = shell::FitCapacity(ShowRcPlaceholder(reference.PartNumber),
                                    shell::HelpPage::kTitleCapacity);
    page.LineCount = 9;
    SetLine(page, 1, " Construction:        Electrical:");
    const auto construction = ConstructionTexts(series.MechanicalCode);
    for (int k = 1; k <= kCodePositions; ++k) {
        // The padding makes the line long enough for InsertAt to find columns 22 and 33 inside it.
        // After a short text it would append instead, and the columns would not line up.
        SetLine(page, k + 1, construction[k] + std::string(kDetailsWidth, ' '));
    }
    auto addColumn = [&page](int line, std::string_view heading, std::string_view value) {
        std::string& text = page.Lines[line];
        // The heading goes in first, because the value is placed by its column in the line that
        // already holds it. Columns 22 to 32 leave the heading 11 characters.
        InsertAt(text, kDetailsHeadingColumn, heading);
        InsertAt(text, kDetailsValueColumn, value);
        // Both insertions push the padding to the right, so the line is cut back to the table's
        // width.
        text = shell::FitCapacity(text, kDetailsWidth);
    };
    // Result column 4 is the resistance, which the part number stands for.
    constexpr std::array<int, 4> kValueColumns{1, 2, 3, 5};
    for (std::size_t i = 0; i < kValueColumns.size(); ++i) {
        const int c = kValueColumns[i];
        const std::string value =
            selection::FixedPointText(family.Value(c).ToDouble(), kValueWidth, series.Decimals(c));
        addColumn(static_cast<int>(i) + 2, series.Heading1(c), value + " " + series.Heading2(c));
    }
    // These two columns are texts, held apart from the numeric ones, so they take no decimals and
    // their index starts after the numeric columns. Here the column number is also the line
    // number.
    for (int c = 6; c <= 7; ++c) {
        addColumn(c, series.Heading1(c),
                  family.ColumnText[c - selection::kNumericColumns] + " " + series.Heading2(c));
    }
    for (int i = 1; i <= page.LineCount; ++i) {
        std::string& text = page.Lines[i];
        text.resize(kDetailsWidth, ' ');
        text[kDetailsBarColumn - 1] = '\xB3';
    }
    return page;
}

shell::HelpPage CrossReferencePage(std::string_view title, const CrossRefRecord& record) {
    shell::HelpPage page;
    page.Title = shell::FitCapacity(title, shell::HelpPage::kTitleCapacity);
    page.LineCount = 7;
    SetLine(page, 1, "Competitor:  " + record.CompetitorName);
    SetLine(page, 2, "Part Number: " + record.CompetitorPartNumber);
    SetLine(page, 3, "Equivalent Vorlan Part Number:");
    SetLine(page, 4, "");
    SetLine(page, 5, std::string(14, ' ') + record.EquivalentPartNumber);
    SetLine(page, 6, "");
    SetLine(page, 7, "\xAE Press any key to continue \xAF");
    return page;
}

std::optional<shell::HelpPage> SalesOfficePage(std::string_view line) {
    // The line is cut to 255 characters before it is split, so a field that crosses the limit is
    // shown shortened, and fields beyond it are not counted as hidden lines below.
    const auto fields = OfficeFields(line.substr(0, std::min(line.size(), kPanelLineLength)));
    if (fields.size() < 2) return std::nullopt;
    // The first field is never shown. The panel always takes one field before the last,
    // so with fewer than two contact fields the heading or the first line stays empty.
    std::string title;
    std::vector<std::string> lines;
    // "A|B" gives an empty heading, an empty line and B; "A|B|C" gives the heading B, an empty
    // line and C.
    if (fields.size() == 2) {
        lines = {"", fields[1]};
    } else if (fields.size() == 3) {
        title = fields[1];
        lines = {"", fields[2]};
    } else {
        title = fields[1];
        lines.assign(fields.begin() + 2, fields.end());
    }
    // The notice takes a line of the box itself, so an office with one line too many hides two:
    // kHelpLines + 1 lines less the kHelpLines - 1 shown. The count has to be taken before resize
    // changes the size.
    if (lines.size() > static_cast<std::size_t>(shell::kHelpLines)) {
        const std::size_t hidden = lines.size() - kShownContactLinesOfLongOffice;
        lines.resize(kShownContactLinesOfLongOffice);
        lines.push_back("(" + std::to_string(hidden) + " more lines of this office not shown)");
    }
    shell::HelpPage page;
    // A help box fits 74 characters with its shadow.
    page.Title = shell::FitCapacity(title, std::min(kOfficeHeadingLength, kShownOfficeTextLength));
    page.LineCount = static_cast<std::uint8_t>(lines.size());
    // The page's lines count from 1 and the vector from 0, hence the i - 1.
    for (int i = 1; i <= page.LineCount; ++i) {
        page.Lines[i] =
            shell::FitCapacity(lines[i - 1], std::min(kContactLineLength, kShownOfficeTextLength));
    }
    return page;
}

// Follows the record from ts.hdr to the series data file and stops at the first step that fails.
// The problem is put down to the file holding the wrong value: the index when its number leads
// nowhere, ts.hdr when its code is malformed, and the data file when it cannot be opened.
PanelResult PartDetailsFor(const console::CatalogDir& dir, const PartRefRecord& reference,
                           std::string_view indexFile, int n) {
    const auto series = selection::ReadSeriesHeader(dir, reference.SeriesRecNo);
    if (!series) {
        // An empty result can mean a missing file or a missing record; CanRead tells the two
        // apart.
        if (!dir.CanRead(selection::kSeriesIndexName)) {
            return PanelProblem{std::string(selection::kSeriesIndexName),
                                std::string(shell::kNotFoundProblem)};
        }
        return PanelProblem{std::string(indexFile), shell::RecordPlace(n) + " names series " +
                                                        std::to_string(reference.SeriesRecNo) +
                                                        ", which ts.hdr does not hold"};
    }
    // The name of the data file is built from this code, so the code has to pass before
    // SeriesDataFileName and Open use it.
    if (!selection::IsMechanicalCode(series->MechanicalCode)) {
        return PanelProblem{std::string(selection::kSeriesIndexName),
                            shell::RecordPlace(reference.SeriesRecNo) +
                                " holds no mechanical code of eight letters"};
    }
    const std::string dataFile = selection::SeriesDataFileName(series->MechanicalCode);
    auto data = selection::SeriesDataFile::Open(dir, series->MechanicalCode);
    if (!data) return PanelProblem{dataFile, std::string(shell::kNotFoundProblem)};
    const auto family = data->Read(reference.PartRecNo);
    if (!family) {
        return PanelProblem{std::string(indexFile), shell::RecordPlace(n) + " names part family " +
                                                        std::to_string(reference.PartRecNo) +
                                                        ", which " + dataFile + " does not hold"};
    }
    return PartDetailsPage(reference, *series, *family);
}

PanelResult SalesOfficeFor(const console::CatalogDir& dir, const ZipIndexRecord& record,
                           std::string_view title, std::string_view indexFile, int n) {
    const std::string prefix = "ZIP code prefix " + ZipPrefixText(record.ZipPrefix);
    if (record.DataLine == 0) {
        shell::HelpPage page;
        page.Title = std::string(title);
        page.LineCount = 1;
        page.Lines[1] = "No sales office is listed for " + prefix + ".";
        return page;
    }
    const auto line = ReadZipDataLine(dir, record.DataLine, kPanelLineLength);
    const std::string where = shell::LinePlace(record.DataLine);
    if (!line) {
        // A line number below 1 was dealt with above, so what remains is a missing file or a file
        // with too few lines.
        if (!dir.CanRead(kZipDataName)) {
            return PanelProblem{std::string(kZipDataName), std::string(shell::kNotFoundProblem)};
        }
        // The record of the index names the line; which of the two files is wrong
        // cannot be told, so the message names both.
        return PanelProblem{std::string(indexFile), shell::RecordPlace(n) + " names " +
                                                        std::string(kZipDataName) + " " + where +
                                                        ", which is not there"};
    }
    auto page = SalesOfficePage(*line);
    if (!page) {
        return PanelProblem{std::string(kZipDataName),
                            where + ", the sales office of " + prefix + ", has no \"|\""};
    }
    return std::move(*page);
}

// ReadLookupRecord has to come first, because PartRef() is taken from the record it reads.
void ShowPartDetails(shell::Program& program, LookupIndex& index, int n,
                     shell::CutShortFiles& said) {
    index.ReadLookupRecord(n);
    const auto& dir = program.console.Catalog();
    // The files the panel reads: ts.hdr, and the data file of the series it names there.
    said.Say(program, selection::kSeriesIndexName, selection::SeriesHeader::kSize);
    // The header is read here just to learn the name of the data file; PartDetailsFor reads it
    // again. A missing series or a malformed code is passed over here, since PartDetailsFor
    // reports both.
    if (const auto series = selection::ReadSeriesHeader(dir, index.PartRef().SeriesRecNo);
        series && selection::IsMechanicalCode(series->MechanicalCode)) {
        said.Say(program, selection::SeriesDataFileName(series->MechanicalCode),
                 selection::PartRecord::kSize);
    }
    ShowPanel(program, PartDetailsFor(dir, index.PartRef(), index.FileName(), n));
}

// Needs neither ShowPanel nor said, as the page is composed from the index record alone.
void ShowCrossReference(shell::Program& program, LookupIndex& index, int n) {
    index.ReadLookupRecord(n);
    ShowBuiltPage(program, CrossReferencePage(index.LookupTitle(), index.CrossRef()));
}

void ShowSalesOffice(shell::Program& program, LookupIndex& index, int n) {
    index.ReadLookupRecord(n);
    ShowPanel(program, SalesOfficeFor(program.console.Catalog(), index.ZipIndex(),
                                      index.LookupTitle(), index.FileName(), n));
}

// The kind of the index decides which form of the record is read: PartRef, CrossRef or ZipIndex.
// Just the part details take said, for the further files they read.
void ShowLookupResult(shell::Program& program, LookupIndex& index, int n,
                      shell::CutShortFiles& said) {
    switch (index.Kind()) {
        case LookupKind::kPartNumber:
            ShowPartDetails(program, index, n, said);
            return;
        case LookupKind::kCrossReference:
            ShowCrossReference(program, index, n);
            return;
        case LookupKind::kZipCode:
            ShowSalesOffice(program, index, n);
            return;
    }
}

}  // namespace kestravon::lookup
