#pragma once
// The sample catalog installed with the program, found beside the running executable
// (PREFIX/bin/kestravon -> PREFIX/share/kestravon/catalog), so that it is right for any
// installation prefix and for a staged installation alike.

#include <filesystem>
#include <optional>
#include <string>

namespace kestravon::app {

// The installed catalog relative to the folder of the programs (set by the build).
inline constexpr const char* kCatalogFromPrograms = KESTRAVON_CATALOG_FROM_PROGRAMS;

// The installed catalog of the program at executable; nullopt when it holds no menu file.
std::optional<std::filesystem::path> installedCatalogDir(const std::filesystem::path& executable);

// The running program's file; empty when the system does not say.
std::filesystem::path runningExecutable();

// "; the sample catalog is in DIR: start it with PROGRAM --catalog=DIR", or empty when no
// installed catalog is found: appended to the line that reports a missing catalog.
std::string installedCatalogHint(const std::filesystem::path& executable,
                                 const std::string& program);

}  // namespace kestravon::app
