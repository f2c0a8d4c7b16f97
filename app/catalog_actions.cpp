#include "app/catalog_actions.h"

#include "mailform/mail_form.h"
#include "selection/electrical_inquiry.h"
#include "shell/screen_services.h"

namespace kestravon::app {

namespace {

void notAvailable(shell::Shell& shell, std::string_view what) {
    shell::showMessage(shell, "Not available", std::string(what) + " is not available yet.");
}

}  // namespace

void CatalogActions::RunLookup(shell::Shell& shell, std::uint8_t) {
    notAvailable(shell, "The look-up");
}

void CatalogActions::RunMailForm(shell::Shell& shell) { mailform::RunMailForm(shell); }

void CatalogActions::runParametricInquiry(shell::Shell& shell) {
    selection::runParametricSelection(shell);
}

}  // namespace kestravon::app
