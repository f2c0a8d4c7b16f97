/*
 * Finds a catalog by its fixed position relative to an executable and turns the result into a hint
 * for the user. A failed path lookup ends as an empty value, which the next step takes as not
 * found.
 */
#include "app/installed_catalog.h"

#include <system_error>

#include "console/files.h"
#include "shell/startup_files.h"

namespace kestravon::app {

std::optional<std::filesystem::path> installedCatalogDir(const std::filesystem::path& executable) {
    if (executable.empty()) return std::nullopt;
    std::error_code error;
    // Accepts a path that does not exist, folding bin/../share into share; the menu file test
    // below decides whether a catalog is really there.
    const auto dir =
        std::filesystem::weakly_canonical(executable.parent_path() / kCatalogFromPrograms, error);
    if (error || !console::CatalogDir(dir).find(shell::kMenuFileName)) return std::nullopt;
    return dir;
}

std::filesystem::path runningExecutable() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : path;
}

std::string installedCatalogHint(const std::filesystem::path& executable,
                                 const std::string& program) {
    const auto dir = installedCatalogDir(executable);
    if (!dir) return {};
    return "; the sample catalog is in " + dir->string() + ": start it with " + program +
           " --catalog=" + dir->string();
}

}  // namespace kestravon::app
