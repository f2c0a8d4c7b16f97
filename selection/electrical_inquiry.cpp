/*
 * Runs the inquiry by electrical values for one series after another. The mechanical inquiry
 * supplies a series code, the form is opened on that series' header, and the key loop edits limits
 * and starts searches until it is left. Then the mechanical inquiry is asked again, starting from
 * the last code, and an empty code ends it all. The InquiryState carries the header, the form and
 * the last key between these steps.
 */
#include "selection/electrical_inquiry.h"

#include <string_view>

#include "console/keys.h"
#include "selection/edit_limit.h"
#include "selection/inquiry_form.h"
#include "selection/mechanical_screen.h"
#include "selection/parametric_search.h"
#include "selection/series_files.h"
#include "shell/help.h"
#include "shell/message_box.h"

namespace kestravon::selection {

namespace {

// CursorRow serves as an index to the limits on these rows alone, so editing and resetting a cell
// are guarded by this test.
bool OnParameterRow(const InquiryForm& form) {
    return form.CursorRow >= 1 && form.CursorRow <= kFormRowCount;
}

// Steps at least once, wraps around at both ends and goes on over fixed rows. The inquiry line
// takes part in the round, so moving up from row 1 lands there.
void MoveCursor(InquiryForm& form, int step) {
    do {
        int row = form.CursorRow + step;
        if (row < 1) row = kInquiryLine;
        if (row > kInquiryLine) row = 1;
        form.CursorRow = static_cast<std::uint8_t>(row);
    } while (OnParameterRow(form) && IsFixedRow(form, form.CursorRow));
}

// The form's key loop, until Esc.
void RunInquiryForm(shell::Program& program, InquiryState& state) {
    InquiryForm& form = state.Form;
    do {
        RefreshInquiryForm(program, form);
        // Both flags belong to a single key, so they are cleared before it is read; otherwise one
        // search would be repeated at every key.
        state.leave = false;
        state.search = false;
        state.lastKey = program.console.ReadKey();
        // The typed character both opens the edit and becomes its first character. EditLimit
        // replaces lastKey with the key that ended it, and the tests below then treat that key as
        // if it had been pressed on the form.
        if (kLimitKeys.find(static_cast<char>(state.lastKey)) != std::string_view::npos &&
            OnParameterRow(form)) {
            EditLimit(program, state);
        }
        // Function and arrow keys come as 0 and then a scan code. This must follow the edit, which
        // may itself have ended on such a 0, so that an arrow both confirms the number and moves
        // the cursor.
        if (state.lastKey == 0) {
            state.lastKey = program.console.ReadKey();
            switch (state.lastKey) {
                case console::scan::kUp:
                    MoveCursor(form, -1);
                    break;
                case console::scan::kDown:
                    MoveCursor(form, +1);
                    break;
                case console::scan::kLeft:
                    form.CursorInMin = true;
                    break;
                case console::scan::kRight:
                    form.CursorInMin = false;
                    break;
                case console::scan::kF1:
                    shell::ShowHelpUntilKey(program, kFormHelpPage);
                    break;
                case console::scan::kF10:
                    state.search = true;
                    break;
                default:
                    break;
            }
        }
        if (OnParameterRow(form) && state.lastKey == console::code::kSpace) {
            ResetLimitCell(form);
        }
        // Enter starts a search from the inquiry line alone; on a parameter row it does no more
        // than end an edit. F10 searches from any row.
        if (state.lastKey == console::code::kEnter && form.CursorRow == kInquiryLine) {
            state.search = true;
        }
        if (console::EndsLikeEsc(state.lastKey)) state.leave = true;
        // The search works on the limits as they now stand, and afterwards the loop draws the form
        // anew for further changes.
        if (state.search) SearchSeries(program, state, form, state.Header);
    } while (!state.leave);
}

}  // namespace

void ElectricalInquiry(shell::Program& program, std::string code) {
    InquiryState state;
    // An empty code means no series was chosen, which also covers leaving the first mechanical
    // inquiry without one.
    while (!code.empty()) {
        state.SelectedSeries = code;
        auto header = FindSeriesHeader(program.console.Catalog(), code);
        if (!header) {
            shell::ShowFileProblem(program, kSeriesIndexName,
                                   "not found or " + std::string(kNoSeriesProblem));
            return;
        }
        state.Header = std::move(*header);
        // The form is opened anew for each series, so limits typed for the one before do not carry
        // over. It reads state.Header, which therefore has to be set first.
        state.Form = OpenInquiryForm(state.Header);
        DrawInquiryForm(program, state.Form);
        RunInquiryForm(program, state);
        code = MechanicalInquiry(program, code);
    }
}

void RunParametricSelection(shell::Program& program) {
    ElectricalInquiry(program, MechanicalInquiry(program, ""));
}

}  // namespace kestravon::selection
