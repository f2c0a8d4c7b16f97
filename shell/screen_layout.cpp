/*
 * Sets the working screens' text window and writes lines centred on the full screen width.
 */
#include "shell/screen_layout.h"

#include "shell/screen_writing.h"

namespace kestravon::shell {

void SetWorkingWindow(Program& program) {
    program.Screen().SetWindow(1, 1, console::kColumns, kWorkingAreaLastRow);
}

// Both halves round down: 11 characters start in column 40 - 5 = 35.
int CentredColumn(std::string_view text) {
    return console::kColumns / 2 - static_cast<int>(text.size()) / 2;
}

void WriteCentredLine(Program& program, int row, std::uint8_t attr, std::string_view text) {
    auto& screen = program.Screen();
    screen.SetAttribute(attr);
    screen.GotoXy(1, row);
    screen.ClearToEndOfLine();
    WriteAt(program, CentredColumn(text), row, attr, text);
}

}  // namespace kestravon::shell
