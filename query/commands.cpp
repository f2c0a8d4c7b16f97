/*
 * Routes a parsed request to the code for its command and builds the failure results the commands
 * share. A failure pairs an exit status with a message that already starts with the program's
 * name, so callers pass the bare text. The helpers for showing catalog text and folding key case
 * sit here for the other query sources to share.
 */
#include "query/commands.h"

#include "console/cp437.h"
#include "selection/series_files.h"
#include "shell/catalog_files.h"
#include "shell/startup_files.h"

namespace kestravon::query {

std::string ShownText(std::string_view cp437) { return console::Cp437GlyphsToUtf8(cp437); }

CommandResult UsageFailure(std::string message) {
    return CommandResult{kExitUsage, "kestravon-query: " + std::move(message)};
}

CommandResult NothingFound(std::string message) {
    return CommandResult{kExitNothing, "kestravon-query: " + std::move(message)};
}

CommandResult CatalogFailure(const console::CatalogDir& catalog, std::string_view fileName,
                             std::string_view problem) {
    // catalogMissing is set just for the not-found problem; a file that is there but unusable
    // leaves it false.
    return CommandResult{
        kExitNothing,
        "kestravon-query: " + shell::FileProblemText(catalog.Root(), fileName, problem),
        problem == shell::kNotFoundProblem};
}

CommandResult SeriesIndexFailure(const console::CatalogDir& catalog) {
    return CatalogFailure(catalog, selection::kSeriesIndexName,
                          catalog.Find(selection::kSeriesIndexName) ? selection::kNoSeriesProblem
                                                                    : shell::kNotFoundProblem);
}

std::string UpperCase(std::string text) {
    for (char& c : text) {
        // Bytes outside a to z pass unchanged whatever the locale: "4k7" becomes "4K7".
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

CommandResult RunCommand(const console::CatalogDir& catalog, const Request& request,
                         ResultWriter& writer) {
    switch (request.command) {
        case Command::kSeries:
            return RunSeries(catalog, writer);
        case Command::kSelect:
            return RunSelect(catalog, request, writer);
        default:
            return RunLookup(catalog, request.command, request.key, writer);
    }
}

}  // namespace kestravon::query
