#include "shell/cursor_shape.h"

namespace kestravon::shell {

void CursorOff(Program& program) {
    // The monochrome adapter has no hide bit: a start line below its 14-line cell hides it.
    if (program.display.MonoDisplay) {
        program.console.SetCursorShape(14, 14);
    } else {
        program.console.SetCursorShape(0x26, 7);
    }
}

void CursorOn(Program& program) {
    if (program.display.MonoDisplay) {
        program.console.SetCursorShape(11, 13);
    } else {
        program.console.SetCursorShape(6, 7);
    }
}

}  // namespace kestravon::shell
