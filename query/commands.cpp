#include "query/commands.h"

#include "console/cp437.h"
#include "shell/catalog_files.h"
#include "shell/startup_files.h"

namespace kestravon::query {

std::string shownText(std::string_view cp437) { return console::cp437GlyphsToUtf8(cp437); }

CommandResult usageFailure(std::string message) {
    return CommandResult{kExitUsage, "kestravon-query: " + std::move(message)};
}

CommandResult nothingFound(std::string message) {
    return CommandResult{kExitNothing, "kestravon-query: " + std::move(message)};
}

CommandResult catalogFailure(const console::CatalogDir& catalog, std::string_view fileName,
                             std::string_view problem) {
    return CommandResult{
        kExitNothing,
        "kestravon-query: " + shell::fileProblemText(catalog.root(), fileName, problem),
        problem == shell::kNotFoundProblem};
}

std::string upperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

CommandResult runCommand(const console::CatalogDir& catalog, const Request& request,
                         ResultWriter& writer) {
    switch (request.command) {
        case Command::kSeries:
            return runSeries(catalog, writer);
        case Command::kSelect:
            return runSelect(catalog, request, writer);
        default:
            return runLookup(catalog, request.command, request.key, writer);
    }
}

}  // namespace kestravon::query
