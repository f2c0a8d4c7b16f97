#include "mailform/form_printing.h"

#include "console/printer_device.h"
#include "lookup/lookup_kind.h"
#include "mailform/sales_contact.h"
#include "shell/help.h"
#include "shell/menus.h"
#include "shell/message_box.h"
#include "shell/message_text.h"
#include "shell/screen_slots.h"

namespace kestravon::mailform {

namespace {

// The ZIP text of the form, which the sales contact is looked up by.
std::string ZipText(const MailForm& form) {
    return form.FormFieldCount() >= kZipCodeField ? form.Field(kZipCodeField).FieldText : "";
}

// The form, the sales contact and the form feed, handed to the printer as one job; what
// kept the contact off it goes to contactProblem.
bool PrintOnce(shell::Program& program, const MailForm& form,
               std::optional<ContactProblem>& contactProblem) {
    auto job = program.console.OpenPrinter(console::kPrinterDevice);
    if (!job) return false;
    job->SetTitle(std::string(kPrintoutTitle));
    job->WriteLine();
    for (std::size_t n = 1; n <= form.FormLineCount(); ++n) job->WriteLine(PrintedLine(form, n));
    contactProblem = PrintSalesContact(program.console.Catalog(), *job, ZipText(form));
    job->Write("\x0C");
    job->WriteLine();
    // The notice is seen while the printer takes the job.
    program.console.Present();
    return job->Close();
}

}  // namespace

std::string PrintedLine(const MailForm& form, std::size_t n) {
    std::string s = form.FormLines[n - 1];
    for (const auto& field : form.FormFields) {
        if (static_cast<std::size_t>(field.FieldRow) != n + 1) continue;
        const std::size_t p = static_cast<std::size_t>(field.FieldCol) - 3;  // 0-based
        if (p > s.size()) continue;
        s.replace(p, field.FieldText.size(), field.FieldText);
    }
    return s;
}

void ShowPrintingNotice(shell::Program& program) {
    program.Screen().SetAttribute(shell::PaletteOf(program).printingNotice);
    shell::ShowHelp(program, kPrintingHelpPage);
}

void ShowPrinterErrorMenu(shell::Program& program) {
    program.Screen().SetAttribute(shell::PaletteOf(program).printingNotice);
    shell::RunMenu(program, kPrinterErrorMenu);
}

void PrintForm(shell::Program& program, const MailForm& form, shell::CutShortFiles& said) {
    // Said plainly rather than as a printer that is not ready: trying again would not help.
    if (program.console.PrinterLimitReached()) {
        const int limit = program.console.PrinterLimit();
        shell::ShowMessageLines(
            program, "Printing",
            {"This session has printed " + shell::Counted(limit, "form") +
                 ", as many as one session may print.",
             "The form was not printed. To print more, start the catalog again."});
        return;
    }
    const std::uint8_t slot = shell::SaveScreen(program);
    bool printed = false;
    std::optional<ContactProblem> contactProblem;
    do {
        ShowPrintingNotice(program);
        printed = PrintOnce(program, form, contactProblem);
        if (!printed) ShowPrinterErrorMenu(program);
    } while (!printed && program.MenuJump == kMenuJumpRetry);
    shell::RestoreScreen(program, slot);
    // The contact was looked up in the whole records of the index.
    if (!ZipText(form).empty()) {
        const auto& index = lookup::FactsOf(lookup::LookupKind::kZipCode);
        said.Say(program, index.fileName, index.recordSize);
    }
    // Printed all the same: the user learns why the contact is missing from the paper.
    if (printed && contactProblem) {
        shell::LogFileProblem(
            program, contactProblem->fileName,
            contactProblem->problem + (contactProblem->typed.empty() ? "" : " a ZIP code typed"));
        shell::ShowMessageLines(
            program, "File problem",
            {contactProblem->fileName + ": " + contactProblem->problem + contactProblem->typed,
             "The form was printed without its sales contact."});
    }
}

}  // namespace kestravon::mailform
