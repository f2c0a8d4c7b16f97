#pragma once
// The panels shown for a record of the look-up browser: part details, the cross-reference
// equivalent and the sales office. Each is composed as help page 25, shown with the help
// window and thrown away again.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "lookup/lookup_index.h"
#include "lookup/lookup_records.h"
#include "selection/part_record.h"
#include "selection/series_header.h"
#include "shell/cut_short_files.h"
#include "shell/help.h"
#include "shell/help_page.h"
#include "shell/program.h"

namespace kestravon::lookup {

// The result panels are built as the last help page, 25, which a help file's own page 25
// loses.
inline constexpr int kResultPanelPage = shell::kHelpPageCount;

// The office panel is a help box: its heading and contact lines show at most this much.
inline constexpr std::size_t kShownOfficeTextLength =
    static_cast<std::size_t>(shell::kHelpBoxTextWidth);
// Contact lines a panel shows of an office with more than it holds; the last line of the
// panel says how many are left out.
inline constexpr std::size_t kShownContactLinesOfLongOffice = shell::kHelpLines - 1;

// Shows the panel of record n of the open index and returns after a key press, with the
// screen as it was. A record that points at something that is not there (a series or part
// family, a sales-office line) is named in a message instead. A file the panel reads that is
// cut short is said first, once in the look-up's visit (said).
void ShowLookupResult(shell::Program& program, LookupIndex& index, int n,
                      shell::CutShortFiles& said);
void ShowPartDetails(shell::Program& program, LookupIndex& index, int n,
                     shell::CutShortFiles& said);
void ShowCrossReference(shell::Program& program, LookupIndex& index, int n);
void ShowSalesOffice(shell::Program& program, LookupIndex& index, int n);

// What a panel shows, or the file and the problem that the screen names instead.
struct PanelProblem {
    std::string fileName;
    std::string problem;
};
using PanelResult = std::variant<shell::HelpPage, PanelProblem>;

// The part-details panel of record n of the index file indexFile, read from the catalog.
PanelResult PartDetailsFor(const console::CatalogDir& dir, const PartRefRecord& reference,
                           std::string_view indexFile, int n);
// The sales-office panel of record n of the ZIP index file indexFile, under title when
// it names no office.
PanelResult SalesOfficeFor(const console::CatalogDir& dir, const ZipIndexRecord& record,
                           std::string_view title, std::string_view indexFile, int n);

// The panels' pages, composed from the records.
shell::HelpPage PartDetailsPage(const PartRefRecord& reference,
                                const selection::SeriesHeader& series,
                                const selection::PartRecord& family);
shell::HelpPage CrossReferencePage(std::string_view title, const CrossRefRecord& record);
// nullopt for a line without any "|", which names no office.
std::optional<shell::HelpPage> SalesOfficePage(std::string_view line);

}  // namespace kestravon::lookup
