#pragma once
// The text cursor hidden and shown, by the cursor shape of the program's display adapter.

#include "shell/program.h"

namespace kestravon::shell {

void CursorOff(Program& program);
void CursorOn(Program& program);

}  // namespace kestravon::shell
