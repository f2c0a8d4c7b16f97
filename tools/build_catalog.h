#pragma once
// kestravon-data build: compiles the sources of a catalog into its binary files.

#include <filesystem>

#include "sources/diagnostics.h"
#include "tools/source_files.h"

namespace kestravon::tools {

// The binary files of the sources in folder src. Every problem is reported; the tree is
// only to be written when no error was reported.
FileTree CompileCatalog(const std::filesystem::path& src, sources::Diagnostics& diagnostics);

// Compiles src and writes the catalog folder out (replacing a previous build); false,
// with out untouched, on any error.
bool BuildCatalog(const std::filesystem::path& src, const std::filesystem::path& out,
                  sources::Diagnostics& diagnostics);

}  // namespace kestravon::tools
