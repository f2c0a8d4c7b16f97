#pragma once
// The commands of kestravon-query, each reading the catalog through the screens' own code
// and giving back what it found as a table.

#include <string>

#include "console/files.h"
#include "query/command_line.h"
#include "query/result_table.h"

namespace kestravon::query {

inline constexpr int kExitFound = 0;
inline constexpr int kExitNothing = 1;  // nothing found, or the catalog cannot be read
inline constexpr int kExitUsage = 2;

struct CommandResult {
    int status = kExitFound;
    ResultTable table;
    std::string error;  // the message for standard error when status is not kExitFound
};

CommandResult runSeries(const console::CatalogDir& catalog);
CommandResult runSelect(const console::CatalogDir& catalog, const Request& request);
// part, cross and zip.
CommandResult runLookup(const console::CatalogDir& catalog, Command command,
                        const std::string& key);

CommandResult runCommand(const console::CatalogDir& catalog, const Request& request);

// A catalog file the command cannot do without is missing or damaged.
CommandResult catalogFailure(const console::CatalogDir& catalog, std::string_view fileName,
                             std::string_view problem);

}  // namespace kestravon::query
