#pragma once
// Catalog sources for the toolchain's readers: one file of the input, the rest taken from
// the sample catalog where a reader needs them, compiled as `kestravon-data build` does.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_shell.h"
#include "tools/build_catalog.h"
#include "tools/source_files.h"

namespace kestravon::fuzz {

// A file of the sample catalog's sources, read once.
inline const std::string& SampleSource(std::string_view relative) {
    static std::map<std::string, std::string, std::less<>> cache;
    auto it = cache.find(relative);
    if (it == cache.end()) {
        const auto path = std::filesystem::path(KESTRAVON_SOURCE_DIR) / "catalog" / relative;
        it = cache.emplace(std::string(relative), tools::ReadWholeFile(path).value_or("")).first;
    }
    return it->second;
}

// Writes the sources (relative path, bytes) into the scratch folder and compiles them.
template <std::size_t N>
void CompileSources(const std::array<std::pair<std::string_view, std::string_view>, N>& files) {
    auto& folder = EmptyScratchCatalog();
    for (const auto& [relative, bytes] : files) {
        const auto path = folder.Dir() / relative;
        std::filesystem::create_directories(path.parent_path());
        folder.WriteText(relative, bytes);
    }
    sources::Diagnostics diagnostics;
    tools::CompileCatalog(folder.Dir(), diagnostics);
}

}  // namespace kestravon::fuzz
