/*
 * Carries one parametric search from the filled form to the results list. SearchSeries opens the
 * data file of the series, has SearchParts do the work, and turns its outcome into a message box
 * or the list. SearchParts finds part families first and expands them into parts only when that
 * succeeded. The parts travel in the InquiryState, not in the returned outcome, and the widening
 * callback is the search's way to the screen while it runs.
 */
#include "selection/parametric_search.h"

#include <string>
#include <utility>

#include "selection/mechanical_code.h"
#include "selection/number_display.h"
#include "selection/resistance_expansion.h"
#include "selection/results_list.h"
#include "shell/file_problem_text.h"
#include "shell/help.h"
#include "shell/message_box.h"
#include "shell/screen_slots.h"
#include "shell/screen_writing.h"

namespace kestravon::selection {

namespace {

// Covers the screen for the length of the delay, then puts back what was there. The fraction d is
// shown in per cent: 0.05 is written as "5.0%", padded on the left to six columns before the sign.
void ShowWidening(shell::Program& program, double d) {
    const std::uint8_t slot = shell::SaveScreen(program);
    const shell::Palette& palette = shell::PaletteOf(program);
    program.Screen().SetAttribute(palette.wideningNotice);
    shell::ShowHelp(program, kWideningHelpPage);
    shell::WriteAt(program, kWideningFigureColumn, kWideningFigureRow, palette.wideningFigure,
                   FixedPointText(d * 100, 6, 1) + "%");
    program.console.Delay(kWideningNoticeMs);  // shows the notice first
    shell::RestoreScreen(program, slot);
}

}  // namespace

// The local copy of the form serves both steps. After a failed family search nothing is expanded,
// and lowMemory stays false.
SearchOutcome SearchParts(SeriesDataFile& file, InquiryForm form, console::HeapBudget& heap,
                          InquiryState& state, const std::function<void(double)>& widening) {
    FamilySearch search = FindFamilies(file, form, widening);
    SearchOutcome outcome{search.problem, search.passes, false};
    if (search.problem == SearchProblem::kNone) {
        outcome.lowMemory = ExpandResistances(search.families, form, heap, state);
    }
    return outcome;
}

void SearchSeries(shell::Program& program, InquiryState& state, InquiryForm form,
                  const SeriesHeader& header) {
    const std::string fileName = SeriesDataFileName(header.MechanicalCode);
    auto file = SeriesDataFile::Open(program.console.Catalog(), header.MechanicalCode);
    if (!file) {
        shell::ShowFileProblem(program, fileName, shell::kNotFoundProblem);
        return;
    }
    const bool cutShort = state.cutShortSaid.Say(program, fileName, PartRecord::kSize);
    const SearchOutcome outcome = SearchParts(*file, std::move(form), program.console.Heap(), state,
                                              [&program](double d) { ShowWidening(program, d); });
    switch (outcome.problem) {
        case SearchProblem::kNoRecord:
            // Less than one record: the box that it is cut short has just said so.
            if (cutShort) return;
            [[fallthrough]];
        case SearchProblem::kUnreadable:
            shell::ShowFileProblem(program, fileName, SearchProblemText(outcome.problem));
            return;
        case SearchProblem::kNone:
            break;
    }
    // The search has finished with the file here; the list works from state.
    file.reset();  // closed before the results list opens
    // Low memory does not end the search: after a key the list still opens, on the parts found
    // until then.
    if (outcome.lowMemory)
        shell::ShowHelpUntilKey(program, kLowMemoryHelpPage,
                                shell::PaletteOf(program).lowMemoryNotice);
    BrowseResults(program, state);
}

}  // namespace kestravon::selection
