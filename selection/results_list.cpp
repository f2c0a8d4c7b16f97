#include "selection/results_list.h"

#include <algorithm>
#include <array>

#include "console/keys.h"
#include "selection/found_parts.h"
#include "selection/number_display.h"
#include "selection/result_sorting.h"
#include "shell/help.h"
#include "shell/panels.h"
#include "shell/screen_layout.h"
#include "shell/screen_services.h"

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

void ResultsList::computeColumnWidths() {
    const SeriesHeader& header = state_.Header;
    for (int c = 1; c <= kTextColumns; ++c) {
        ColumnWidth[static_cast<std::size_t>(c)] =
            std::max(Length(header.heading1(c)), Length(header.heading2(c))) + 1;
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
            const double value = part.ColumnValue[c].toDouble();
            lowest[c] = first ? value : std::min(lowest[c], value);
            highest[c] = first ? value : std::max(highest[c], value);
        }
        first = false;
        for (int k = 1; k <= 2; ++k) {
            raise(kNumericColumns + k, Length(part.ColumnText[k]) + 1);
        }
        raise(0, Length(part.ModelNumber));
    }
    for (int c = 1; !first && c <= kNumericColumns; ++c) {
        for (const double value : {lowest[c], highest[c]}) {
            raise(c, Length(FixedPointText(value, kValueFieldMinimum, header.decimals(c))) + 1);
        }
    }
}

void ResultsList::fillPanel() {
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
    console::HeapBudget& heap = program_.console.heap();
    if (!heap.allocate(shell::PanelRecord::kSize)) return false;
    computeColumnWidths();
    fillPanel();
    program_.Menus.set(kResultsMenuSlot, state_.ResultsPanel);
    shell::DrawPanel(program_, kResultsMenuSlot, 0);
    setTableWindow();
    program_.Menus.clear(kResultsMenuSlot);
    heap.release(shell::PanelRecord::kSize);
    restartView();
    return true;
}

void ResultsList::restartView() {
    FirstShown = 1;
    FirstColumn = 1;
    LastShown = lineCount() - 2;
    // In the attribute the frame drawing leaves: its item colour.
    auto& screen = program_.screen();
    setTableWindow();
    screen.setAttribute(frameItemColor());
    screen.gotoXY(1, 1);
    screen.write("Model");
    screen.gotoXY(1, 2);
    screen.write("xxx-xxx");  // stands until the range indicator is written
    DrawResultHeadings();
    DrawResultRows();
    shell::SetWorkingWindow(program_);
}

void ResultsList::setTableWindow() {
    program_.screen().setWindow(kTableLeft, kTableTop, kTableRight, lineCount() + 2);
}

void ResultsList::DrawResultHeadings() {
    auto& screen = program_.screen();
    setTableWindow();
    screen.setAttribute(state_.ResultsPanel.ItemColor);
    int sum = ColumnWidth[0];
    int last = FirstColumn - 1;
    for (int c = FirstColumn; c <= kTextColumns; ++c) {
        sum += ColumnWidth[static_cast<std::size_t>(c)];
        if (sum >= kResultsTableWidth) break;
        last = c;
    }
    ColumnLimit = last + 1;
    int x = ColumnWidth[0];
    for (int line = 1; line <= 2; ++line) {
        screen.gotoXY(x, line);
        screen.clearToEndOfLine();
    }
    for (int c = FirstColumn; c <= last; ++c) {
        const int width = ColumnWidth[static_cast<std::size_t>(c)];
        const std::string& heading1 = state_.Header.heading1(c);
        screen.gotoXY(x + width - Length(heading1), 1);
        screen.write(heading1);
        if (c <= kNumericColumns) {
            const std::string& heading2 = state_.Header.heading2(c);
            screen.gotoXY(x + width - Length(heading2), 2);
            screen.write(heading2);
        }
        x += width;
    }
}

std::string ResultCellText(const SeriesHeader& header, const PartRecord& part, int c) {
    if (c > kNumericColumns) {
        return part.ColumnText[c - kNumericColumns];
    }
    if (part.value(c).isZero()) return "----";
    return FixedPointText(part.value(c).toDouble(), 0, header.decimals(c));
}

std::uint8_t ResultsList::ResultBandColor(int n) const {
    const bool secondBand = ((n - 1) / 3) % 2 == 1;
    const shell::BandColours& bands = shell::PaletteOf(program_).resultBands;
    return secondBand ? bands.second : bands.first;
}

std::string ResultsList::FormatResultRow(int n) const {
    const PartRecord& part = state_.foundPart(n);
    std::string line = shell::LeftAligned(part.ModelNumber, ColumnWidth[0]);
    for (int c = FirstColumn; c < ColumnLimit; ++c) {
        const int width = ColumnWidth[static_cast<std::size_t>(c)];
        const std::string cell = ResultCellText(state_.Header, part, c);
        if (c > kNumericColumns) {
            line += shell::RightAligned(cell, width);
        } else if (part.value(c).isZero()) {
            line += shell::LeftAligned(kZeroValue, width);
        } else {
            line += shell::RightAligned(cell, width - 1) + " ";
        }
    }
    return line + " ";
}

void ResultsList::drawPartLine(int line, int n) {
    auto& screen = program_.screen();
    // The rest of the line is cleared in the band's attribute: a full-width band.
    screen.setAttribute(ResultBandColor(n));
    const std::string text = FormatResultRow(n);
    screen.gotoXY(1, line);
    screen.write(std::string_view(text).substr(0, kLineTextLimit));
    screen.clearToEndOfLine();
}

