#pragma once
// The end of a screen that stands until a key: the key is taken, and with it whatever was
// typed ahead meanwhile, so that no key meant for it reaches the screen behind.

#include "shell/program.h"

namespace kestravon::shell {

// Waits for one key press, then discards every key still waiting.
inline void FlushKeys(Program& program) {
    program.console.ReadKey();
    program.console.DiscardPendingKeys();
}

}  // namespace kestravon::shell
