/*
 * Positions the cursor and writes text; the attribute stays set for whatever is written next.
 */
#include "shell/screen_writing.h"

namespace kestravon::shell {

void WriteAt(Program& program, int column, int row, std::uint8_t attr, std::string_view text) {
    auto& screen = program.Screen();
    screen.GotoXy(column, row);
    screen.SetAttribute(attr);
    screen.Write(text);
}

}  // namespace kestravon::shell
