/*
 * Builds the console from the setup, puts the shell with the catalog's menu actions over it and
 * runs it with views of the setup's arguments.
 */
#include "app/program.h"

#include "app/catalog_actions.h"
#include "console/console.h"
#include "shell/shell.h"
#include "shell/startup.h"

namespace kestravon::app {

void runCatalog(console::Backend& backend, const ProgramSetup& setup) {
    console::Console console(backend, setup.catalog, setup.printer);
    CatalogActions actions;
    shell::Shell shell(console, actions);
    const std::vector<std::string_view> arguments(setup.arguments.begin(), setup.arguments.end());
    shell::runProgram(shell, arguments);
}

}  // namespace kestravon::app
