#pragma once
// The commands of kestravon-query, each reading the catalog through the screens' own code
// and handing what it finds, record by record, to a writer.

#include <string>
#include <string_view>

#include "console/files.h"
#include "query/command_line.h"
#include "query/result_writer.h"

namespace kestravon::query {

inline constexpr int kExitFound = 0;
inline constexpr int kExitNothing = 1;  // nothing found, or the catalog cannot be read
inline constexpr int kExitUsage = 2;

struct CommandResult {
    int status = kExitFound;
    std::string error;  // the message for standard error when status is not kExitFound
    // A file the catalog must hold is not there: the message may add where the installed
    // sample catalog is.
    bool catalogMissing = false;
};

CommandResult RunSeries(const console::CatalogDir& catalog, ResultWriter& writer);
CommandResult RunSelect(const console::CatalogDir& catalog, const Request& request,
                        ResultWriter& writer);
CommandResult RunPart(const console::CatalogDir& catalog, const std::string& key,
                      ResultWriter& writer);
// part, cross and zip.
CommandResult RunLookup(const console::CatalogDir& catalog, Command command, const std::string& key,
                        ResultWriter& writer);

CommandResult RunCommand(const console::CatalogDir& catalog, const Request& request,
                         ResultWriter& writer);

// A catalog file the command cannot do without is missing or damaged.
CommandResult CatalogFailure(const console::CatalogDir& catalog, std::string_view fileName,
                             std::string_view problem);
// The series index is missing, or holds no series.
CommandResult SeriesIndexFailure(const console::CatalogDir& catalog);
CommandResult UsageFailure(std::string message);
CommandResult NothingFound(std::string message);

// Text of the catalog (code page 437) as every format shows it: each byte as the glyph
// the screens draw, so that a tab or another control byte never reaches the output.
std::string ShownText(std::string_view cp437);
// Keys are compared without regard to the case of their ASCII letters.
std::string UpperCase(std::string text);

}  // namespace kestravon::query
