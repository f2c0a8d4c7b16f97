/*
 * Turns an exception from the back-end's constructor or the program into one stderr line and exit
 * code 1, copying its text first because the exception object dies with its handler.
 */
#include "console/terminal_session.h"

#include <exception>
#include <string>

#include "console/standard_error.h"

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
    WriteLineToStandardError("kestravon: " + failure);
    return 1;
}

}  // namespace kestravon::console
