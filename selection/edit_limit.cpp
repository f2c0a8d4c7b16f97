/*
 * Edits one limit of the inquiry form in place, key by key, on a text of at most eight characters.
 * EditLimit gathers the text and, when the edit is confirmed, passes it to TakeValue, which
 * changes the form if the number is well formed and within the catalog's limits. The form's cursor
 * decides which row and which of the two cells are meant, so it must stand on a parameter row.
 */
#include "selection/edit_limit.h"

#include <algorithm>
#include <utility>

#include "console/keys.h"
#include "console/text_helpers.h"
#include "shell/screen_writing.h"

namespace kestravon::selection {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Both ends of the catalog's range are allowed. Text that fails any test is dropped without a
// message, and the cell keeps its value.
void TakeValue(InquiryForm& form, const std::string& text) {
    if (!IsLimitText(text)) return;
    const auto value = Real6::ParseDecimal(text);
    const int k = form.CursorRow;
    if (!value || *value < form.CatalogMin[k] || *value > form.CatalogMax[k]) return;
    (form.CursorInMin ? form.InquiryMin[k] : form.InquiryMax[k]) = *value;
}

}  // namespace

void ResetLimitCell(InquiryForm& form) {
    const int k = form.CursorRow;
    if (form.CursorInMin) {
        form.InquiryMin[k] = form.CatalogMin[k];
    } else {
        form.InquiryMax[k] = form.CatalogMax[k];
    }
}

// "47" and "4.7" pass; "4.", ".5" and the empty text do not.
bool IsLimitText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == 0) return false;
    if (i == text.size()) return true;
    if (text[i] != '.' || i + 1 == text.size()) return false;
    for (++i; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return false;
    }
    return true;
}

void EditLimit(shell::Program& program, InquiryState& state) {
    InquiryForm& form = state.Form;
    const int k = form.CursorRow;
    const int column = form.Left + (form.CursorInMin ? 50 : 60);
    const int row = form.Top + k + 1;
    const std::uint8_t fieldColour = shell::PaletteOf(program).limitField;
    shell::WriteAt(program, column, row, fieldColour, std::string(kLimitTextLength, '\xB1'));

    // A leading point becomes "0." because IsLimitText wants a digit before it.
    std::string text =
        state.lastKey == '.' ? "0." : std::string(1, static_cast<char>(state.lastKey));
    for (;;) {
        // The field's fill character marks the next place to type, as long as there is room for
        // one.
        shell::WriteAt(program, column, row, fieldColour,
                       text.size() < kLimitTextLength ? text + "\xB1" : text);
        const std::uint8_t key = console::AsciiUpper(program.console.ReadKey());
        state.lastKey = key;
        if (kLimitKeys.find(static_cast<char>(key)) != std::string_view::npos) {
            text.push_back(static_cast<char>(key));
        } else if (key == 'K') {
            text += "000";  // to the text: 4.7K is 4.7000
        } else if (key == 'M') {
            text += "000000";
        } else if (key == console::code::kBackspace) {
            if (!text.empty()) text.pop_back();
        } else if (key == console::code::kEsc) {
            break;
        } else if (key == console::code::kSpace) {
            ResetLimitCell(form);
            break;
        } else if (key == console::code::kEnter || key == 0) {
            // Key 0 is the first half of a function or arrow key. It confirms the edit like Enter,
            // and its second half is left unread for the form's loop.
            TakeValue(form, text);
            break;
        }
        // K and M add several characters at once, so the text is cut back before it is drawn
        // again.
        if (text.size() > kLimitTextLength) text.resize(kLimitTextLength);
    }
    // Runs after each way of ending the edit. With a maximum of 5, typing 10 as minimum leaves 5
    // to 10.
    if (form.InquiryMin[k] > form.InquiryMax[k]) std::swap(form.InquiryMin[k], form.InquiryMax[k]);
}

}  // namespace kestravon::selection
