/*
 * Shows the found parts as a table in a window and lets the user scroll, shift columns, ask for
 * help and sort until Esc. BrowseResults saves the screen, builds the table, runs the key loop,
 * puts the screen back and releases the parts. The view is held as the part numbers FirstShown to
 * LastShown and the columns from FirstColumn up to, but not including, ColumnLimit. Widths must be
 * computed before anything is drawn, and headings drawn before rows, because drawing the headings
 * sets ColumnLimit. LineCount() includes the two heading lines.
 */
#include "selection/results_list.h"

#include <algorithm>
#include <array>

#include "console/keys.h"
#include "console/text_helpers.h"
#include "selection/found_parts.h"
#include "selection/number_display.h"
#include "selection/result_sorting.h"
#include "shell/flush_keys.h"
#include "shell/help.h"
#include "shell/message_box.h"
#include "shell/panels.h"
#include "shell/screen_layout.h"
#include "shell/screen_slots.h"
#include "shell/screen_writing.h"

namespace kestravon::selection {

namespace {

constexpr int kModelColumnMinimum = 6;
constexpr int kValueFieldMinimum = 9;
constexpr int kLineTextLimit = 69;
constexpr int kTableLeft = 2;
constexpr int kTableTop = 3;
constexpr int kTableRight = 73;
constexpr const char* kZeroValue = "   ---- ";

int Length(const std::string& text) { return static_cast<int>(text.size()); }

}  // namespace

// Widths of the numbered columns are the widest text plus one blank; entry 0 is the model column,
// which gets no such blank. Headings of 4 and 6 characters give 7, and a value text of 10 then
// raises that to 11.
void ResultsList::ComputeColumnWidths() {
    const SeriesHeader& header = state_.Header;
    for (int c = 1; c <= kTextColumns; ++c) {
        ColumnWidth[static_cast<std::size_t>(c)] =
            std::max(Length(header.Heading1(c)), Length(header.Heading2(c))) + 1;
    }
    ColumnWidth[0] = kModelColumnMinimum;
    auto raise = [this](int c, int width) {
        int& w = ColumnWidth[static_cast<std::size_t>(c)];
        w = std::max(w, width);
    };
    // A value's text grows with its magnitude, rounding included, and a minus sign comes
    // only with a negative value; so the widest text of a column is that of its largest
    // or its smallest value, and only those two are written out.
    console::OneBasedArray<double, kNumericColumns> lowest{};
    console::OneBasedArray<double, kNumericColumns> highest{};
    bool first = true;
    for (const PartRecord& part : state_.FoundParts) {
        for (int c = 1; c <= kNumericColumns; ++c) {
            const double value = part.ColumnValue[c].ToDouble();
            lowest[c] = first ? value : std::min(lowest[c], value);
            highest[c] = first ? value : std::max(highest[c], value);
        }
        first = false;
        for (int k = 1; k <= 2; ++k) {
            raise(kNumericColumns + k, Length(part.ColumnText[k]) + 1);
        }
        raise(0, Length(part.ModelNumber));
    }
    // With no parts, first is still true and the number columns keep the widths of their headings,
    // since lowest and highest hold nothing measured.
    for (int c = 1; !first && c <= kNumericColumns; ++c) {
        for (const double value : {lowest[c], highest[c]}) {
            raise(c, Length(FixedPointText(value, kValueFieldMinimum, header.Decimals(c))) + 1);
        }
    }
}

void ResultsList::FillPanel() {
    shell::PanelRecord& panel = state_.ResultsPanel;
    panel = shell::PanelRecord{};
    panel.Title = "Results of INQUIRY - " + std::to_string(state_.FoundCount()) + " part(s) found.";
    panel.Left = 1;
    panel.Top = 2;
    const shell::PanelColours& colours = shell::PaletteOf(program_).resultsPanel;
    panel.FrameColor = colours.frame;
    panel.ItemColor = colours.item;
    panel.HighlightColor = colours.highlight;
    panel.ItemCount =
        static_cast<std::uint8_t>(std::min(kMaxResultsLines, state_.FoundCount() + 2));
    panel.InfoCount = 2;
    panel.Items[1] = std::string(kResultsTableWidth, ' ');
    panel.InfoLines[1] = "ESC to Exit, F1 for Helper, F5 to sort results";
    panel.InfoLines[2] = "RIGHT ARROW key to access more info, PgUp/PgDn/ARROW keys to scroll";
}

bool ResultsList::BuildResultsPanel() {
    console::HeapBudget& heap = program_.console.Heap();
    // Failing here leaves widths, panel and screen untouched, which lets SortOnRequest go on with
    // the table that stands. The amount taken is given back below, once the frame is drawn.
    if (!heap.Allocate(shell::PanelRecord::kSize)) return false;
    ComputeColumnWidths();
    FillPanel();
    program_.Menus.Set(kResultsMenuSlot, state_.ResultsPanel);
    shell::DrawPanel(program_, kResultsMenuSlot, 0);
    SetTableWindow();
    program_.Menus.Clear(kResultsMenuSlot);
    heap.Release(shell::PanelRecord::kSize);
    RestartView();
    return true;
}

void ResultsList::RestartView() {
    FirstShown = 1;
    FirstColumn = 1;
    LastShown = LineCount() - 2;
    // In the attribute the frame drawing leaves: its item colour.
    auto& screen = program_.Screen();
    SetTableWindow();
    screen.SetAttribute(FrameItemColor());
    screen.GotoXy(1, 1);
    screen.Write("Model");
    screen.GotoXy(1, 2);
    screen.Write("xxx-xxx");  // stands until the range indicator is written
    DrawResultHeadings();
    DrawResultRows();
    shell::SetWorkingWindow(program_);
}

void ResultsList::SetTableWindow() {
    // The window is as high as the table has lines: 12 lines take screen rows 3 to 14.
    program_.Screen().SetWindow(kTableLeft, kTableTop, kTableRight, LineCount() + 2);
}

void ResultsList::DrawResultHeadings() {
    auto& screen = program_.Screen();
    SetTableWindow();
    screen.SetAttribute(state_.ResultsPanel.ItemColor);
    int sum = ColumnWidth[0];
    int last = FirstColumn - 1;
    for (int c = FirstColumn; c <= kTextColumns; ++c) {
        sum += ColumnWidth[static_cast<std::size_t>(c)];
        // The first column that does not fit ends the row; narrower ones after it are not tried.
        // If even FirstColumn is too wide, last stays in front of it and no column is shown.
        if (sum >= kResultsTableWidth) break;
        last = c;
    }
    ColumnLimit = last + 1;
    int x = ColumnWidth[0];
    for (int line = 1; line <= 2; ++line) {
        // Clearing starts on the model column's last cell. With a width of 6 this also wipes the
        // end of the seven-character range text, which Run writes anew before it reads the next
        // key.
        screen.GotoXy(x, line);
        screen.ClearToEndOfLine();
    }
    for (int c = FirstColumn; c <= last; ++c) {
        const int width = ColumnWidth[static_cast<std::size_t>(c)];
        const std::string& heading1 = state_.Header.Heading1(c);
        // A heading ends one cell short of its column's right edge, above the last digit of the
        // numbers. With a model width of 8 and a column width of 10, the cell fills 9 to 18, and
        // heading and digits both end at 17.
        screen.GotoXy(x + width - Length(heading1), 1);
        screen.Write(heading1);
        if (c <= kNumericColumns) {
            const std::string& heading2 = state_.Header.Heading2(c);
            screen.GotoXy(x + width - Length(heading2), 2);
            screen.Write(heading2);
        }
        x += width;
    }
}

std::string ResultCellText(const SeriesHeader& header, const PartRecord& part, int c) {
    if (c > kNumericColumns) {
        return part.ColumnText[c - kNumericColumns];
    }
    if (part.Value(c).IsZero()) return "----";
    return FixedPointText(part.Value(c).ToDouble(), 0, header.Decimals(c));
}

// Bands go by part number, not by screen line: parts 1 to 3 take the first colour, 4 to 6 the
// second, 7 to 9 the first again. A part so keeps its colour while it scrolls, and StepDown and
// StepUp need not repaint the lines that move.
std::uint8_t ResultsList::ResultBandColor(int n) const {
    const bool secondBand = ((n - 1) / 3) % 2 == 1;
    const shell::BandColours& bands = shell::PaletteOf(program_).resultBands;
    return secondBand ? bands.second : bands.first;
}

std::string ResultsList::FormatResultRow(int n) const {
    const PartRecord& part = state_.FoundPart(n);
    std::string line = console::LeftAligned(part.ModelNumber, ColumnWidth[0]);
    for (int c = FirstColumn; c < ColumnLimit; ++c) {
        const int width = ColumnWidth[static_cast<std::size_t>(c)];
        const std::string cell = ResultCellText(state_.Header, part, c);
        if (c > kNumericColumns) {
            line += console::RightAligned(cell, width);
        } else if (part.Value(c).IsZero()) {
            line += console::LeftAligned(kZeroValue, width);
        } else {
            line += console::RightAligned(cell, width - 1) + " ";
        }
    }
    return line + " ";
}

void ResultsList::DrawPartLine(int line, int n) {
    auto& screen = program_.Screen();
    // The rest of the line is cleared in the band's attribute: a full-width band.
    screen.SetAttribute(ResultBandColor(n));
    const std::string text = FormatResultRow(n);
    screen.GotoXy(1, line);
    screen.Write(std::string_view(text).substr(0, kLineTextLimit));
    screen.ClearToEndOfLine();
}

void ResultsList::DrawResultRows() {
    for (int i = 1; i <= LineCount() - 2; ++i) DrawPartLine(i + 2, FirstShown - 1 + i);
}

// Besides writing the range, this brings back the table window. StepDown, StepUp and RedrawColumns
// place the cursor by that window without setting it first, so Run calls this before each key,
// also after help or sorting has switched to the working window.
void ResultsList::WriteRangeIndicator() {
    auto& screen = program_.Screen();
    SetTableWindow();
    screen.SetAttribute(state_.ResultsPanel.ItemColor);
    screen.GotoXy(1, 2);
    screen.Write(console::RightAligned(std::to_string(FirstShown), 3) + "-" +
                 console::RightAligned(std::to_string(LastShown), 3));
}

bool ResultsList::AllPartsFit() const { return state_.FoundCount() + 2 <= LineCount(); }

// Only the line that enters is formatted; the others move with the window's lines.
void ResultsList::StepDown() {
    // Doing nothing at the last part lets Run call this more often than there are parts left.
    if (AllPartsFit() || LastShown >= state_.FoundCount()) return;
    auto& screen = program_.Screen();
    screen.GotoXy(1, 3);
    screen.DeleteLine();
    ++FirstShown;
    LastShown = FirstShown + LineCount() - 3;
    DrawPartLine(LineCount(), LastShown);
}

void ResultsList::StepUp() {
    if (AllPartsFit() || FirstShown <= 1) return;
    auto& screen = program_.Screen();
    screen.GotoXy(1, 3);
    screen.InsertLine();
    --FirstShown;
    LastShown = FirstShown + LineCount() - 3;
    DrawPartLine(3, FirstShown);
}

void ResultsList::RedrawColumns() {
    auto& screen = program_.Screen();
    for (int line = 1; line <= 2; ++line) {
        screen.GotoXy(ColumnWidth[0] + 1, line);
        screen.ClearToEndOfLine();
    }
    DrawResultHeadings();
    DrawResultRows();
}

void ResultsList::ShowHelp() {
    const std::uint8_t slot = shell::SaveScreen(program_);
    shell::SetWorkingWindow(program_);
    program_.Screen().SetAttribute(shell::PaletteOf(program_).helpWindow);
    shell::ShowHelp(program_, kResultsHelpPage);
    shell::FlushKeys(program_);
    shell::RestoreScreen(program_, slot);
}

// The frame's own colour, as the frame drawing uses it on either display.
std::uint8_t ResultsList::FrameItemColor() const {
    return shell::DrawnPanelColours(program_, state_.ResultsPanel).item;
}

void ResultsList::SortOnRequest() {
    shell::SetWorkingWindow(program_);
    switch (ChooseSortKeys(program_, state_)) {
        case SortOutcome::kSorted:
            // A rebuild without its drawing copy keeps the frame that stands: the parts
            // are the same, only their order changed.
            if (!BuildResultsPanel()) RestartView();
            break;
        case SortOutcome::kNoMemory: {
            // Said on the list's own hint line: a message box would need a screen copy
            // the heap does not have either.
            const int row = state_.ResultsPanel.Top + LineCount() + 2;
            shell::WriteAt(program_, 3, row, FrameItemColor(),
                           console::LeftAligned("Not enough memory to sort the parts. Press a key.",
                                                kResultsTableWidth));
            shell::FlushKeys(program_);
            // The full width is blanked in the frame's colour first, since the hint is shorter
            // than the message it replaces.
            shell::WriteAt(program_, 3, row, state_.ResultsPanel.FrameColor,
                           std::string(kResultsTableWidth, ' '));
            shell::WriteAt(program_, 3, row, FrameItemColor(), state_.ResultsPanel.InfoLines[1]);
            break;
        }
        case SortOutcome::kUnchanged:
            break;
    }
}

void ResultsList::Run() {
    console::Console& console = program_.console;
    std::uint8_t key = 0;
    while (!console::EndsLikeEsc(key)) {
        WriteRangeIndicator();
        key = console.ReadKey();
        if (key != 0) continue;  // a character: only Esc counts
        key = console.ReadKey();
        // One less than the parts in view, so a page keeps one part in sight: with 20 lines, parts
        // 1 to 18 are followed by 18 to 35.
        const int pageSteps = LineCount() - 3;
        switch (key) {
            case console::scan::kF1:
                ShowHelp();
                break;
            case console::scan::kDown:
                StepDown();
                break;
            case console::scan::kPgDn:
                for (int i = 0; i < pageSteps; ++i) StepDown();
                break;
            case console::scan::kEnd:
                // One line at a time, so the list runs on visibly and stops at a key.
                for (int k = LastShown; k <= state_.FoundCount() + 2 && !console.KeyPressed();
                     ++k) {
                    StepDown();
                }
                break;
            case console::scan::kUp:
                StepUp();
                break;
            case console::scan::kPgUp:
                for (int i = 0; i < pageSteps; ++i) StepUp();
                break;
            case console::scan::kHome: {
                // Worked out before the loop, because StepUp changes FirstShown. From 23 it allows
                // 25 calls, of which 22 move the list.
                const int steps = FirstShown + 2;
                for (int k = 1; k <= steps && !console.KeyPressed(); ++k) StepUp();
                break;
            }
            case console::scan::kLeft:
                if (FirstColumn > 1) {
                    --FirstColumn;
                    RedrawColumns();
                }
                break;
            case console::scan::kRight:
                // ColumnLimit is kTextColumns + 1 once the last column is in view; then there is
                // nothing further right to bring in.
                if (ColumnLimit <= kTextColumns) {
                    ++FirstColumn;
                    RedrawColumns();
                }
                break;
            case console::scan::kF5:
                if (state_.FoundCount() > 1) SortOnRequest();
                break;
            default:
                break;
        }
    }
}

void BrowseResults(shell::Program& program, InquiryState& state) {
    const std::uint8_t slot = shell::SaveScreen(program);
    ResultsList list(program, state);
    if (list.BuildResultsPanel()) {
        list.Run();
    } else {
        // Nothing to show the parts in; the search has to be made again with more room.
        ReleaseFoundParts(program.console.Heap(), state);
        // The parts are released before this, which leaves their heap to the screen copy that a
        // message box needs.
        shell::ShowMessage(program, "Results of INQUIRY",
                           "Not enough memory to show the parts found.");
    }
    shell::SetWorkingWindow(program);
    shell::RestoreScreen(program, slot);
    ReleaseFoundParts(program.console.Heap(), state);
}

}  // namespace kestravon::selection
