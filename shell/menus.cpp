#include "shell/menus.h"

#include <algorithm>
#include <string>

#include "shell/action_codes.h"
#include "shell/catalog_files.h"
#include "shell/document_viewer.h"
#include "shell/help.h"
#include "shell/panels.h"
#include "shell/pictures.h"
#include "shell/quit.h"
#include "shell/screen_services.h"
#include "shell/startup_files.h"

namespace kestravon::shell {

namespace {

// Runs one item's action. True when the action closes the menu.
bool carryOut(Shell& shell, std::uint8_t code) {
    auto inSavedScreen = [&shell](auto&& action) {
        const std::uint8_t slot = SaveScreen(shell);
        action();
        RestoreScreen(shell, slot);
    };
    const Action action = decodeAction(code);
    switch (action.kind) {
        case ActionKind::kSubmenu:
            // Past the last free screen slot a submenu could not put back what lies
            // beneath it, so the menus go no deeper.
            if (!shell.slots.allFull()) RunMenu(shell, action.target);
            break;
        case ActionKind::kDocument:
            inSavedScreen([&] { ShowDocument(shell, documentName(shell, action.target)); });
            break;
        case ActionKind::kLookup:
            inSavedScreen(
                [&] { shell.actions.RunLookup(shell, static_cast<std::uint8_t>(action.target)); });
            break;
        case ActionKind::kHelp:
            showHelpUntilKey(shell, action.target);
            break;
        case ActionKind::kChoice:
            shell.MenuJump = static_cast<std::uint8_t>(action.target);
            return true;
        case ActionKind::kForm:
            shell.actions.RunMailForm(shell);
            break;
        case ActionKind::kLogo:
            inSavedScreen([&] {
                ShowPicture(shell, kLogoPicture);
                CursorOff(shell);
                ShowDocument(shell, kNoticeDocumentName);
            });
            break;
        case ActionKind::kInquiry:
            inSavedScreen([&] { shell.actions.runParametricInquiry(shell); });
            break;
        case ActionKind::kClose:
            return true;
        case ActionKind::kQuit:
            quitProgram(shell);
        case ActionKind::kNone:
            break;
    }
    return false;
}

}  // namespace

void LoadMenus(Shell& shell) {
    StartupTables tables;
    readMenuFile(shell, tables);
    readDocumentNames(shell, tables);
    fillMenus(shell, tables);
    fillDocumentNames(shell, tables);
    shell.slots.emptyAll();
}

std::string documentName(const Shell& shell, int n) {
    return shell.DocumentNames.has(n) ? shell.DocumentNames[n] : std::string();
}

void RunMenu(Shell& shell, int m) {
    if (!shell.Menus.has(m)) return;
    int sel = 1;
    shell.MenuJump = 0;
    const std::uint8_t ownSlot = SaveScreen(shell);
    if (m > 1) DrawPanel(shell, m, sel);
    for (;;) {
        const PanelRecord& panel = shell.Menus[m];
        const int n = itemCount(panel);
        DrawPanelItems(shell, m, sel);
        shell.screen().setAttribute(PaletteOf(shell).cleared);
        std::uint8_t key = shell.console.readKey();
        if (key >= 'a' && key <= 'z') key = static_cast<std::uint8_t>(key - 'a' + 'A');
        if (key != 0) {
            int i = sel;
            do {
                i = i + 1 > n ? 1 : i + 1;
            } while (i != sel && !(n > 0 && !panel.item(i).empty() &&
                                   static_cast<std::uint8_t>(panel.item(i)[0]) == key));
            sel = i;
        } else {
            key = shell.console.readKey();
            switch (key) {
                case console::scan::kDown:
                case console::scan::kRight:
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
                    showHelpUntilKey(shell, panel.HelpPageNo);
                    break;
                default:
                    break;
            }
        }
        const std::uint8_t code = shell.Menus[m].action(sel);
        bool closes = key == console::code::kEsc;
        if (key == console::code::kEnter && carryOut(shell, code)) closes = true;
        if (closes && m > 1) {
            RestoreScreen(shell, ownSlot);
            return;
        }
    }
}

}  // namespace kestravon::shell
