/*
 * Ends the program on screen: the working area scrolls away, the farewell page waits for a key,
 * and the screen is cleared before exit.
 */
#include "shell/quit.h"

#include "shell/cursor_shape.h"
#include "shell/flush_keys.h"
#include "shell/help.h"
#include "shell/screen_layout.h"

namespace kestravon::shell {

void QuitProgram(Program& program) {
    auto& screen = program.Screen();
    screen.GotoXy(1, kWorkingAreaTop);
    // Each deletion at the working area's top row pulls the rows below up by one.
    for (int i = 0; i < 18; ++i) {
        screen.DeleteLine();
        program.console.Delay(40);
    }
    screen.SetAttribute(PaletteOf(program).farewellPage);
    ShowHelp(program, kFarewellHelpPage);
    FlushKeys(program);
    screen.SetAttribute(PaletteOf(program).cleared);
    // The window is widened first so that the clear reaches the last row too.
    screen.SetWindow(1, 1, console::kColumns, console::kRows);
    screen.ClearWindow();
    CursorOn(program);
    program.console.EndProgram(0);
}

}  // namespace kestravon::shell
