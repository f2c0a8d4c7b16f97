/*
 * Passes the menu actions the shell asks for on to the lookup, mailform and selection subsystems,
 * so that the shell needs only the ProgramActions interface. The class keeps no state.
 */
#include "app/catalog_actions.h"

#include "lookup/lookup_browser.h"
#include "lookup/startup_needs.h"
#include "mailform/mail_form.h"
#include "mailform/startup_needs.h"
#include "selection/electrical_inquiry.h"
#include "selection/startup_needs.h"

namespace kestravon::app {

void CatalogActions::RunLookup(shell::Program& program, std::uint8_t kind) {
    lookup::RunLookup(program, kind);
}

void CatalogActions::RunMailForm(shell::Program& program) { mailform::RunMailForm(program); }

void CatalogActions::RunParametricInquiry(shell::Program& program) {
    selection::RunParametricSelection(program);
}

// A subsystem left out of this list would have its needs missing from the combined result.
shell::StartupNeeds CatalogActions::ScreensStartupNeeds() const {
    return shell::CombinedNeeds({selection::SelectionStartupNeeds(), lookup::LookupStartupNeeds(),
                                 mailform::MailFormStartupNeeds()});
}

}  // namespace kestravon::app
