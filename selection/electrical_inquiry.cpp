#include "selection/electrical_inquiry.h"

#include <string_view>

#include "console/keys.h"
#include "selection/edit_limit.h"
#include "selection/inquiry_form.h"
#include "selection/mechanical_screen.h"
#include "selection/parametric_search.h"
#include "selection/series_files.h"
#include "shell/help.h"
#include "shell/screen_services.h"

namespace kestravon::selection {

namespace {

bool onParameterRow(const InquiryForm& form) {
    return form.CursorRow >= 1 && form.CursorRow <= kFormRows;
}

void moveCursor(InquiryForm& form, int step) {
    do {
        int row = form.CursorRow + step;
        if (row < 1) row = kInquiryLine;
        if (row > kInquiryLine) row = 1;
        form.CursorRow = static_cast<std::uint8_t>(row);
    } while (onParameterRow(form) && isFixedRow(form, form.CursorRow));
}

// The form's key loop, until Esc.
void runInquiryForm(shell::Shell& shell, InquiryState& state) {
    InquiryForm& form = state.Form;
    do {
        RefreshInquiryForm(shell, form);
        state.leave = false;
        state.search = false;
        state.lastKey = shell.console.readKey();
        if (kLimitKeys.find(static_cast<char>(state.lastKey)) != std::string_view::npos &&
            onParameterRow(form)) {
            EditLimit(shell, state);
        }
        if (state.lastKey == 0) {
            state.lastKey = shell.console.readKey();
            switch (state.lastKey) {
                case console::scan::kUp:
                    moveCursor(form, -1);
                    break;
                case console::scan::kDown:
                    moveCursor(form, +1);
                    break;
                case console::scan::kLeft:
                    form.CursorInMin = true;
                    break;
                case console::scan::kRight:
                    form.CursorInMin = false;
                    break;
                case console::scan::kF1:
                    shell::showHelpUntilKey(shell, kFormHelpPage);
                    break;
                case console::scan::kF10:
                    state.search = true;
                    break;
                default:
                    break;
            }
        }
        if (onParameterRow(form) && state.lastKey == console::code::kSpace) {
            resetLimitCell(form);
        }
        if (state.lastKey == console::code::kEnter && form.CursorRow == kInquiryLine) {
            state.search = true;
        }
        if (state.lastKey == console::code::kEsc) state.leave = true;
        if (state.search) SearchSeries(shell, state, form, state.Header);
    } while (!state.leave);
}

}  // namespace

void ElectricalInquiry(shell::Shell& shell, std::string code) {
    InquiryState state;
    while (!code.empty()) {
        state.SelectedSeries = code;
        auto header = findSeriesHeader(shell.console.catalog(), code);
        if (!header) {
            shell::showFileProblem(shell, kSeriesIndexName,
                                   "not found or " + std::string(kNoSeriesProblem));
            return;
        }
        state.Header = std::move(*header);
        state.Form = openInquiryForm(state.Header);
        DrawInquiryForm(shell, state.Form);
        runInquiryForm(shell, state);
        code = MechanicalInquiry(shell, code);
    }
}

void runParametricSelection(shell::Shell& shell) {
    ElectricalInquiry(shell, MechanicalInquiry(shell, ""));
}

}  // namespace kestravon::selection
