// kestravon: the catalog in the terminal.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "app/program.h"
#include "console/terminal_session.h"

int main(int argc, char** argv) {
    using namespace kestravon;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const app::Options options = app::parseOptions(arguments);
    if (options.error) {
        std::fprintf(stderr, "kestravon: %s\n%s", options.error->c_str(), app::usageText().c_str());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(app::usageText().c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("kestravon %s\n", std::string(app::kVersion).c_str());
        return 0;
    }
    if (const auto problem = app::catalogDirectoryProblem(options.catalogDir)) {
        std::fprintf(stderr, "kestravon: %s\n", problem->c_str());
        return 1;
    }
    const app::ProgramSetup setup{console::CatalogDir(options.catalogDir), options.programArguments,
                                  options.printer};
    return console::runOnTerminal(
        [&](console::TerminalBackend& backend) { app::runCatalog(backend, setup); });
}
