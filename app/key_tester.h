#pragma once
// kestravon --keys: what each key press sends and what the catalog takes it for, on the
// terminal set up exactly as the catalog sets it up. For a user whose terminal sends
// something odd, and for the terminal runs, which read the record it can write.

#include <cstdio>

#include "console/terminal_backend.h"

namespace kestravon::app {

// How the key tester is left: Esc twice in a row, or Ctrl+C.
inline constexpr const char* kKeyTesterLeaving = "Esc twice or Ctrl+C: leave";

// Shows each input until the user leaves; each one also goes as a line to record when
// it is given (tab-separated: bytes in hex, bytes shown, DOS codes, name, milliseconds
// from the first byte to the key). Ends through the back-end.
[[noreturn]] void RunKeyTester(console::TerminalBackend& backend, std::FILE* record);

}  // namespace kestravon::app
