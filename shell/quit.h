#pragma once

#include "shell/program.h"

namespace kestravon::shell {

// The farewell page, which waits for a key before the program ends.
inline constexpr int kFarewellHelpPage = 12;

// The quit path: the working area scrolls out, the farewell page waits for a key, and the
// program ends with exit code 0. Never returns.
[[noreturn]] void QuitProgram(Program& program);

}  // namespace kestravon::shell