void ResultsList::DrawResultRows() {
    for (int i = 1; i <= lineCount() - 2; ++i) drawPartLine(i + 2, FirstShown - 1 + i);
}

void ResultsList::writeRangeIndicator() {
    auto& screen = program_.screen();
    setTableWindow();
    screen.setAttribute(state_.ResultsPanel.ItemColor);
    screen.gotoXY(1, 2);
    screen.write(shell::RightAligned(std::to_string(FirstShown), 3) + "-" +
                 shell::RightAligned(std::to_string(LastShown), 3));
}

bool ResultsList::allPartsFit() const { return state_.FoundCount() + 2 <= lineCount(); }

// Only the line that enters is formatted; the others move with the window's lines.
void ResultsList::stepDown() {
    if (allPartsFit() || LastShown >= state_.FoundCount()) return;
    auto& screen = program_.screen();
    screen.gotoXY(1, 3);
    screen.deleteLine();
    ++FirstShown;
    LastShown = FirstShown + lineCount() - 3;
    drawPartLine(lineCount(), LastShown);
}

void ResultsList::stepUp() {
    if (allPartsFit() || FirstShown <= 1) return;
    auto& screen = program_.screen();
    screen.gotoXY(1, 3);
    screen.insertLine();
    --FirstShown;
    LastShown = FirstShown + lineCount() - 3;
    drawPartLine(3, FirstShown);
}

void ResultsList::redrawColumns() {
    auto& screen = program_.screen();
    for (int line = 1; line <= 2; ++line) {
        screen.gotoXY(ColumnWidth[0] + 1, line);
        screen.clearToEndOfLine();
    }
    DrawResultHeadings();
    DrawResultRows();
}

void ResultsList::showHelp() {
    const std::uint8_t slot = shell::SaveScreen(program_);
    shell::SetWorkingWindow(program_);
    program_.screen().setAttribute(shell::PaletteOf(program_).helpWindow);
    shell::ShowHelp(program_, kResultsHelpPage);
    shell::FlushKeys(program_);
    shell::RestoreScreen(program_, slot);
}

// The frame's own colour, as the frame drawing uses it on either display.
std::uint8_t ResultsList::frameItemColor() const {
    return shell::DrawnPanelColours(program_, state_.ResultsPanel).item;
}

void ResultsList::sortOnRequest() {
    shell::SetWorkingWindow(program_);
    switch (ChooseSortKeys(program_, state_)) {
        case SortOutcome::kSorted:
            // A rebuild without its drawing copy keeps the frame that stands: the parts
            // are the same, only their order changed.
            if (!BuildResultsPanel()) restartView();
            break;
        case SortOutcome::kNoMemory: {
            // Said on the list's own hint line: a message box would need a screen copy
            // the heap does not have either.
            const int row = state_.ResultsPanel.Top + lineCount() + 2;
            shell::WriteAt(program_, 3, row, frameItemColor(),
                           shell::LeftAligned("Not enough memory to sort the parts. Press a key.",
                                              kResultsTableWidth));
            shell::FlushKeys(program_);
            shell::WriteAt(program_, 3, row, state_.ResultsPanel.FrameColor,
                           std::string(kResultsTableWidth, ' '));
            shell::WriteAt(program_, 3, row, frameItemColor(), state_.ResultsPanel.infoLine(1));
            break;
        }
        case SortOutcome::kUnchanged:
            break;
    }
}

void ResultsList::run() {
    console::Console& console = program_.console;
    std::uint8_t key = 0;
    while (key != console::code::kEsc) {
        writeRangeIndicator();
        key = console.readKey();
        if (key != 0) continue;  // a character: only Esc counts
        key = console.readKey();
        const int pageSteps = lineCount() - 3;
        switch (key) {
            case console::scan::kF1:
                showHelp();
                break;
            case console::scan::kDown:
                stepDown();
                break;
            case console::scan::kPgDn:
                for (int i = 0; i < pageSteps; ++i) stepDown();
                break;
            case console::scan::kEnd:
                // One line at a time, so the list runs on visibly and stops at a key.
                for (int k = LastShown; k <= state_.FoundCount() + 2 && !console.keyPressed();
                     ++k) {
                    stepDown();
                }
                break;
            case console::scan::kUp:
                stepUp();
                break;
            case console::scan::kPgUp:
                for (int i = 0; i < pageSteps; ++i) stepUp();
                break;
            case console::scan::kHome: {
                const int steps = FirstShown + 2;
                for (int k = 1; k <= steps && !console.keyPressed(); ++k) stepUp();
                break;
            }
            case console::scan::kLeft:
                if (FirstColumn > 1) {
                    --FirstColumn;
                    redrawColumns();
                }
                break;
            case console::scan::kRight:
                if (ColumnLimit <= kTextColumns) {
                    ++FirstColumn;
                    redrawColumns();
                }
                break;
            case console::scan::kF5:
                if (state_.FoundCount() > 1) sortOnRequest();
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
        list.run();
    } else {
        // Nothing to show the parts in; the search has to be made again with more room.
        ReleaseFoundParts(program.console.heap(), state);
        shell::ShowMessage(program, "Results of INQUIRY",
                           "Not enough memory to show the parts found.");
    }
    shell::SetWorkingWindow(program);
    shell::RestoreScreen(program, slot);
    ReleaseFoundParts(program.console.heap(), state);
}

}  // namespace kestravon::selection
