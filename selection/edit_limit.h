#pragma once
// Typing a new minimum or maximum into the cell under the form's cursor.

#include <string_view>

#include "selection/inquiry_state.h"
#include "shell/program.h"

namespace kestravon::selection {

inline constexpr std::string_view kLimitKeys = "0987654321.";
inline constexpr std::size_t kLimitTextLength = 8;

// Digits, then optionally a point and at least one digit, nothing else.
bool IsLimitText(std::string_view text);

// Puts the row's series limit back into the cell under the cursor.
void ResetLimitCell(InquiryForm& form);

// Edits the cell under the cursor, starting with the key in state.lastKey, and leaves the
// key that ended the edit there. A number within the row's series limits replaces the
// cell; anything else leaves it as it was. A minimum above the maximum is exchanged.
void EditLimit(shell::Program& program, InquiryState& state);

}  // namespace kestravon::selection
