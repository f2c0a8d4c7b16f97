#include "lookup/lookup_browser.h"

#include <algorithm>
#include <array>
#include <string>

#include "lookup/browser_page.h"
#include "lookup/key_text.h"
#include "lookup/lookup_index.h"
#include "lookup/result_panels.h"
#include "shell/catalog_files.h"
#include "shell/counted_string.h"
#include "shell/frame.h"
#include "shell/help.h"
#include "shell/screen_services.h"

namespace kestravon::lookup {

namespace {

constexpr std::string_view kHelpLine =
    "ARROW keys, PgUp, PgDn, END, HOME, F1, ENTER for results, ESC to exit";

// One RunLookup call: the open index and the page on the screen.
class LookupBrowser {
  public:
    LookupBrowser(shell::Shell& shell, LookupIndex& index)
        : shell_(shell), index_(index), page_(pageSize(index.kind())) {}

    void run() {
        Current = 1;
        for (;;) {
            DrawLookupFrame();
            const bool enter = browse();
            if (!enter) return;
            ShowLookupResult(shell_, index_, Current);
        }
    }

  private:
    // The inner loop; true when it ended with Enter, false with Esc.
    bool browse() {
        auto& console = shell_.console;
        const int count = index_.LookupCount();
        for (;;) {
            PageTop = ((Current - 1) / page_) * page_ + 1;
            if (count - page_ < PageTop) PageTop = count - page_ + 1;
            // A file shorter than one page keeps its first record in the first cell.
            PageTop = std::max(PageTop, 1);
            PageBottom = std::min(PageTop + page_ - 1, count);
            DrawLookupPage();

            std::uint8_t key = console.readKey();
            if (key >= 'a' && key <= 'z') key = static_cast<std::uint8_t>(key - 'a' + 'A');
            if (key == console::code::kEsc) {
                Current = -1;
                return false;
            }
            if (key == console::code::kEnter) return true;
            if (key != 0) {
                if (kJumpCharacters.find(static_cast<char>(key)) != std::string_view::npos) {
                    JumpToLetter(static_cast<char>(key));
                }
                continue;
            }
            moveByScanCode(console.readKey());
            if (Current > count) Current = 1;
            if (Current < 1) Current = count;
        }
    }

    void moveByScanCode(std::uint8_t scanCode) {
        namespace scan = console::scan;
        switch (scanCode) {
            case scan::kF1:
                shell::showHelpUntilKey(shell_, kBrowserHelpPage);
                break;
            case scan::kHome:
                Current = 1;
                break;
            case scan::kUp:
                Current -= 1;
                break;
            case scan::kPgUp:
                Current -= page_;
                break;
            case scan::kLeft:
                Current -= kPageRows;
                break;
            case scan::kRight:
                Current += kPageRows;
                break;
            case scan::kEnd:
                Current = index_.LookupCount();
                break;
            case scan::kDown:
                Current += 1;
                break;
            case scan::kPgDn:
                Current += page_;
                break;
            default:
                break;
        }
    }

    void DrawLookupFrame() {
        const shell::LookupColours& colours = shell::PaletteOf(shell_).lookup;
        // kPageRows rows of key texts, the separator and the hint line.
        const shell::Frame frame{.style = shell::FrameStyle::kDouble,
                                 .left = kLookupFrameLeft,
                                 .top = kLookupFrameTop,
                                 .width = kLookupFrameInner,
                                 .height = kPageRows + 2,
                                 .shadow = true};
        frame.DrawTop(shell_, colours.frame, index_.LookupTitle());
        frame.DrawBottom(shell_, colours.frame);
        frame.DrawSeparator(shell_, kPageRows + 1, colours.frame);
        frame.DrawShadowBelow(shell_);
        frame.DrawRow(shell_, kPageRows + 2, colours.frame, colours.hint, kHelpLine);
        for (int row = 1; row <= kPageRows; ++row) frame.DrawRow(shell_, row, colours.frame);
    }

    void LoadLookupPage() {
        index_.ReadLookupRecord(PageTop);
        for (int i = 0; i <= PageBottom - PageTop; ++i) {
            if (i > 0) index_.readNextRecord();
            PageEntries[static_cast<std::size_t>(i)] =
                shell::fitCapacity(index_.listedText(), kPageEntryCapacity);
        }
    }

    void DrawLookupPage() {
        const shell::LookupColours& colours = shell::PaletteOf(shell_).lookup;
        if (PageTop != LoadedTop) LoadLookupPage();
        LoadedTop = PageTop;
        const int w = columnWidth(index_.kind());
        const std::size_t cell = cellWidth(index_.kind());
        for (int i = 0; i <= PageBottom - PageTop; ++i) {
            std::string text = PageEntries[static_cast<std::size_t>(i)];
            text.resize(cell, ' ');
            shell::writeAt(shell_, kPageLeft + (i / kPageRows) * w, kPageTop + i % kPageRows,
                           PageTop + i == Current ? colours.current : colours.cell, text);
        }
    }

    void JumpToLetter(char c) {
        const std::uint8_t slot = shell::SaveScreen(shell_);
        if (shell_.HelpPages.has(kSearchNoticePage)) {
            auto& line = shell_.HelpPages[kSearchNoticePage]
                             .Lines[static_cast<std::size_t>(kSearchNoticeLine - 1)];
            if (line.size() >= kSearchNoticeColumn) line[kSearchNoticeColumn - 1] = c;
            shell_.screen().setAttribute(shell::PaletteOf(shell_).searchNotice);
            shell::ShowHelp(shell_, kSearchNoticePage);
        }
        // The notice stays up while the file is scanned; on a long scan it has to reach
        // the terminal before the next key is read.
        const std::string typed(1, c);
        Current = index_.firstKeyAfter(typed, [this] { shell_.console.presentIfDue(); });
        if (Current == 0) Current = 1;
        shell::RestoreScreen(shell_, slot);
    }

    shell::Shell& shell_;
    LookupIndex& index_;
    const int page_;
    int Current = 1;
    int PageTop = 1;
    int PageBottom = 1;
    int LoadedTop = 0;  // no page is held yet
    std::array<std::string, kMaxPageEntries> PageEntries{};
};

}  // namespace

void RunLookup(shell::Shell& shell, std::uint8_t kind) {
    const auto lookupKind = lookupKindFromByte(kind);
    if (!lookupKind) return;
    auto index = LookupIndex::OpenLookup(shell.console.catalog(), *lookupKind);
    if (!index) {
        shell::showFileProblem(shell, lookupFile(*lookupKind).name, shell::kNotFoundProblem);
        return;
    }
    if (index->LookupCount() < 1) {
        shell::showFileProblem(shell, index->fileName(),
                               std::string(kNoRecordProblem) + " to look up");
        return;
    }
    LookupBrowser(shell, *index).run();
}

}  // namespace kestravon::lookup
