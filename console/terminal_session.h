#pragma once
// A program's run on the terminal back-end, with every error that escapes it caught: the
// back-end is destroyed first, which puts the terminal back, and only then is the error
// printed, so it stands on the user's own screen rather than on the alternate screen that
// the restore takes away.
//
//   return console::RunOnTerminal([&](console::TerminalBackend& backend) { ... });

#include <functional>

#include "console/terminal_backend.h"

namespace kestravon::console {

// Runs program on a new back-end. Returns 0 when it returns; 1 after printing
// "kestravon: <what went wrong>" on stderr when it throws, set-up errors included.
// (The orderly ends go through the back-end's EndProgram and do not come back here.)
int RunOnTerminal(const std::function<void(TerminalBackend&)>& program,
                  TerminalOptions options = {});

}  // namespace kestravon::console
