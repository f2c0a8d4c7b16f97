/*
 * Loads the menus and runs them: each pass of RunMenu's loop draws the items, reads a key and
 * moves the selection or, on Enter, has CarryOut run the selected item's action. A submenu is a
 * nested RunMenu, so open menus live on the call stack, each with the slot that holds the screen
 * beneath it. CarryOut's result tells the loop whether to close, and a choice also leaves its
 * number in MenuJump. LoadMenus has to come first, as it fills the tables and empties the slots.
 */
#include "shell/menus.h"

#include <algorithm>
#include <string>

#include "console/keys.h"
#include "console/text_helpers.h"
#include "shell/action_codes.h"
#include "shell/catalog_files.h"
#include "shell/cursor_shape.h"
#include "shell/document_viewer.h"
#include "shell/help.h"
#include "shell/panels.h"
#include "shell/pictures.h"
#include "shell/quit.h"
#include "shell/screen_slots.h"
#include "shell/startup_files.h"

namespace kestravon::shell {

namespace {

// Runs one item's action. True when the action closes the menu.
bool CarryOut(Program& program, std::uint8_t code) {
    auto inSavedScreen = [&program](auto&& action) {
        const std::uint8_t slot = SaveScreen(program);
        action();
        RestoreScreen(program, slot);
    };
    const Action action = DecodeAction(code);
    switch (action.kind) {
        case ActionKind::kSubmenu:
            // Past the last free screen slot a submenu could not put back what lies
            // beneath it, so the menus go no deeper.
            if (!program.slots.AllFull()) RunMenu(program, action.target);
            break;
        case ActionKind::kDocument:
            inSavedScreen([&] { ShowDocument(program, DocumentName(program, action.target)); });
            break;
        case ActionKind::kLookup:
            inSavedScreen([&] {
                program.actions.RunLookup(program, static_cast<std::uint8_t>(action.target));
            });
            break;
        case ActionKind::kHelp:
            ShowHelpUntilKey(program, action.target);
            break;
        // The number outlives the closed menu for the caller of RunMenu, until another menu is
        // opened and sets MenuJump back to 0.
        case ActionKind::kChoice:
            program.MenuJump = static_cast<std::uint8_t>(action.target);
            return true;
        case ActionKind::kForm:
            program.actions.RunMailForm(program);
            break;
        case ActionKind::kLogo:
            inSavedScreen([&] {
                ShowPicture(program, kLogoPicture);
                CursorOff(program);
                ShowDocument(program, kNoticeDocumentName);
            });
            break;
        case ActionKind::kInquiry:
            inSavedScreen([&] { program.actions.RunParametricInquiry(program); });
            break;
        case ActionKind::kClose:
            return true;
        case ActionKind::kQuit:
            QuitProgram(program);
        case ActionKind::kNone:
            break;
    }
    return false;
}

}  // namespace

// Not to be called while a menu is open: emptying the slots would give up the screen that menu
// restores on closing.
void LoadMenus(Program& program) {
    StartupTables tables;
    ReadMenuFile(program, tables);
    ReadDocumentNames(program, tables);
    FillMenus(program, tables);
    FillDocumentNames(program, tables);
    program.slots.EmptyAll();
}

// Has guards the lookup, since indexing an unfilled entry would dereference an empty optional.
std::string DocumentName(const Program& program, int n) {
    return program.DocumentNames.Has(n) ? program.DocumentNames[n] : std::string();
}

void RunMenu(Program& program, int m) {
    if (!program.Menus.Has(m)) return;
    int sel = 1;
    // A menu that is not loaded has returned by now and leaves MenuJump at its old value.
    program.MenuJump = 0;
    const std::uint8_t ownSlot = SaveScreen(program);
    if (m > 1) DrawPanel(program, m, sel);
    for (;;) {
        const PanelRecord& panel = program.Menus[m];
        const int n = ItemCount(panel);
        DrawPanelItems(program, m, sel);
        program.Screen().SetAttribute(PaletteOf(program).cleared);
        std::uint8_t key = console::AsciiUpper(program.console.ReadKey());
        if (key != 0) {
            // The search starts after the selection and wraps, so repeated presses walk through
            // items sharing a first letter: with 5 items, sel 2 and matches at 1 and 4, it tries
            // 3, then stops at 4. Without a match it comes round to sel and changes nothing. Only
            // the key is upper-cased, so an item is found by its first letter only if that is a
            // capital.
            int i = sel;
            do {
                i = i + 1 > n ? 1 : i + 1;
            } while (i != sel && !(n > 0 && !panel.Items[i].empty() &&
                                   static_cast<std::uint8_t>(panel.Items[i][0]) == key));
            sel = i;
        } else {
            // A zero announces an extended key, whose scan code is the next read. It replaces key,
            // so the tests below the switch see the scan code.
            key = program.console.ReadKey();
            switch (key) {
                case console::scan::kDown:
                case console::scan::kRight:
                    // With 5 items Down goes from 5 to 1 and Up from 1 to 5. With none, sel stays
                    // 1, which keeps Actions[sel] within the array.
                    sel = sel >= n ? 1 : sel + 1;
                    break;
                case console::scan::kUp:
                case console::scan::kLeft:
                    sel = sel <= 1 ? std::max(n, 1) : sel - 1;
                    break;
                case console::scan::kEnd:
                case console::scan::kPgDn:
                    sel = std::max(n, 1);
                    break;
                case console::scan::kHome:
                case console::scan::kPgUp:
                    sel = 1;
                    break;
                case console::scan::kF1:
                    ShowHelpUntilKey(program, panel.HelpPageNo);
                    break;
                default:
                    break;
            }
        }
        const std::uint8_t code = program.Menus[m].Actions[sel];
        bool closes = console::EndsLikeEsc(key);
        if (key == console::code::kEnter && CarryOut(program, code)) closes = true;
        // Menu 1 ignores a close and goes round again; the way out of it is an action that ends
        // the program.
        if (closes && m > 1) {
            RestoreScreen(program, ownSlot);
            return;
        }
    }
}

}  // namespace kestravon::shell
