// kestravon-query: the catalog from the command line, for scripts and spreadsheets.

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "query/command_line.h"
#include "query/commands.h"
#include "query/completion.h"
#include "query/result_writer.h"
#include "shell/catalog_location.h"

// Records go to standard output and messages to standard error, so a script can pipe the one
// without the other. The steps run from cheap to costly: arguments, help, completion, and only
// then the catalog.
int main(int argc, char** argv) {
    using namespace kestravon;
    using namespace kestravon::query;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::optional<std::string_view> catalogVariable;
    // An unset variable stays nullopt, which keeps it distinct from one set to an empty text;
    // constructing a string_view from a null pointer would be undefined.
    if (const char* value = std::getenv(shell::kCatalogVariable)) catalogVariable = value;
    const CommandLine commandLine = ParseCommandLine(arguments, catalogVariable);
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
    // Answered before the catalog is held, so completing a word does not fail here for lack of
    // one.
    if (request.command == Command::kComplete) {
        for (const auto& word : Completions(request.words, catalogVariable))
            std::cout << word << '\n';
        return kExitFound;
    }
    // Where there is no catalog, the line says where the installed sample one is.
    const auto hint = [] {
        return shell::InstalledCatalogHint(shell::RunningExecutable(), "kestravon-query",
                                           "read it with");
    };
    // Held whole, so that one answer never mixes two releases.
    auto held = shell::HoldCatalog(request.catalogDir);
    if (const auto* problem = std::get_if<std::string>(&held)) {
        std::cerr << "kestravon-query: " << *problem << hint() << "\n";
        return kExitNothing;
    }
    // Without a format asked for, a terminal gets the table and a pipe or file gets CSV.
    const Format format =
        request.format.value_or(::isatty(STDOUT_FILENO) ? Format::kTable : Format::kCsv);
    ResultWriter writer(std::cout, std::cerr, format);
    const CommandResult result = RunCommand(std::get<console::CatalogDir>(held), request, writer);
    // Finish and the flush come before the stream is tested at the end, so that output still
    // buffered, such as to a full disk, can show its failure in the exit status.
    writer.Finish();
    std::cout.flush();
    if (result.status != kExitFound) {
        if (!result.error.empty()) {
            std::cerr << result.error << (result.catalogMissing ? hint() : std::string()) << "\n";
        }
        return result.status;
    }
    return std::cout ? kExitFound : kExitNothing;
}
