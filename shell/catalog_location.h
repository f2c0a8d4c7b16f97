#pragma once
// Where a program finds its catalog: --catalog=DIR, else the folder KESTRAVON_CATALOG
// names, else the current directory; and, for the message when there is none there, the
// sample catalog installed with the programs, found beside the running executable
// (PREFIX/bin/kestravon -> PREFIX/share/kestravon/catalog), so that it is right for any
// installation prefix and for a staged installation alike; for a program run from its
// build, the sample catalog compiled beside it (build/kestravon -> build/catalog).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestravon::shell {

inline constexpr const char* kCatalogVariable = "KESTRAVON_CATALOG";

// The installed catalog relative to the folder of the programs (set by the build).
inline constexpr const char* kCatalogFromPrograms = KESTRAVON_CATALOG_FROM_PROGRAMS;
// The build's compiled sample catalog, in the folder of the programs it builds.
inline constexpr const char* kBuiltCatalogFolder = KESTRAVON_BUILT_CATALOG_FOLDER;

// What keeps `dir` from being read as the catalog directory, or nothing when it can be.
std::optional<std::string> CatalogDirectoryProblem(const std::string& dir);

// The installed catalog of the program at executable (or its build's); nullopt when it
// holds no menu file.
std::optional<std::filesystem::path> InstalledCatalogDir(const std::filesystem::path& executable);

// The running program's file; empty when the system does not say.
std::filesystem::path RunningExecutable();

// "; the sample catalog is in DIR: HOW PROGRAM --catalog=DIR", or empty when no installed
// catalog is found: appended to the line that reports a missing catalog. how says what to
// do with it ("start it with").
std::string InstalledCatalogHint(const std::filesystem::path& executable, std::string_view program,
                                 std::string_view how);

}  // namespace kestravon::shell
