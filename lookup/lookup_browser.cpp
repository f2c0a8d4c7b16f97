#include "lookup/lookup_browser.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/text_helpers.h"
#include "lookup/browser_page.h"
#include "lookup/key_text.h"
#include "lookup/lookup_files.h"
#include "lookup/lookup_index.h"
#include "lookup/result_panels.h"
#include "shell/counted_string.h"
#include "shell/file_problem_text.h"
#include "shell/frame.h"
#include "shell/help.h"
#include "shell/message_box.h"
#include "shell/screen_slots.h"
#include "shell/screen_writing.h"

namespace kestravon::lookup {

namespace {

constexpr std::string_view kHelpLine =
    "ARROW keys, PgUp, PgDn, END, HOME, F1, ENTER for results, ESC to exit";

// The state of one RunLookup call, as the design names it: the highlighted record (-1
// after Esc), the records in the first and the last cell of the page shown, and the page
// whose list texts are held (entry i is record LoadedTop + i - 1).
struct BrowserState {
    int Current = 1;
    int PageTop = 1;
    int PageBottom = 1;
    int LoadedTop = 0;  // no page is held yet
    console::OneBasedArray<std::string, kMaxPageEntries> PageEntries{};
};

// One RunLookup call: the open index and the page on the screen.
class LookupBrowser {
  public:
    LookupBrowser(shell::Program& program, LookupIndex& index, shell::CutShortFiles& said)
        : program_(program), index_(index), said_(said), page_(PageSize(index.Kind())) {}

    void Run() {
        state_.Current = 1;
        for (;;) {
            DrawLookupFrame();
            const bool enter = Browse();
            if (!enter) return;
            ShowLookupResult(program_, index_, state_.Current, said_);
        }
    }

  private:
    // The inner loop; true when it ended with Enter, false with Esc.
    bool Browse() {
        auto& console = program_.console;
        const int count = index_.LookupCount();
        for (;;) {
            state_.PageTop = ((state_.Current - 1) / page_) * page_ + 1;
            if (count - page_ < state_.PageTop) state_.PageTop = count - page_ + 1;
            // A file shorter than one page keeps its first record in the first cell.
            state_.PageTop = std::max(state_.PageTop, 1);
            state_.PageBottom = std::min(state_.PageTop + page_ - 1, count);
            DrawLookupPage();

            const std::uint8_t key = console::AsciiUpper(console.ReadKey());
            // A plain Esc only: the scan code is read apart below, and 27 there is no key
            // of the browser's (not EndsLikeEsc).
            if (key == console::code::kEsc) {
                state_.Current = -1;
                return false;
            }
            if (key == console::code::kEnter) return true;
            if (key != 0) {
                if (kJumpCharacters.find(static_cast<char>(key)) != std::string_view::npos) {
                    JumpToLetter(static_cast<char>(key));
                }
                continue;
            }
            MoveByScanCode(console.ReadKey());
            if (state_.Current > count) state_.Current = 1;
            if (state_.Current < 1) state_.Current = count;
        }
    }

    // May leave Current outside 1..count; Browse brings it back before the page is worked out.
    void MoveByScanCode(std::uint8_t scanCode) {
        namespace scan = console::scan;
        switch (scanCode) {
            case scan::kF1:
                shell::ShowHelpUntilKey(program_, kBrowserHelpPage);
                break;
            case scan::kHome:
                state_.Current = 1;
                break;
            case scan::kUp:
                state_.Current -= 1;
                break;
            case scan::kPgUp:
                state_.Current -= page_;
                break;
            case scan::kLeft:
                // Columns are filled from top to bottom, so a step of kPageRows records lands on
                // the same row of the next column.
                state_.Current -= kPageRows;
                break;
            case scan::kRight:
                state_.Current += kPageRows;
                break;
            case scan::kEnd:
                state_.Current = index_.LookupCount();
                break;
            case scan::kDown:
                state_.Current += 1;
                break;
            case scan::kPgDn:
                state_.Current += page_;
                break;
            default:
                break;
        }
    }

    void DrawLookupFrame() {
        const shell::LookupColours& colours = shell::PaletteOf(program_).lookup;
        // kPageRows rows of key texts, the separator and the hint line.
        const shell::Frame frame{.style = shell::FrameStyle::kDouble,
                                 .left = kLookupFrameLeft,
                                 .top = kLookupFrameTop,
                                 .width = kLookupFrameInner,
                                 .height = kPageRows + 2,
                                 .shadow = true};
        frame.DrawTop(program_, colours.frame, index_.LookupTitle());
        frame.DrawBottom(program_, colours.frame);
        frame.DrawSeparator(program_, kPageRows + 1, colours.frame);
        frame.DrawShadowBelow(program_);
        frame.DrawRow(program_, kPageRows + 2, colours.frame, colours.hint, kHelpLine);
        for (int row = 1; row <= kPageRows; ++row) frame.DrawRow(program_, row, colours.frame);
    }

