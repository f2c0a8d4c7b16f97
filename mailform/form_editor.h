#pragma once
// Typing into the fields of the information form.

#include <cstddef>

#include "mailform/mail_form.h"

namespace kestravon::mailform {

inline constexpr char kFieldCursorBlock = '\xDC';  // "▄"

// The characters an entry takes, by their upper-case form.
inline constexpr std::string_view kFieldCharacters =
    "1234567890QAZWSXEDCRFVTGBYHNUJMIKOLP.,\\/=-!@#$%^&*() ";

// A field's underscores, as the form opens.
void DrawEmptyField(shell::Program& program, const FormField& field);

// Edits from field start until Esc or a move past the last field.
void EditFormFields(shell::Program& program, MailForm& form, std::size_t start);
// Draws field f as not current, its entry with trailing spaces removed.
void RedrawField(shell::Program& program, MailForm& form, std::size_t f);
// The field-full notice, until a key is pending; the key is left for the editor.
void ShowFieldFull(shell::Program& program);

}  // namespace kestravon::mailform
