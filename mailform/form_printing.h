#pragma once
// Printing the filled-in form with the sales contact for its ZIP code.

#include <string>

#include "mailform/mail_form.h"
#include "shell/cut_short_files.h"

namespace kestravon::mailform {

// What the spooler lists the printout as.
inline constexpr std::string_view kPrintoutTitle = "KESTRAVON Catalog information form";

// A template line as printed: the entries of its fields written over the blanked
// underscores; the line keeps its length. n counts from 1.
std::string PrintedLine(const MailForm& form, std::size_t n);

// Prints the whole form as one job, offering to try again while the printer is not
// ready; saves and restores the screen itself. A ZIP index cut short is said once in the
// form's visit (said).
void PrintForm(shell::Program& program, const MailForm& form, shell::CutShortFiles& said);

void ShowPrintingNotice(shell::Program& program);
// Menu 8; a MenuJump of 2 afterwards means try again.
void ShowPrinterErrorMenu(shell::Program& program);

}  // namespace kestravon::mailform
