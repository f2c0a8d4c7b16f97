/*
 * Builds the list of what the screens need from the start-up files: help pages by number, menus
 * with the jumps they must offer, and a test for look-up kinds. Each page, menu and jump carries a
 * phrase that tells where it is used or what fails without it.
 */
#include "app/startup_needs.h"

#include "lookup/lookup_kind.h"
#include "mailform/mail_form.h"
#include "selection/inquiry_form.h"
#include "selection/mechanical_screen.h"
#include "selection/parametric_search.h"

namespace kestravon::app {

shell::StartupNeeds catalogStartupNeeds() {
    shell::StartupNeeds needs;
    // Pages 8, 9 and 19 are given as bare numbers, so no shared constant ties them to the screens
    // that show them; renumbering has to be repeated here.
    needs.helpPages = {
        {lookup::kBrowserHelpPage, "F1 in the look-up browser"},
        {8, "F1 in the sort-parameter menus"},
        {9, "F1 in the results list"},
        {mailform::kFormHelpPage, "F1 in the information form"},
        {mailform::kPrintingHelpPage, "the printing notice"},
        {selection::kMechanicalHelpPage, "F1 in the mechanical inquiry"},
        {selection::kFormHelpPage, "F1 in the electrical inquiry"},
        {selection::kWideningHelpPage, "the notice that a search found nothing"},
        {19, "the wait notice of the result sort"},
        {lookup::kSearchNoticePage, "the notice of the look-up search"},
        {selection::kLowMemoryHelpPage, "the notice that memory was too short for all results"},
        {mailform::kFieldFullHelpPage, "the notice that a form field is full"},
    };
    // The printer error menu lists no jumps, so only the menu itself is asked for.
    needs.menus = {
        {shell::ActionKind::kForm,
         mailform::kFormMenu,
         "the information form shows after editing",
         {{mailform::kMenuJumpLeave, true, "the information form could never be left"},
          {mailform::kMenuJumpPrint, false, "the information form cannot be printed"}}},
        {shell::ActionKind::kForm,
         mailform::kPrinterErrorMenu,
         "the information form shows when the printer is not ready",
         {}},
    };
    // Accepts exactly the kinds that lookupKindFromByte can convert, so no second list of kinds
    // has to be kept here.
    needs.opensLookup = [](int kind) { return lookup::lookupKindFromByte(kind).has_value(); };
    return needs;
}

}  // namespace kestravon::app
