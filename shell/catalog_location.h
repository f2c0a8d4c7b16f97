#pragma once
// Where a program finds its catalog: --catalog=DIR, else the folder KESTRAVON_CATALOG
// names, else the current directory; and, for the message when there is none there, the
// sample catalog installed with the programs, found beside the running executable
// (PREFIX/bin/kestravon -> PREFIX/share/kestravon/catalog/current), so that it is right for
// any installation prefix and for a staged installation alike; for a program run from its
// build, the sample catalog compiled beside it (build/kestravon -> build/catalog).
//
// A folder that catalogs are published into (`kestravon-data publish`, and the installed
// sample catalog) holds each release in a folder of its own and the link `current` to the
// one that new programs read.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "console/files.h"

namespace kestravon::shell {

inline constexpr const char* kCatalogVariable = "KESTRAVON_CATALOG";
inline constexpr std::string_view kCurrentReleaseName = "current";

// The installed folder of catalog releases relative to the folder of the programs (set by
// the build).
inline constexpr const char* kCatalogFromPrograms = KESTRAVON_CATALOG_FROM_PROGRAMS;
// The build's compiled sample catalog, in the folder of the programs it builds.
inline constexpr const char* kBuiltCatalogFolder = KESTRAVON_BUILT_CATALOG_FOLDER;

// What keeps `dir` from being read as the catalog directory, or nothing when it can be.
std::optional<std::string> CatalogDirectoryProblem(const std::string& dir);

// The catalog a program reads for the whole of its run, held from now on
// (console::CatalogDir::Hold): dir, or, for a folder that releases are published into
// (it has `current` and no menu file of its own), its current release. The text of the
// problem when there is no directory to hold.
std::variant<console::CatalogDir, std::string> HoldCatalog(const std::string& dir);

// The installed catalog of the program at executable (the `current` link of its folder of
// releases), or its build's; nullopt when it holds no menu file.
std::optional<std::filesystem::path> InstalledCatalogDir(const std::filesystem::path& executable);

// The running program's file; empty when the system does not say.
std::filesystem::path RunningExecutable();

// "; the sample catalog is in DIR: HOW PROGRAM --catalog=DIR", or empty when no installed
// catalog is found: appended to the line that reports a missing catalog. how says what to
// do with it ("start it with").
std::string InstalledCatalogHint(const std::filesystem::path& executable, std::string_view program,
                                 std::string_view how);

}  // namespace kestravon::shell
