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
    // The command found nothing, for this reason (the message without the program's name).
    std::string nothingFound;
};

CommandResult RunSeries(const console::CatalogDir& catalog, ResultWriter& writer);
CommandResult RunSelect(const console::CatalogDir& catalog, const Request& request,
                        ResultWriter& writer);
CommandResult RunPart(const console::CatalogDir& catalog, const std::string& key,
                      ResultWriter& writer);
// part, cross and zip.
CommandResult RunLookup(const console::CatalogDir& catalog, Command command, const std::string& key,
                        ResultWriter& writer);

// The command; when it finds nothing, the writer is told why (a JSON document is written
// all the same); one that found what it wrote in a catalog file cut short ends with
// kExitNothing all the same.
CommandResult RunCommand(const console::CatalogDir& catalog, const Request& request,
                         ResultWriter& writer);

// Tells the writer of the catalog's record file fileName when it is cut short.
void NoticeCutShort(const console::CatalogDir& catalog, std::string_view fileName,
                    std::size_t recordSize, ResultWriter& writer);

// A catalog file the command cannot do without is missing or damaged.
CommandResult CatalogFailure(const console::CatalogDir& catalog, std::string_view fileName,
                             std::string_view problem);
// The series index is missing, or holds no series.
CommandResult SeriesIndexFailure(const console::CatalogDir& catalog);
CommandResult UsageFailure(std::string message);
CommandResult NothingFound(const std::string& message);

// Text of the catalog (code page 437) as every format shows it: each byte as the glyph
// the screens draw, so that a tab or another control byte never reaches the output.
std::string Cp437Glyphs(std::string_view cp437);

}  // namespace kestravon::query
