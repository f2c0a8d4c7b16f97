#pragma once
// Puts one running program together (the console, the shell::Program over it and the
// subsystems behind the menu actions), then runs it until it ends.

#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/files.h"
#include "console/printer.h"
#include "console/system_log.h"

namespace kestravon::app {

struct ProgramSetup {
    console::CatalogDir catalog;
    std::vector<std::string> arguments;  // what the monochrome rule examines
    console::PrinterSettings printer;
    // Where the visitor comes from, for the system log: "192.0.2.7 port 51234"; empty when
    // not known.
    std::string client;
};

// The client of an SSH session as SSH_CONNECTION gives it ("ADDRESS PORT ADDRESS PORT"):
// "ADDRESS port PORT"; empty for anything else.
std::string SshClient(std::string_view connection);

// "session start: catalog REAL (as GIVEN), from CLIENT": the first line a session writes
// to the system log.
std::string SessionStartLine(const std::filesystem::path& real, const std::filesystem::path& given,
                             std::string_view client);

// Runs the catalog on a back-end, its session's start and end in the log; returns only
// through the back-end's EndProgram.
[[noreturn]] void RunCatalog(console::Backend& backend, const ProgramSetup& setup,
                             console::SystemLog& log = console::NoSystemLog());

}  // namespace kestravon::app
