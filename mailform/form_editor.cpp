/*
 * Runs the typing in the form's fields, one current field at a time. EditFormFields reads keys and
 * changes the entry or moves the field number f, which counts from 1; a value one past the last
 * field ends the editing. The current field is drawn with a block after its entry. Before f moves,
 * RedrawField has to draw the old field as not current, which also trims the entry stored in the
 * form.
 */
#include "mailform/form_editor.h"

#include <algorithm>

#include "console/keys.h"
#include "console/text_helpers.h"
#include "shell/help.h"
#include "shell/screen_slots.h"
#include "shell/screen_writing.h"

namespace kestravon::mailform {

namespace {

// Only the test uses the upper-case form: "a" passes because "A" is in the list, but the entry
// keeps the "a" as typed.
bool Typeable(std::uint8_t ch) {
    return ch != 0 && kFieldCharacters.find(static_cast<char>(console::AsciiUpper(ch))) !=
                          std::string_view::npos;
}

// Screen column of a field's first cell.
int FirstColumn(const FormField& field) { return field.FieldCol + 1; }

// Draws the current field. When a key has just been handled, a full field brings up the
// field-full notice.
void DrawCurrentField(shell::Program& program, const FormField& field, bool afterKey) {
    const shell::FieldColours& colours = shell::PaletteOf(program).formField;
    const int column = FirstColumn(field);
    // The entry is written first and the block directly behind it, so the block needs one free
    // cell. With a width of 10 and 4 characters typed it stands on the fifth cell.
    shell::WriteAt(program, column, field.FieldRow, colours.current, field.FieldText);
    const std::size_t length = field.FieldText.size();
    if (length < field.FieldWidth) {
        shell::WriteAt(program, column + static_cast<int>(length), field.FieldRow, colours.current,
                       std::string(1, kFieldCursorBlock));
    } else if (afterKey) {
        ShowFieldFull(program);
    }
    // Repairs the cell the block stood on before a character was removed.
    if (length + 2 <= field.FieldWidth) {
        shell::WriteAt(program, column + static_cast<int>(length) + 1, field.FieldRow,
                       colours.underscore, std::string(1, kFieldMark));
    }
}

}  // namespace

void DrawEmptyField(shell::Program& program, const FormField& field) {
    shell::WriteAt(program, FirstColumn(field), field.FieldRow,
                   shell::PaletteOf(program).formField.underscore,
                   std::string(field.FieldWidth, kFieldMark));
}

// The underscores go over the whole width first, which wipes out the block and any longer text;
// the entry is then written on top. The trimming changes the form's own FieldText, so an entry of
// spaces alone becomes empty.
void RedrawField(shell::Program& program, MailForm& form, std::size_t f) {
    FormField& field = form.Field(f);
    DrawEmptyField(program, field);
    field.FieldText.resize(console::WithoutTrailingSpaces(field.FieldText).size());
    shell::WriteAt(program, FirstColumn(field), field.FieldRow,
                   shell::PaletteOf(program).formField.entry, field.FieldText);
}

void ShowFieldFull(shell::Program& program) {
    program.Screen().SetAttribute(shell::PaletteOf(program).fieldFullNotice);
    // The screen is saved before the notice is drawn and restored only after the wait, so the form
    // reappears once a key is there.
    const std::uint8_t slot = shell::SaveScreen(program);
    shell::ShowHelp(program, kFieldFullHelpPage);
    program.console.WaitForKey();
    shell::RestoreScreen(program, slot);
}

void EditFormFields(shell::Program& program, MailForm& form, std::size_t start) {
    const std::size_t count = form.FormFieldCount();
    // A template without fields has nothing to edit: straight on to the form's menu.
    if (count == 0) return;
    // std::clamp needs a lower bound no greater than the upper one, which the return for a count
    // of 0 ensures.
    std::size_t f = std::clamp<std::size_t>(start, 1, count);
    DrawCurrentField(program, form.Field(f), false);
    // From the last field this takes f to count + 1, which ends the loop below.
    auto leave = [&] {
        RedrawField(program, form, f);
        ++f;
    };
    // On the first field f stays at 1, but the entry still loses its trailing spaces.
    auto back = [&] {
        RedrawField(program, form, f);
        if (f > 1) --f;
    };
    // In an empty field this moves to the previous one without removing a character there.
    auto backspace = [&] {
        std::string& text = form.Field(f).FieldText;
        if (!text.empty()) {
            text.pop_back();
        } else {
            back();
        }
    };
    // Appends to the entry; a field that fills up is left for the next.
    auto append = [&](char ch) {
        FormField& field = form.Field(f);
        // False tells the Right key to move on instead. For a typed character the result is
        // ignored; the key has no effect, and drawing the full field afterwards brings up the
        // notice.
        if (field.FieldText.size() >= field.FieldWidth) return false;
        field.FieldText += ch;
        if (field.FieldText.size() >= field.FieldWidth) leave();
        return true;
    };
    // The last code read, the scan code of an extended key included (EndsLikeEsc).
    std::uint8_t key = 0;
    do {
        key = program.console.ReadKey();
        if (key != 0) {
            if (key == console::code::kEnter) {
                leave();
            } else if (key == console::code::kBackspace) {
                backspace();
            } else if (Typeable(key)) {
                append(static_cast<char>(key));
            }
        } else {
            // A code of 0 announces an extended key, whose scan code follows as a second read. It
            // goes into the same variable, so the loop's end test sees it as well.
            key = program.console.ReadKey();
            switch (key) {
                case console::scan::kF1:
                    shell::ShowHelpUntilKey(program, kFormHelpPage);
                    break;
                case console::scan::kHome:
                    // RedrawField works on the current f, so it has to run before f changes.
                    RedrawField(program, form, f);
                    f = 1;
                    break;
                case console::scan::kUp:
                    back();
                    break;
                case console::scan::kLeft:
                    backspace();
                    break;
                case console::scan::kRight:
                    // Steps right by typing a space; such spaces at the end of an entry are
                    // trimmed again when the field is left.
                    if (!append(' ')) leave();
                    break;
                case console::scan::kEnd:
                    RedrawField(program, form, f);
                    f = count;
                    break;
                case console::scan::kDown:
                    leave();
                    break;
                default:
                    break;
            }
        }
        // After the last field has been left, f is count + 1 and there is no field to draw.
        if (f <= count) DrawCurrentField(program, form.Field(f), true);
    } while (!console::EndsLikeEsc(key) && f <= count);
    // Leaving by Esc skips the leave step, so the current field is trimmed and drawn as not
    // current here. Past the last field that has already been done.
    if (console::EndsLikeEsc(key) && f <= count) RedrawField(program, form, f);
}

}  // namespace kestravon::mailform
