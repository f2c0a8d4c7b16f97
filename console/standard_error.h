#pragma once
// The program's last words on standard error, written unbuffered as one write, so that
// they stand whole after the terminal is restored even when the program exits at once.

#include <string_view>

namespace kestravon::console {

// The text and a line end; a failure to write is not ours to report anywhere.
void WriteLineToStandardError(std::string_view text);

}  // namespace kestravon::console
