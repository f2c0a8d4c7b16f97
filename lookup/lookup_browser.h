#pragma once
// The look-up browser: the key texts of an index file in columns, a page at a time, with
// a highlight, a jump by a typed character and the result panel of a record on Enter.

#include <cstdint>

#include "shell/shell.h"

namespace kestravon::lookup {

// Runs the browser for a kind code (1 part number, 2 cross reference, 3 ZIP code) until
// Esc. Other codes do nothing. An index file that is missing or holds no record is named
// in a message and the browser does not open.
void RunLookup(shell::Shell& shell, std::uint8_t kind);

}  // namespace kestravon::lookup
