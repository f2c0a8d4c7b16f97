/*
 * Lists the help pages that the selection screens show, each with a phrase saying where it
 * appears, for the start-up rules to use.
 */
#include "selection/startup_needs.h"

#include "selection/inquiry_form.h"
#include "selection/mechanical_screen.h"
#include "selection/parametric_search.h"
#include "selection/result_sorting.h"
#include "selection/results_list.h"

namespace kestravon::selection {

shell::StartupNeeds SelectionStartupNeeds() {
    // The page numbers are named constants, so a renumbered page carries over, but a newly shown
    // page needs its own entry here. No menus are asked for.
    return {.helpPages =
                {
                    {kSortMenuHelpPage, "F1 in the sort-parameter menus"},
                    {kResultsHelpPage, "F1 in the results list"},
                    {kMechanicalHelpPage, "F1 in the mechanical inquiry"},
                    {kFormHelpPage, "F1 in the electrical inquiry"},
                    {kWideningHelpPage, "the notice that a search found nothing"},
                    {kSortWaitNoticePage, "the wait notice of the result sort"},
                    {kLowMemoryHelpPage, "the notice that memory was too short for all results"},
                },
            .menus = {}};
}

}  // namespace kestravon::selection
