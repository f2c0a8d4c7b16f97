#pragma once
// The parametric search: the part families of a series whose tolerance and temperature
// coefficient lie in the form's ranges, the ranges widened by the search itself while
// nothing does (family_search.h), then one part per wanted standard resistance value
// (resistance_expansion.h); from the form, with its notices and the results list.

#include <functional>

#include "console/heap_budget.h"
#include "selection/family_search.h"
#include "selection/inquiry_state.h"
#include "selection/series_files.h"
#include "shell/program.h"

namespace kestravon::selection {

// The notice that nothing matched and the limits are widened, with the widening in per
// cent written into it; and the notice that memory was too short for all results.
inline constexpr int kWideningHelpPage = 18;
inline constexpr int kWideningFigureColumn = 38;
inline constexpr int kWideningFigureRow = 15;
inline constexpr int kWideningNoticeMs = 2000;
inline constexpr int kLowMemoryHelpPage = 21;

// The search without its screens, for callers that have a file at hand: families, then
// parts in state.FoundParts. True in lowMemory when the expansion was stopped.
struct SearchOutcome {
    SearchProblem problem = SearchProblem::kNone;
    int passes = 0;
    bool lowMemory = false;
};
SearchOutcome SearchParts(SeriesDataFile& file, InquiryForm form, console::HeapBudget& heap,
                          InquiryState& state, const std::function<void(double)>& widening);

// The whole search from the form: the notices, then the results list. Works on its own
// copy of the form, so the form keeps the user's limits.
void SearchSeries(shell::Program& program, InquiryState& state, InquiryForm form,
                  const SeriesHeader& header);

}  // namespace kestravon::selection
