#include "mailform/mail_form.h"

#include "mailform/form_editor.h"
#include "mailform/form_printing.h"
#include "shell/catalog_files.h"
#include "shell/menus.h"
#include "shell/panels.h"
#include "shell/screen_services.h"

namespace kestravon::mailform {

namespace {

constexpr std::string_view kFormTitle = "Mail/Fax Information Form";
constexpr std::string_view kFormInfoLine =
    "Type entries, ENTER, ARROW keys, END, HOME, ESC for Menu, F1 for Helper";

shell::PanelRecord formPanel(const shell::Shell& shell, const std::vector<std::string>& lines) {
    const shell::PanelColours& colours = shell::PaletteOf(shell).mailForm;
    shell::PanelRecord panel;
    panel.Title = kFormTitle;
    panel.Left = 2;
    panel.Top = 1;
    panel.FrameColor = colours.frame;
    panel.ItemColor = colours.item;
    panel.HighlightColor = colours.highlight;
    const auto shown = screenLines(lines);
    panel.ItemCount = static_cast<std::uint8_t>(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) panel.Items[i] = shown[i];
    panel.InfoCount = 1;
    panel.InfoLines[0] = kFormInfoLine;
    return panel;
}

void showTemplateProblem(shell::Shell& shell, std::string_view name,
                         const TemplateProblem& problem) {
    std::string where(name);
    if (problem.line > 0) where += ", line " + std::to_string(problem.line);
    shell::showMessageLines(
        shell, "File problem",
        {where + ":", problem.text, "kestravon-data check lists every problem."});
}

}  // namespace

bool LoadForm(shell::Shell& shell, MailForm& form, std::string_view name) {
    auto loaded = loadFormTemplate(shell.console.catalog(), name);
    if (loaded.problem) {
        showTemplateProblem(shell, name, *loaded.problem);
        return false;
    }
    form.FormLines = std::move(loaded.lines);
    shell.Menus.set(kFormPanelSlot, formPanel(shell, form.FormLines));
    shell::DrawPanel(shell, kFormPanelSlot, 0);
    shell.Menus.clear(kFormPanelSlot);
    form.FormFields = ScanFormFields(form.FormLines);
    for (const auto& field : form.FormFields) drawEmptyField(shell, field);
    return true;
}

void RunMailForm(shell::Shell& shell) {
    // Without its menus the form could be neither printed nor left.
    for (int menu : {kFormMenu, kPrinterErrorMenu}) {
        if (!shell.Menus.has(menu)) {
            shell::showFileProblem(shell, shell::kMenuFileName,
                                   "menu " + std::to_string(menu) + " of the form is missing");
            return;
        }
    }
    const std::uint8_t slot = shell::SaveScreen(shell);
    MailForm form;
    if (LoadForm(shell, form)) {
        do {
            EditFormFields(shell, form, 1);
            do {
                shell::RunMenu(shell, kFormMenu);
                if (shell.MenuJump == kMenuJumpPrint) PrintForm(shell, form);
            } while (shell.MenuJump == kMenuJumpPrint);
        } while (shell.MenuJump != kMenuJumpLeave);
    }
    shell::RestoreScreen(shell, slot);
}

}  // namespace kestravon::mailform
