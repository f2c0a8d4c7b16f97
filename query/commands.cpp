/*
 * Runs one request against the catalog and reports the outcome as a CommandResult of exit status,
 * message and reason. RunCommand hands the request to RunAny, which picks the series, select or
 * lookup code, and then corrects the status by what the writer noted during the run. The builders
 * above them put the program's name before a message, so callers pass the bare text.
 */
#include "query/commands.h"

#include "console/cp437.h"
#include "console/cut_short.h"
#include "selection/series_files.h"
#include "shell/file_problem_text.h"

namespace kestravon::query {

std::string Cp437Glyphs(std::string_view cp437) { return console::Cp437GlyphsToUtf8(cp437); }

CommandResult UsageFailure(std::string message) {
    return CommandResult{kExitUsage, "kestravon-query: " + std::move(message), false, {}};
}

// The message is kept twice: with the program's name for standard error, and bare in nothingFound,
// which RunAny passes to the writer. An empty message would leave the writer untold.
CommandResult NothingFound(const std::string& message) {
    return CommandResult{kExitNothing, "kestravon-query: " + message, false, message};
}

CommandResult CatalogFailure(const console::CatalogDir& catalog, std::string_view fileName,
                             std::string_view problem) {
    return CommandResult{
        kExitNothing,
        "kestravon-query: " + shell::FileProblemText(catalog.Root(), fileName, problem),
        problem == shell::kNotFoundProblem,
        {}};
}

CommandResult SeriesIndexFailure(const console::CatalogDir& catalog) {
    // Find separates an index that is absent from one that is there without series; only the first
    // sets catalogMissing.
    return CatalogFailure(catalog, selection::kSeriesIndexName,
                          catalog.Find(selection::kSeriesIndexName) ? selection::kNoSeriesProblem
                                                                    : shell::kNotFoundProblem);
}

void NoticeCutShort(const console::CatalogDir& catalog, std::string_view fileName,
                    std::size_t recordSize, ResultWriter& writer) {
    if (auto problem = console::CutShortProblemOf(catalog, fileName, recordSize)) {
        writer.DamagedFileNotice(fileName,
                                 shell::FileProblemText(catalog.Root(), fileName, *problem));
    }
}

namespace {

CommandResult RunAny(const console::CatalogDir& catalog, const Request& request,
                     ResultWriter& writer) {
    CommandResult result;
    switch (request.command) {
        case Command::kSeries:
            result = RunSeries(catalog, writer);
            break;
        case Command::kSelect:
            result = RunSelect(catalog, request, writer);
            break;
        default:
            // Any command without a case of its own lands here and is searched by its key.
            result = RunLookup(catalog, request.command, request.key, writer);
            break;
    }
    if (!result.nothingFound.empty()) writer.NothingFound(result.nothingFound);
    return result;
}

}  // namespace

CommandResult RunCommand(const console::CatalogDir& catalog, const Request& request,
                         ResultWriter& writer) {
    // The run must come first, since a damaged file is noticed while it reads. Only kExitFound is
    // lowered afterwards, so a usage failure keeps status 2.
    CommandResult result = RunAny(catalog, request, writer);
    // The notice has said why; there is nothing more to say.
    if (result.status == kExitFound && writer.DamagedFileNoticed()) result.status = kExitNothing;
    return result;
}

}  // namespace kestravon::query
