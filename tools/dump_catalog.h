#pragma once
// kestravon-data dump: writes a binary catalog back as sources. Building the sources
// again gives every byte that the program reads (bytes that it never reads, such as
// those behind a CountedString's length, come back as zeros).

#include <filesystem>

#include "sources/diagnostics.h"
#include "tools/source_files.h"

namespace kestravon::tools {

FileTree DecompileCatalog(const std::filesystem::path& bin, sources::Diagnostics& diagnostics);
bool DumpCatalog(const std::filesystem::path& bin, const std::filesystem::path& out,
                 sources::Diagnostics& diagnostics);

}  // namespace kestravon::tools
