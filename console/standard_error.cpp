/*
 * Joins text and line end in one buffer, bypassing stdio, for a single write.
 */
#include "console/standard_error.h"

#include <unistd.h>

#include <string>

namespace kestravon::console {

void WriteLineToStandardError(std::string_view text) {
    const std::string line = std::string(text) + "\n";
    // Naming the result avoids a warning where write() is declared must-use.
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace kestravon::console
