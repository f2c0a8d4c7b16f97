#include "shell/quit.h"

#include "shell/catalog_files.h"
#include "shell/help.h"
#include "shell/screen_layout.h"
#include "shell/screen_services.h"

namespace kestravon::shell {

void quitProgram(Shell& shell) {
    auto& screen = shell.screen();
    screen.gotoXY(1, kWorkingAreaTop);
    for (int i = 0; i < 18; ++i) {
        screen.deleteLine();
        shell.console.delay(40);
    }
    screen.setAttribute(PaletteOf(shell).farewellPage);
    ShowHelp(shell, kFarewellHelpPage);
    FlushKeys(shell);
    screen.setAttribute(PaletteOf(shell).cleared);
    screen.setWindow(1, 1, console::kColumns, console::kRows);
    screen.clearWindow();
    CursorOn(shell);
    shell.console.endProgram(0);
}

}  // namespace kestravon::shell
