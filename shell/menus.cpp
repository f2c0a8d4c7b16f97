#include "shell/menus.h"

#include <algorithm>
#include <string>

#include "shell/document_viewer.h"
#include "shell/help.h"
#include "shell/panels.h"
#include "shell/pictures.h"
#include "shell/quit.h"
#include "shell/screen_services.h"
#include "shell/startup_files.h"

namespace kestravon::shell {

namespace {

void loadMenuFile(Shell& shell) {
    // Menus 24 and 25 belong to panels the program builds; records past 23 are not menus.
    loadStartupRecords<PanelRecord>(
        shell, "ts.mnu", kLoadedMenuLimit, "holds no menu", [&shell](int k, PanelRecord menu) {
            // A box off the screen would be drawn wrapped across the rows: refuse the file.
            if (auto problem = panelGeometryProblem(menu, k == 1)) {
                failStartup(shell, "ts.mnu",
                            "menu " + std::to_string(k) + " " + *problem + kCheckHint);
            }
            shell.Menus.set(k, std::move(menu));
        });
}

void loadDocumentNames(Shell& shell) {
    auto file = console::TextFile::open(shell.console.catalog(), "ts.scr");
    if (!file) failStartup(shell, "ts.scr", "not found or not readable");
    int k = 1;
    while (!file->atEnd()) {
        std::string name = file->readLine(kDocumentNameCapacity);
        if (k <= kDocumentCount) shell.DocumentNames.set(k, std::move(name));
        ++k;
    }
    if (file->failed()) failStartup(shell, "ts.scr", "could not be read");
}

// Runs one item's action. True when the action closes the menu.
bool carryOut(Shell& shell, std::uint8_t code) {
    auto inSavedScreen = [&shell](auto&& action) {
        const std::uint8_t slot = SaveScreen(shell);
        action();
        RestoreScreen(shell, slot);
    };
    if (code >= 1 && code <= 25) {
        // Past the last free screen slot a submenu could not put back what lies beneath
        // it, so the menus go no deeper.
        if (!shell.slots.allFull()) RunMenu(shell, code);
    } else if (code >= 26 && code <= 50) {
        inSavedScreen([&] { ShowDocument(shell, documentName(shell, code - 25)); });
    } else if (code >= 76 && code <= 100) {
        inSavedScreen(
            [&] { shell.actions.RunLookup(shell, static_cast<std::uint8_t>(code - 75)); });
    } else if (code >= 126 && code <= 150) {
        showHelpUntilKey(shell, code - 125, 0x2F);
    } else if (code >= 151 && code <= 199) {
        shell.MenuJump = static_cast<std::uint8_t>(code - 150);
        return true;
    } else if (code == 200) {
        shell.actions.RunMailForm(shell);
    } else if (code == 201) {
        inSavedScreen([&] {
            ShowPicture(shell, "VESKlogo");
            CursorOff(shell);
            ShowDocument(shell, "Notice.Doc");
        });
    } else if (code == 202) {
        inSavedScreen([&] { shell.actions.runParametricInquiry(shell); });
    } else if (code == 254) {
        return true;
    } else if (code == 255) {
        quitProgram(shell);
    }
    return false;
}

}  // namespace

void LoadMenus(Shell& shell) {
    loadMenuFile(shell);
    loadDocumentNames(shell);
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
        shell.screen().setAttribute(0x0F);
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
                    showHelpUntilKey(shell, panel.HelpPageNo, 0x2F);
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
