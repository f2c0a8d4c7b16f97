#include "shell/quit.h"

#include "shell/catalog_files.h"
#include "shell/help.h"
#include "shell/screen_layout.h"
#include "shell/screen_services.h"

namespace kestravon::shell {

void QuitProgram(Program& program) {
    auto& screen = program.screen();
    screen.gotoXY(1, kWorkingAreaTop);
    for (int i = 0; i < 18; ++i) {
        screen.deleteLine();
        program.console.delay(40);
    }
    screen.setAttribute(PaletteOf(program).farewellPage);
    ShowHelp(program, kFarewellHelpPage);
    FlushKeys(program);
    screen.setAttribute(PaletteOf(program).cleared);
    screen.setWindow(1, 1, console::kColumns, console::kRows);
    screen.clearWindow();
    CursorOn(program);
    program.console.endProgram(0);
}

}  // namespace kestravon::shell
