#include "app/catalog_actions.h"

#include "app/startup_needs.h"
#include "lookup/lookup_browser.h"
#include "mailform/mail_form.h"
#include "selection/electrical_inquiry.h"

namespace kestravon::app {

void CatalogActions::RunLookup(shell::Shell& shell, std::uint8_t kind) {
    lookup::RunLookup(shell, kind);
}

void CatalogActions::RunMailForm(shell::Shell& shell) { mailform::RunMailForm(shell); }

void CatalogActions::runParametricInquiry(shell::Shell& shell) {
    selection::runParametricSelection(shell);
}

shell::StartupNeeds CatalogActions::startupNeeds() const { return catalogStartupNeeds(); }

}  // namespace kestravon::app
