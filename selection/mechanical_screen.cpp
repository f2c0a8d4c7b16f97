#include "selection/mechanical_screen.h"

#include "console/keys.h"
#include "console/text_helpers.h"
#include "selection/mechanical_code.h"
#include "selection/series_files.h"
#include "shell/cut_short_files.h"
#include "shell/frame.h"
#include "shell/help.h"
#include "shell/help_page.h"
#include "shell/message_box.h"
#include "shell/message_text.h"
#include "shell/screen_writing.h"

namespace kestravon::selection {

namespace {

constexpr int kInnerWidth = 55;
constexpr int kOptionWidth = 20;

// The first character of an option text is the code letter it stands for, so rewording an option
// can change what it picks.
char OptionLetter(const std::string& option) { return option.empty() ? '\0' : option[0]; }

void UseColoursOfTheSet(const shell::Program& program, MechanicalPanel& panel) {
    const shell::MechanicalColours& colours = shell::PaletteOf(program).mechanical;
    panel.OptionColor = colours.option;
    panel.CurrentColor = colours.current;
    panel.FrameColor = colours.frame;
}

// One line per record: its first unknown letter, the others counted.
std::string LeftOutLine(const LeftOutSeries& series) {
    const auto& [position, letter] = series.letters.front();
    std::string line = shell::RecordPlace(series.record) + ", " + series.code + ": \"" + letter +
                       "\" at position " + std::to_string(position) + " (" +
                       std::string(MechanicalCharacteristicAt(position).name) + ")";
    if (const std::size_t more = series.letters.size() - 1; more > 0) {
        line += ", and " + shell::Counted(static_cast<long long>(more), "more letter");
    }
    return line;
}

// The records left out, in one message box: a heading, a line for each record and one
// to close, each short enough for one line of the box. Where the records are more than
// the box has lines for, the last line of the list counts the rest.
void ReportLeftOutSeries(shell::Program& program, const std::vector<LeftOutSeries>& leftOut,
                         bool othersOffered) {
    // The box's lines less the heading, the closing line, and the blank line and the
    // "Press any key" that every message box ends with.
    constexpr std::size_t kRecordLines = shell::kHelpLines - 4;
    std::vector<std::string> lines{std::string(kSeriesIndexName) +
                                   ": series left out, for a letter that no table has at its "
                                   "position:"};
    const std::size_t listed = leftOut.size() <= kRecordLines ? leftOut.size() : kRecordLines - 1;
    for (std::size_t i = 0; i < listed; ++i) lines.push_back(LeftOutLine(leftOut[i]));
    if (listed < leftOut.size()) {
        lines.push_back("and " + std::to_string(leftOut.size() - listed) + " more records");
    }
    lines.push_back(
        std::string(othersOffered ? "The other series are offered" : "No other series is offered") +
        "; kestravon-data check lists every problem.");
    // In the log, every record on one line.
    std::string logged = "series left out, for a letter that no table has at its position:";
    for (const auto& series : leftOut) {
        logged += (&series == &leftOut.front() ? " " : "; ") + LeftOutLine(series);
    }
    shell::LogFileProblem(program, kSeriesIndexName, logged);
    shell::ShowMessageLines(program, "File problem", lines);
}

}  // namespace

MechanicalPanel FilledMechanicalPanel() {
    MechanicalPanel panel;
    panel.Options = {{{
        {"Commercial", "Military"},
        {"Cermet/Carbon", "Wirewound"},
        {"Leaded", "SMD"},
        {"Sealed", "Open-Frame"},
        {"Single-turn", "Multi-turn"},
        {"Less or = to \xAC\" sq.", "Greater than \xAC\" sq."},
        {"Bulk/Tube Packaging", "Tape and Reel"},
        {"Side Adjust", "Top Adjust"},
    }}};
    panel.InfoLines[1] =
        "ESC to Exit, F1 for Helper, Choose \x11\xCD\xCD\xCD or \xCD\xCD\xCD\x10, Enter";
    panel.Title = "Parameter INQUIRY: Mechanical";
    return panel;
}

void DrawMechanicalFrame(shell::Program& program, MechanicalPanel panel) {
    UseColoursOfTheSet(program, panel);
    const std::uint8_t frame = panel.FrameColor;
    // The option rows, the separator and the hint lines; no shadow.
    const shell::Frame box{.style = shell::FrameStyle::kDouble,
                           .left = panel.Left,
                           .top = panel.Top,
                           .width = kInnerWidth,
                           .height = panel.RowCount + panel.InfoCount + 1};
    box.DrawTop(program, frame, panel.Title);
    box.DrawSeparator(program, panel.RowCount + 1, frame);
    box.DrawBottom(program, frame);
    for (int r = 1; r <= panel.RowCount; ++r) box.DrawRow(program, r, frame);
    for (int f = 1; f <= panel.InfoCount; ++f) {
        // The separator takes row RowCount + 1, so hint f stands f rows below it; this is also the
        // extra 1 in the box height.
        box.DrawRow(program, panel.RowCount + 1 + f, frame, panel.OptionColor, panel.InfoLines[f]);
    }
}

void DrawMechanicalRows(shell::Program& program, MechanicalPanel panel,
                        const MechanicalState& state, int currentRow) {
    UseColoursOfTheSet(program, panel);
    const std::uint8_t indicatorColour = shell::PaletteOf(program).mechanical.indicator;
    const std::string& selection = state.MechanicalSelection;
    for (int r = 1; r <= panel.RowCount; ++r) {
        const auto& options = panel.Options[r];
        const int row = panel.Top + r;
        const std::uint8_t colour = r == currentRow ? panel.CurrentColor : panel.OptionColor;
        shell::WriteAt(program, panel.Left + 1, row, colour,
                       console::RightAligned(options.left, kOptionWidth));
        shell::WriteAt(program, panel.Left + 36, row, colour,
                       console::LeftAligned(options.right, kOptionWidth));
        std::string indicator = "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xBA\xB0\xB0\xB0\xB0\xB0\xB0\xB0";
        if (static_cast<int>(selection.size()) >= r) {
            indicator = selection[static_cast<std::size_t>(r - 1)] == OptionLetter(options.left)
                            ? "\x11\xCD\xCD\xCD\xCD\xCD\xCD\xB9\xB0\xB0\xB0\xB0\xB0\xB0\xB0"
                            : "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xCC\xCD\xCD\xCD\xCD\xCD\xCD\x10";
        }
        shell::WriteAt(program, panel.Left + 21, row, indicatorColour, indicator);
    }
}

std::string RunMechanicalScreen(shell::Program& program, MechanicalState& state) {
    const MechanicalPanel panel = FilledMechanicalPanel();
    state.MechanicalRow = static_cast<int>(state.MechanicalSelection.size()) + 1;
    if (state.MechanicalRow > kMechanicalCodeLength) {
        // A complete code: reopen at the last row where the user had a choice.
        state.MechanicalSelection.resize(kMechanicalCodeLength - 1);
        state.MechanicalRow = kMechanicalCodeLength;
        BackUpSelection(state);
    }
    DrawMechanicalFrame(program, panel);
    for (;;) {
        DrawMechanicalRows(program, panel, state, state.MechanicalRow);
        std::uint8_t key = program.console.ReadKey();
        bool picked = false;
        if (key == 0) {
            key = program.console.ReadKey();
            const auto& options = panel.Options[state.MechanicalRow];
            switch (key) {
                case console::scan::kF1:
                    shell::ShowHelpUntilKey(program, kMechanicalHelpPage);
                    break;
                case console::scan::kLeft:
                case console::scan::kRight:
                    // A pick that leads to no series, or to rows that can be neither filled
                    // nor chosen, is refused: the row stays open.
                    picked = PickMechanicalLetter(
                        state,
                        OptionLetter(key == console::scan::kLeft ? options.left : options.right));
                    break;
                case console::scan::kUp:
                    if (!state.MechanicalSelection.empty()) state.MechanicalSelection.pop_back();
                    if (state.MechanicalRow > 1) --state.MechanicalRow;
                    BackUpSelection(state);
                    break;
                default:
                    break;
            }
        }
        if (console::EndsLikeEsc(key)) {
            state.MechanicalSelection.clear();
            state.MechanicalRow = kMechanicalCodeLength + 1;
            break;
        }
        if (picked && state.MechanicalRow > kMechanicalCodeLength) {
            DrawMechanicalRows(program, panel, state, state.MechanicalRow);
            break;
        }
    }
    return state.MechanicalSelection;
}

std::string MechanicalInquiry(shell::Program& program, const std::string& previous) {
    MechanicalState state;
    const std::string problem = LoadMechanicalCodes(program.console.Catalog(), state);
    // Once per selection: reopened from the electrical form, the inquiry says it no more.
    const bool starting = previous.empty();
    const bool cutShort =
        starting && shell::SayIfCutShort(program, kSeriesIndexName, SeriesHeader::kSize);
    if (!state.leftOut.empty() && starting) {
        ReportLeftOutSeries(program, state.leftOut, problem.empty());
        if (!problem.empty()) return {};
    }
    if (!problem.empty()) {
        // A file of less than one record: the box that it is cut short has said so.
        if (!(cutShort && problem == kNoSeriesProblem)) {
            shell::ShowFileProblem(program, kSeriesIndexName, problem);
        }
        return {};
    }
    state.MechanicalSelection = previous;
    return RunMechanicalScreen(program, state);
}

}  // namespace kestravon::selection
