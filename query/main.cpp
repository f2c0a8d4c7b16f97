// kestravon-query: the catalog from the command line, for scripts and spreadsheets.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "query/command_line.h"
#include "query/commands.h"

int main(int argc, char** argv) {
    using namespace kestravon::query;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::optional<std::string_view> catalogVariable;
    if (const char* value = std::getenv(kestravon::app::kCatalogVariable)) catalogVariable = value;
    const CommandLine commandLine = parseCommandLine(arguments, catalogVariable);
    if (!commandLine.error.empty()) {
        std::cerr << "kestravon-query: " << commandLine.error << "\n"
                  << "Try kestravon-query --help\n";
        return kExitUsage;
    }
    if (!commandLine.request) {
        std::cout << commandLine.helpText;
        return kExitFound;
    }
    const Request& request = *commandLine.request;
    const CommandResult result =
        runCommand(kestravon::console::CatalogDir(request.catalogDir), request);
    if (result.status != kExitFound) {
        std::cerr << result.error << "\n";
        return result.status;
    }
    const Format format =
        request.format.value_or(::isatty(STDOUT_FILENO) ? Format::kTable : Format::kCsv);
    writeResults(std::cout, std::cerr, result.table, format);
    std::cout.flush();
    return std::cout ? kExitFound : kExitNothing;
}
