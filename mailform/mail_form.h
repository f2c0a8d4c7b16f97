#pragma once
// The information form: the template read into lines and fields, the entries typed into
// them, and RunMailForm, which the menus start for action 200.

#include <string>
#include <string_view>
#include <vector>

#include "mailform/form_template.h"
#include "shell/program.h"

namespace kestravon::mailform {

// What one RunMailForm shares between editing and printing.
struct MailForm {
    std::vector<std::string> FormLines;  // every template line; field underscores blanked
    std::vector<FormField> FormFields;

    std::size_t FormLineCount() const { return FormLines.size(); }
    std::size_t FormFieldCount() const { return FormFields.size(); }
    // Field f, counted from 1.
    FormField& Field(std::size_t f) { return FormFields[f - 1]; }
    const FormField& Field(std::size_t f) const { return FormFields[f - 1]; }
};

// The menus and help pages of the form.
inline constexpr int kFormMenu = 7;                               // print, edit again, leave
inline constexpr int kPrinterErrorMenu = 8;                       // choice 2 tries again
inline constexpr int kFormPanelSlot = shell::kSecondScratchMenu;  // the form panel is drawn from it
inline constexpr int kFormHelpPage = 10;
inline constexpr int kPrintingHelpPage = 15;
inline constexpr int kFieldFullHelpPage = 22;

inline constexpr std::uint8_t kMenuJumpPrint = 1;
inline constexpr std::uint8_t kMenuJumpLeave = 3;
inline constexpr std::uint8_t kMenuJumpRetry = 2;

// Runs the form from its loading to its leaving; the screen beneath is put back.
void RunMailForm(shell::Program& program);

// Reads the template, draws the panel and the empty fields. A template that is missing,
// unreadable or beyond what the form can show is refused with a message: false, and the
// screen is as it was.
bool LoadForm(shell::Program& program, MailForm& form, std::string_view name = kFormTemplateName);

}  // namespace kestravon::mailform
