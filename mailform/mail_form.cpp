/*
 * Runs the information form from its template to its leaving. LoadForm reads the template into a
 * MailForm and draws the panel and the empty fields; RunMailForm then alternates between editing
 * and the form menu, whose choice comes back in program.MenuJump. The order inside LoadForm
 * matters: the panel is built while the underscores still stand in FormLines, because the field
 * scan after it replaces them by spaces.
 */
#include "mailform/mail_form.h"

#include "mailform/form_editor.h"
#include "mailform/form_printing.h"
#include "shell/catalog_files.h"
#include "shell/menus.h"
#include "shell/message_box.h"
#include "shell/message_text.h"
#include "shell/panels.h"
#include "shell/screen_slots.h"

namespace kestravon::mailform {

namespace {

constexpr std::string_view kFormTitle = "Mail/Fax Information Form";
constexpr std::string_view kFormInfoLine =
    "Type entries, ENTER, ARROW keys, END, HOME, ESC for Menu, F1 for Helper";

shell::PanelRecord FormPanel(const shell::Program& program, const std::vector<std::string>& lines) {
    const shell::PanelColours& colours = shell::PaletteOf(program).mailForm;
    shell::PanelRecord panel;
    panel.Title = kFormTitle;
    panel.Left = 2;
    panel.Top = 1;
    panel.FrameColor = colours.frame;
    panel.ItemColor = colours.item;
    panel.HighlightColor = colours.highlight;
    const auto shown = ScreenLines(lines);
    panel.ItemCount = static_cast<std::uint8_t>(shown.size());
    // Items counts from 1, shown from 0.
    for (int i = 1; i <= panel.ItemCount; ++i) panel.Items[i] = shown[i - 1];
    panel.InfoCount = 1;
    panel.InfoLines[1] = kFormInfoLine;
    return panel;
}

void ShowTemplateProblem(shell::Program& program, std::string_view name,
                         const TemplateProblem& problem) {
    const std::string line =
        problem.line > 0 ? shell::LinePlace(static_cast<int>(problem.line)) : "";
    std::string where(name);
    if (!line.empty()) where += ", " + line;
    shell::LogFileProblem(program, name, (line.empty() ? "" : line + ": ") + problem.text);
    shell::ShowMessageLines(
        program, "File problem",
        {where + ":", problem.text, "kestravon-data check lists every problem."});
}

}  // namespace

bool LoadForm(shell::Program& program, MailForm& form, std::string_view name) {
    auto loaded = LoadFormTemplate(program.console.Catalog(), name);
    if (loaded.problem) {
        ShowTemplateProblem(program, name, *loaded.problem);
        return false;
    }
    form.FormLines = std::move(loaded.lines);
    // The slot is only lent to the panel: DrawPanel draws from it, and it is cleared again at
    // once.
    program.Menus.Set(kFormPanelSlot, FormPanel(program, form.FormLines));
    shell::DrawPanel(program, kFormPanelSlot, 0);
    program.Menus.Clear(kFormPanelSlot);
    form.FormFields = ScanFormFields(form.FormLines);
    for (const auto& field : form.FormFields) DrawEmptyField(program, field);
    return true;
}

void RunMailForm(shell::Program& program) {
    // Without its menus the form could be neither printed nor left.
    for (int menu : {kFormMenu, kPrinterErrorMenu}) {
        if (!program.Menus.Has(menu)) {
            shell::ShowFileProblem(program, shell::kMenuFileName,
                                   "menu " + std::to_string(menu) + " of the form is missing");
            return;
        }
    }
    // Saved before LoadForm, so that the one restore below serves a refused template as well as a
    // normal leaving.
    const std::uint8_t slot = shell::SaveScreen(program);
    MailForm form;
    shell::CutShortFiles said;  // in this visit of the form
    if (LoadForm(program, form)) {
        do {
            EditFormFields(program, form, 1);
            // Printing comes back to the menu without a new round of editing. A jump that is
            // neither print nor leave ends the inner loop only, and the fields are edited again.
            do {
                shell::RunMenu(program, kFormMenu);
                if (program.MenuJump == kMenuJumpPrint) PrintForm(program, form, said);
            } while (program.MenuJump == kMenuJumpPrint);
        } while (program.MenuJump != kMenuJumpLeave);
    }
    shell::RestoreScreen(program, slot);
}

}  // namespace kestravon::mailform
