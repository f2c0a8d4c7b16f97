#include "app/run_catalog.h"

#include "app/catalog_actions.h"
#include "console/console.h"
#include "shell/program.h"
#include "shell/startup.h"

namespace kestravon::app {

void RunCatalog(console::Backend& backend, const ProgramSetup& setup) {
    console::Console console(backend, setup.catalog, setup.printer);
    CatalogActions actions;
    shell::Program program(console, actions);
    const std::vector<std::string_view> arguments(setup.arguments.begin(), setup.arguments.end());
    shell::RunProgram(program, arguments);
}

}  // namespace kestravon::app
