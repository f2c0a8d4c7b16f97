// Screen output: the bytes the terminal back-end sends for the changes users make most,
// against the least bytes the changed cells take as UTF-8 text, and against what ncurses
// sends for the same change on the same terminal type. The menus, help pages and
// documents, the mechanical inquiry, the look-up browser and the information form come
// from the real program with the sample catalog; the results list is drawn here in its
// layout, scrolled by a line.

#include <functional>
#include <string>
#include <vector>

#include "bench/figure_report.h"
#include "bench/ncurses_reference.h"
#include "bench/screen_tour.h"
#include "bench/screen_traffic.h"
#include "console/terminfo.h"

namespace kestravon::bench {
namespace {

using console::Cell;
using console::CursorState;
using console::ScreenModel;

constexpr double kGoal = 1.3;
constexpr double kNcursesGoal = 1.0;
constexpr CursorState kHidden{false, 1, 1};

std::string Welcome(bool mono) { return PastTheTerms(mono); }

ScreenModel WelcomeScreen(bool mono) {
    ScreenModel screen;
    screen.WriteBlock(ProgramFrames(Welcome(mono), mono).back().cells);
    return screen;
}

void Fill(ScreenModel& screen, int column, int row, int count, std::uint8_t ch, std::uint8_t attr) {
    for (int i = 0; i < count; ++i) screen.SetCell(column + i, row, Cell{ch, attr});
}

// A double-lined box with the program's shadow: two columns right, one row below, shown
// in dark grey over what lies beneath.
void DrawBox(ScreenModel& screen, int left, int top, int right, int bottom, std::uint8_t frame,
             std::uint8_t inside) {
    Fill(screen, left, top, right - left + 1, 0xCD, frame);
    Fill(screen, left, bottom, right - left + 1, 0xCD, frame);
    for (int row = top + 1; row < bottom; ++row) {
        screen.SetCell(left, row, Cell{0xBA, frame});
        Fill(screen, left + 1, row, right - left - 1, ' ', inside);
        screen.SetCell(right, row, Cell{0xBA, frame});
    }
    screen.SetCell(left, top, Cell{0xC9, frame});
    screen.SetCell(right, top, Cell{0xBB, frame});
    screen.SetCell(left, bottom, Cell{0xC8, frame});
    screen.SetCell(right, bottom, Cell{0xBC, frame});
    for (int row = top + 1; row <= bottom + 1 && row <= console::kRows; ++row) {
        for (int column = right + 1; column <= right + 2 && column <= console::kColumns; ++column)
            screen.SetCell(column, row, Cell{screen.CellAt(column, row).ch, 0x08});
    }
    for (int column = left + 2; column <= right + 2 && bottom < console::kRows; ++column)
        screen.SetCell(column, bottom + 1, Cell{screen.CellAt(column, bottom + 1).ch, 0x08});
}

// --- the results list: band attributes by threes, one part per line ----------------

std::string PartLine(int part) {
    static const char* const kModels[] = {"3296W-1-", "3299X-1-", "3386P-1-", "3006P-1-"};
    const int value = 10 + (part * 37) % 990;
    std::string line = std::string(kModels[part % 4]) + std::to_string(value) + "LF";
    line.resize(14, ' ');
    line += std::to_string(value) + ".00     " + (part % 3 == 0 ? "10" : "5") + ".00   " +
            std::to_string(100 + part % 5 * 50) + "   ----      0.50  Tape  Reel";
    line.resize(69, ' ');
    return line;
}

std::uint8_t BandOf(int part, bool mono) {
    const bool first = ((part - 1) / 3) % 2 == 0;
    if (mono) return first ? 0x70 : 0x0F;
    return first ? 0x1B : 0x0B;
}

constexpr int kListLines = 17;  // rows inside the frame: two heading lines and the parts

void DrawListLine(ScreenModel& screen, int line, int part, bool mono) {
    screen.SetAttribute(BandOf(part, mono));
    screen.GotoXy(1, line);
    screen.Write(PartLine(part));
    screen.ClearToEndOfLine();
}

void DrawRangeIndicator(ScreenModel& screen, int first, bool mono) {
    screen.SetAttribute(mono ? 0x70 : 0x0F);
    screen.GotoXy(1, 2);
    char range[16];
    std::snprintf(range, sizeof range, "%3d-%3d", first, first + kListLines - 3);
    screen.Write(range);
}

ScreenChange ResultsListScroll(bool mono) {
    ScreenModel screen = WelcomeScreen(mono);
    DrawBox(screen, 1, 2, 74, kListLines + 6, mono ? 0x70 : 0x1F, mono ? 0x70 : 0x0F);
    screen.SetWindow(2, 3, 73, kListLines + 2);
    screen.SetAttribute(mono ? 0x70 : 0x0F);
    screen.GotoXy(1, 1);
    screen.Write("Model           Resistance  Tol.  TC      Power");
    for (int line = 3; line <= kListLines; ++line) DrawListLine(screen, line, line - 2, mono);
    DrawRangeIndicator(screen, 1, mono);
    ScreenChange change{{FrameOf(screen, kHidden)}, {}};
    // One step down: the first part line goes, the lines below move up, one enters.
    screen.GotoXy(1, 3);
    screen.DeleteLine();
    DrawListLine(screen, kListLines, kListLines - 1, mono);
    DrawRangeIndicator(screen, 2, mono);
    change.after.push_back(FrameOf(screen, kHidden));
    return change;
}

// --- the changes and the terminals -------------------------------------------------------

// Typing `change` once the terms are accepted and `after` has been typed.
ScreenChange AfterTheTerms(const std::string& after, const std::string& change, bool mono) {
    return ProgramChange(Welcome(mono) + after, change, mono);
}

struct Change {
    const char* name;
    std::function<ScreenChange(bool mono)> frames;
};

const std::vector<Change>& Changes() {
    static const std::vector<Change> kChanges{
        {"submenuOpen", [](bool mono) { return AfterTheTerms("", "<Enter>", mono); }},
        {"submenuClose", [](bool mono) { return AfterTheTerms("<Enter>", "<Esc>", mono); }},
        {"helpPageOpen", [](bool mono) { return AfterTheTerms("", "<F1>", mono); }},
        {"helpPageClose", [](bool mono) { return AfterTheTerms("<F1>", "<Esc>", mono); }},
        {"documentLineScroll",
         [](bool mono) {
             return AfterTheTerms("<Enter><Down><Down><Down><Enter>", "<Down>", mono);
         }},
        {"resultsListLineScroll", ResultsListScroll},
        // PgDn in the part-number look-up: the next page of four columns.
        {"lookupBrowserPage",
         [](bool mono) { return AfterTheTerms("l<Enter><Enter>", "<PgDn>", mono); }},
        // The first pick, Commercial, and the next, wirewound, after which leaded and sealed
        // fill themselves in.
        {"mechanicalAfterPick",
         [](bool mono) { return AfterTheTerms("<Enter><Enter>", "<Left>", mono); }},
        {"mechanicalPickFillingIn",
         [](bool mono) { return AfterTheTerms("<Enter><Enter><Left>", "<Right>", mono); }},
        // A keystroke in the middle of typing a field of the information form.
        {"formKeystroke",
         [](bool mono) {
             return AfterTheTerms("<Right><Right><Right><Enter><Enter>12/2", "2", mono);
         }},
        // A whole field typed; its last character moves on to the next field.
        {"formFieldTyped",
         [](bool mono) {
             return AfterTheTerms("<Right><Right><Right><Enter><Enter>", "12/22/90", mono);
         }},
    };
    return kChanges;
}

console::ScreenPainter PainterFor(const std::string& term, bool mono) {
    const auto description =
        console::LoadTerminfo(term).value_or(console::AssumedAnsiTerminal(term));
    return console::ScreenPainter(
        mono ? console::ColourDepth::kMonochrome : console::ColourDepth::kAnsi16, description);
}

void ScreenOutput(benchmark::State& state, const Change& change, const std::string& term,
                  bool mono) {
    const ScreenChange frames = change.frames(mono);
    if (frames.before.empty() || frames.after.empty()) {
        state.SkipWithError("the change presented no frame");
        return;
    }
    const console::ScreenPainter painter = PainterFor(term, mono);
    Traffic traffic;
    for (auto _ : state) traffic = TrafficOf(painter, frames);
    if (traffic.leastBytes == 0) {
        state.SkipWithError("no cell changed");
        return;
    }
    const auto bytes = static_cast<double>(traffic.bytes);
    ReportFigure(state, bytes, static_cast<double>(traffic.leastBytes), kGoal);
    if (const auto ncurses = NcursesTraffic(frames, term, mono)) {
        ReportNcurses(state, bytes, static_cast<double>(ncurses->size()), kNcursesGoal);
    }
    // Each run of changed cells needs a cursor move of its own unless it follows the last.
    state.counters["runs"] = static_cast<double>(traffic.changedRuns);
}

int RegisterScreenOutput() {
    for (const Change& change : Changes()) {
        for (const char* term : {"tmux-256color", "xterm-256color"}) {
            for (const bool mono : {false, true}) {
                const std::string name = std::string("screen/") + change.name + "/" +
                                         (mono ? "mono" : "colour16") + "/" + term;
                benchmark::RegisterBenchmark(name.c_str(), ScreenOutput, change, std::string(term),
                                             mono)
                    ->Iterations(20);
            }
        }
    }
    return 0;
}

const int kRegistered = RegisterScreenOutput();

}  // namespace
}  // namespace kestravon::bench
