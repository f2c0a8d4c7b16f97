/*
 * Checks the parts of a catalog folder that the shell itself shows: the help pages, document names
 * and menus read at start-up, the start-up notice and the picture files. CheckShellFiles runs four
 * passes over one CheckContext, which hands out the loaded files, takes the reports and carries
 * parsed data from pass to pass. The first pass parses the three start-up files and leaves the
 * pages, names, menus and the actions the menus use in the context. The second pass works on those
 * help pages, so it has to come after the first.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "lookup/lookup_browser.h"
#include "lookup/lookup_kind.h"
#include "lookup/startup_needs.h"
#include "mailform/startup_needs.h"
#include "selection/result_sorting.h"
#include "selection/startup_needs.h"
#include "shell/action_codes.h"
#include "shell/help.h"
#include "shell/message_text.h"
#include "shell/panels.h"
#include "shell/picture_file.h"
#include "shell/program.h"
#include "shell/startup_rules.h"
#include "sources/catalog_text.h"
#include "tools/check_context.h"
#include "tools/source_files.h"

namespace kestravon::tools::check {

using namespace sources;

namespace {

// The picture's displayed scan lines end at image offset 16191, behind the 7-byte header.
constexpr std::size_t kPictureDisplayedBytes = shell::PictureFile::kHeaderSize + 8192 + 8000;

// The three start-up files through the program's own rules; a missing file is reported
// here, once, instead of the rules' complaints about its emptiness.
void CheckStartupFiles(CheckContext& c) {
    struct File {
        std::string_view name;
        const char* missing;
    };
    const File files[] = {
        {binary::kHelp, "missing: the program cannot start without its help pages"},
        {binary::kDocumentNames, "missing: the program cannot start without its document names"},
        {binary::kMenus, "missing: the program cannot start without its menus"},
    };
    for (const auto& file : files) {
        const LoadedFile& loaded = c.File(file.name);
        if (!loaded.bytes) c.Report(loaded).Error("", file.missing);
    }
    // An absent file leaves its part of the tables as constructed. The rules still run over all
    // three, and the callback below drops whatever they say about a file that has no bytes.
    shell::StartupTables tables;
    if (const auto& bytes = c.File(binary::kHelp).bytes) {
        tables.helpPages = ParseRecords<shell::HelpPage>(*bytes);
        tables.helpCutShort = console::CutShortProblem(bytes->size(), shell::HelpPage::kSize);
    }
    if (const auto& bytes = c.File(binary::kDocumentNames).bytes) {
        tables.documentNames = SplitTextFileLines(*bytes);
    }
    if (const auto& bytes = c.File(binary::kMenus).bytes) {
        tables.menus = ParseRecords<shell::PanelRecord>(*bytes);
        tables.menusCutShort = console::CutShortProblem(bytes->size(), shell::PanelRecord::kSize);
    }
    // The same needs as the program's: those of every screen the menus can start.
    const shell::StartupNeeds needs =
        shell::CombinedNeeds({selection::SelectionStartupNeeds(), lookup::LookupStartupNeeds(),
                              mailform::MailFormStartupNeeds()});
    shell::CheckStartupTables(tables, needs, c.Dir(), [&c](shell::StartupProblem problem) {
        const LoadedFile& file = c.File(problem.file);
        if (!file.bytes) return;
        if (problem.error) {
            c.Report(file).Error(std::move(problem.place), std::move(problem.text));
        } else {
            c.Report(file).Warning(std::move(problem.place), std::move(problem.text));
        }
    });
    // The tables are moved into the context after CheckStartupTables has read them; moving them
    // earlier would hand the rules empty tables.
    c.helpPages = std::move(tables.helpPages);
    for (auto& name : tables.documentNames) {
        // Names are cut after the rules have run, so that the rules see the full length while the
        // context keeps at most kDocumentNameCapacity characters of a name.
        if (name.size() > shell::kDocumentNameCapacity) name.resize(shell::kDocumentNameCapacity);
        c.documentNames.push_back(std::move(name));
    }
    c.menus = std::move(tables.menus);
    for (const auto& menu : c.menus) {
        // Items and their actions are numbered from 1, so the loop includes ItemCount itself.
        for (int i = 1; i <= shell::ItemCount(menu); ++i) {
            const shell::Action action = shell::DecodeAction(menu.Actions[i]);
            c.actionsUsed.insert(action.kind);
            // The action's kind is recorded in any case, but its target byte goes into lookupsUsed
            // only when it stands for a look-up kind.
            if (action.kind == shell::ActionKind::kLookup &&
                lookup::LookupKindFromByte(action.target)) {
                c.lookupsUsed.insert(action.target);
            }
        }
    }
}

// Where the look-up search and the result sort write over their help pages.
void CheckPagesWrittenOver(CheckContext& c) {
    const LoadedFile& file = c.File(binary::kHelp);
    // An absent help file has already been reported by CheckStartupFiles, so nothing is added
    // here.
    if (!file.bytes) return;
    auto d = c.Report(file);
    const int count = static_cast<int>(c.helpPages.size());
    if (count >= lookup::kSearchNoticePage) {
        const auto& page = c.helpPages[lookup::kSearchNoticePage];
        // The line count is tested first, so that Line is not asked for a line behind the page's
        // last one. A line exactly kSearchNoticeColumn characters long is enough, because the
        // column counts from 1.
        if (page.LineCount < lookup::kSearchNoticeLine ||
            page.Line(lookup::kSearchNoticeLine).size() < lookup::kSearchNoticeColumn) {
            d.Warning(shell::RecordPlace(lookup::kSearchNoticePage),
                      "the look-up search writes the typed character as character " +
                          std::to_string(lookup::kSearchNoticeColumn) + " of line " +
                          std::to_string(lookup::kSearchNoticeLine) + " of page " +
                          std::to_string(lookup::kSearchNoticePage) +
                          ", which this page does not have");
        }
    }
    constexpr int kSortPage = selection::kSortWaitNoticePage;
    if (count >= kSortPage) {
        // The sort writes its progress figure and its bar over the page, each on one row.
        const auto& page = c.helpPages[kSortPage];
        const shell::HelpBox box = shell::HelpBoxOf(page);
        const int lines = box.lines;
        const int x = box.left;
        const int y = box.top;
        using selection::kProgressBarCells, selection::kProgressBarColumn,
            selection::kProgressBarRow, selection::kProgressFigureColumn,
            selection::kProgressFigureRow, selection::kProgressFigureWidth;
        // Each entry is a screen row with its first and last column, both included: a field of 3
        // cells starting at column 10 covers columns 10 to 12, hence the - 1.
        const std::array<int, 3> written[] = {
            {kProgressFigureRow, kProgressFigureColumn,
             kProgressFigureColumn + kProgressFigureWidth - 1},
            {kProgressBarRow, kProgressBarColumn, kProgressBarColumn + kProgressBarCells - 1},
        };
        const std::string pageName = "page " + std::to_string(kSortPage);
        for (const auto& [row, first, last] : written) {
            const int line = row - y;
            if (line < 1 || line > lines) {
                d.Warning(shell::RecordPlace(kSortPage),
                          "row " + std::to_string(row) +
                              ", where the sort writes its progress, is "
                              "not inside the box of " +
                              pageName);
                // The row has no text line to compare, and Line must not be called with a number
                // outside 1 to lines.
                continue;
            }
            const std::string& text = page.Line(line);
            for (int column = first; column <= last; ++column) {
                // The first character of a line stands two columns right of the box's left edge.
                // With x = 10, column 12 is index 0 and column 15 is index 3.
                const int index = column - (x + 2);
                // Columns left of the text or behind its end hold no character of the page, so
                // they count as free, just as blanks do.
                if (index >= 0 && index < static_cast<int>(text.size()) &&
                    text[static_cast<std::size_t>(index)] != ' ') {
                    d.Warning(shell::RecordPlace(kSortPage),
                              shell::LinePlace(line) + " covers row " + std::to_string(row) +
                                  ", columns " + std::to_string(first) + "-" +
                                  std::to_string(last) + ", where the sort writes its progress");
                    // One covered character is enough for the warning, which names the whole
                    // range; going on would repeat it for the same row.
                    break;
                }
            }
        }
    }
}

void CheckDocuments(CheckContext& c) {
    const LoadedFile& notice = c.File(binary::kNotice);
    if (!notice.bytes) {
        c.Report(notice).Error("", "missing: the notice shown at start-up with the terms prompt");
    }
}

// Checks the size of the picture files in the catalog folder, then looks for two pictures by name.
// A file that is too short is an error, while an absent picture is a warning.
void CheckPictures(CheckContext& c) {
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an empty range instead of
    // an exception, and the checks by name below still run.
    for (const auto& entry : std::filesystem::directory_iterator(c.Dir().Root(), error)) {
        const std::string name = entry.path().filename().string();
        if (!IsPictureFileName(name)) continue;
        std::error_code sizeError;
        const auto size = std::filesystem::file_size(entry.path(), sizeError);
        if (sizeError) continue;
        // With the 7-byte header the limit is 7 + 8192 + 8000 = 16199 bytes: a file of 16198 bytes
        // is reported, one of 16199 is not. Bytes behind the displayed lines are not asked for.
        if (size < kPictureDisplayedBytes) {
            Diagnostics& d = c.Diagnostics();
            d.Error(name, "",
                    "the picture file is " + shell::Counted(static_cast<long long>(size), "byte") +
                        "; the picture needs " + std::to_string(kPictureDisplayedBytes) +
                        " (7 header bytes and the displayed screen image)");
        }
    }
    const std::string vorlan =
        std::string(binary::kManufacturerPicture) + std::string(binary::kPictureExtension);
    if (!c.Dir().Find(vorlan)) {
        c.Diagnostics().Warning(vorlan, "", "missing: the start-up shows no manufacturer picture");
    }
    const std::string logo =
        std::string(binary::kLogoPicture) + std::string(binary::kPictureExtension);
    // The logo is shown from a menu item, so its absence matters only in a catalog whose menus
    // have such an item.
    if (c.Uses(shell::ActionKind::kLogo) && !c.Dir().Find(logo)) {
        c.Diagnostics().Warning(logo, "", "missing: the logo item of the menus shows no picture");
    }
}

}  // namespace

// CheckStartupFiles must stay first: CheckPagesWrittenOver takes its pages from c.helpPages, which
// that call fills, and not from the file.
void CheckShellFiles(CheckContext& c) {
    CheckStartupFiles(c);
    CheckPagesWrittenOver(c);
    CheckDocuments(c);
    CheckPictures(c);
}

}  // namespace kestravon::tools::check