    void LoadLookupPage() {
        // The first record is read by number, because a jump or a result panel may have moved the
        // file position; the rest follow in sequence.
        index_.ReadLookupRecord(state_.PageTop);
        for (int i = 1; i <= state_.PageBottom - state_.PageTop + 1; ++i) {
            if (i > 1) index_.ReadNextRecord();
            state_.PageEntries[i] = shell::FitCapacity(index_.ListedText(), kPageEntryCapacity);
        }
    }

    void DrawLookupPage() {
        const shell::LookupColours& colours = shell::PaletteOf(program_).lookup;
        // Moving the highlight within a page redraws it from the held texts without reading the
        // file. LoadedTop starts at 0, which no PageTop equals, so the first page is always read.
        if (state_.PageTop != state_.LoadedTop) LoadLookupPage();
        state_.LoadedTop = state_.PageTop;
        const int w = ColumnWidth(index_.Kind());
        const std::size_t cell = CellWidth(index_.Kind());
        // A page is short only when the whole file fits on it, so no cells of an earlier page need
        // clearing.
        for (int i = 0; i <= state_.PageBottom - state_.PageTop; ++i) {
            std::string text = state_.PageEntries[i + 1];
            // Padding to the full cell makes the highlight equally wide for all keys and
            // overwrites the previous text; a longer text is cut.
            text.resize(cell, ' ');
            // With 17 rows, entry 20 goes to column 20 / 17 = 1 and row 20 % 17 = 3, both counted
            // from 0.
            shell::WriteAt(program_, kPageLeft + (i / kPageRows) * w, kPageTop + i % kPageRows,
                           state_.PageTop + i == state_.Current ? colours.current : colours.cell,
                           text);
        }
    }

    // Saves the screen before the notice is shown and restores it at the end, so the page
    // reappears before Browse redraws the highlight. Without the notice's help page the jump still
    // works, just silently.
    void JumpToLetter(char c) {
        const std::uint8_t slot = shell::SaveScreen(program_);
        if (program_.HelpPages.Has(kSearchNoticePage)) {
            auto& line = program_.HelpPages[kSearchNoticePage].Lines[kSearchNoticeLine];
            // The column counts from 1, hence the subtraction. The character is written into the
            // held help page and replaces the one from the previous jump; a line that is too short
            // is left alone.
            if (line.size() >= kSearchNoticeColumn) line[kSearchNoticeColumn - 1] = c;
            program_.Screen().SetAttribute(shell::PaletteOf(program_).searchNotice);
            shell::ShowHelp(program_, kSearchNoticePage);
        }
        // The notice stays up while the file is scanned; on a long scan it has to reach
        // the terminal before the next key is read.
        const std::string typed(1, c);
        state_.Current = index_.FirstKeyAfter(typed, [this] { program_.console.PresentIfDue(); });
        // 0 means that no key comes after the character or that the file could not be read; the
        // highlight then goes to the first record.
        if (state_.Current == 0) state_.Current = 1;
        shell::RestoreScreen(program_, slot);
    }

    shell::Program& program_;
    LookupIndex& index_;
    shell::CutShortFiles& said_;
    const int page_;
    BrowserState state_;
};

}  // namespace

void RunLookup(shell::Program& program, std::uint8_t kind) {
    const auto lookupKind = LookupKindFromByte(kind);
    if (!lookupKind) return;
    auto index = LookupIndex::OpenLookup(program.console.Catalog(), *lookupKind);
    if (!index) {
        shell::ShowFileProblem(program, FactsOf(*lookupKind).fileName, shell::kNotFoundProblem);
        return;
    }
    // The files this visit has said are cut short, the index file first.
    shell::CutShortFiles said;
    const bool cutShort = said.Say(program, index->FileName(), FactsOf(*lookupKind).recordSize);
    if (index->LookupCount() < 1) {
        // Less than one record: the box that it is cut short has said so.
        if (!cutShort) {
            shell::ShowFileProblem(program, index->FileName(),
                                   std::string(kNoRecordProblem) + " to look up");
        }
        return;
    }
    LookupBrowser(program, *index, said).Run();
}

}  // namespace kestravon::lookup
