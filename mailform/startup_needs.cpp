/*
 * Declares, as plain data, the help pages and menus that the information form depends on, each
 * with a text that says where it is used or what fails without it.
 */
#include "mailform/startup_needs.h"

#include "mailform/mail_form.h"

namespace kestravon::mailform {

shell::StartupNeeds MailFormStartupNeeds() {
    // RunMailForm ends its loop on kMenuJumpLeave alone, so a form menu lacking that jump would
    // trap the user; without the print jump, editing and leaving still work.
    return {
        .helpPages = {{kFormHelpPage, "F1 in the information form"},
                      {kPrintingHelpPage, "the printing notice"},
                      {kFieldFullHelpPage, "the notice that a form field is full"}},
        .menus = {{shell::ActionKind::kForm,
                   kFormMenu,
                   "the information form shows after editing",
                   {{kMenuJumpLeave, true, "the information form could never be left"},
                    {kMenuJumpPrint, false, "the information form cannot be printed"}}},
                  {shell::ActionKind::kForm,
                   kPrinterErrorMenu,
                   "the information form shows when the printer is not ready",
                   {}}},
    };
}

}  // namespace kestravon::mailform
