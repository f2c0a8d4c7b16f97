#pragma once
// Puts one running program together (the console, the shell::Program over it and the
// subsystems behind the menu actions), then runs it until it ends.

#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/files.h"
#include "console/printer.h"

namespace kestravon::app {

struct ProgramSetup {
    console::CatalogDir catalog;
    std::vector<std::string> arguments;  // what the monochrome rule examines
    console::PrinterSettings printer;
};

// Runs the catalog on a back-end; returns only through the back-end's EndProgram.
[[noreturn]] void RunCatalog(console::Backend& backend, const ProgramSetup& setup);

}  // namespace kestravon::app
