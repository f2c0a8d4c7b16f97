/*
 * Keeps the text of an escaped exception in a string declared outside the try block, so it
 * outlives the back-end, which unwinding destroys before the handler runs.
 */
#include "console/terminal_session.h"

#include <unistd.h>

#include <exception>
#include <string>

namespace kestravon::console {

int RunOnTerminal(const std::function<void(TerminalBackend&)>& program, TerminalOptions options) {
    std::string failure;
    try {
        TerminalBackend backend(options);
        program(backend);
        return 0;
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "an unexpected error ended the program";
    }
    const std::string line = "kestravon: " + failure + "\n";
    // A failed or short write changes nothing: 1 is returned regardless.
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
    return 1;
}

}  // namespace kestravon::console
