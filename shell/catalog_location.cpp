/*
 * Settles which directory a program reads its catalog from. HoldCatalog checks the directory it is
 * given, steps into the current release where there is one to prefer, and holds the result.
 * InstalledCatalogDir searches relative to the executable instead, and InstalledCatalogHint turns
 * what it finds into the tail of an error line.
 */
#include "shell/catalog_location.h"

#include <system_error>

#include "console/files.h"
#include "shell/catalog_files.h"

namespace kestravon::shell {

std::optional<std::string> CatalogDirectoryProblem(const std::string& dir) {
    std::error_code error;
    if (std::filesystem::is_directory(dir, error)) return std::nullopt;
    // A path that cannot be examined also gives false here, so it is reported as not existing.
    const bool exists = std::filesystem::exists(dir, error);
    return "the catalog directory " + dir + (exists ? " is not a directory" : " does not exist");
}

std::variant<console::CatalogDir, std::string> HoldCatalog(const std::string& dir) {
    if (auto problem = CatalogDirectoryProblem(dir)) return std::move(*problem);
    std::filesystem::path root = dir;
    std::error_code error;
    const auto current = root / kCurrentReleaseName;
    // A menu file in the folder itself wins over `current`. A folder with neither is still held as
    // given, so a successful result does not prove that a menu file is there.
    if (!console::CatalogDir(root).Find(kMenuFileName) &&
        std::filesystem::is_directory(current, error)) {
        root = current;
    }
    return console::CatalogDir::Hold(std::move(root));
}

std::optional<std::filesystem::path> InstalledCatalogDir(const std::filesystem::path& executable) {
    if (executable.empty()) return std::nullopt;
    // Installed (the `current` release; the release behind it is not named, since the next
    // upgrade removes it), or the build's own sample catalog beside the program built.
    std::error_code error;
    // `current` is appended after the path is resolved. Resolving it as well would replace the
    // link with the name of the release behind it.
    const auto installed =
        std::filesystem::weakly_canonical(executable.parent_path() / kCatalogFromPrograms, error);
    if (!error && console::CatalogDir(installed / kCurrentReleaseName).Find(kMenuFileName)) {
        return installed / kCurrentReleaseName;
    }
    const auto built =
        std::filesystem::weakly_canonical(executable.parent_path() / kBuiltCatalogFolder, error);
    if (!error && console::CatalogDir(built).Find(kMenuFileName)) return built;
    return std::nullopt;
}

std::filesystem::path RunningExecutable() {
    std::error_code error;
    // This link is specific to Linux. Where it cannot be read, the empty path makes
    // InstalledCatalogDir give nullopt and the hint stay empty.
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : path;
}

std::string InstalledCatalogHint(const std::filesystem::path& executable, std::string_view program,
                                 std::string_view how) {
    const auto dir = InstalledCatalogDir(executable);
    if (!dir) return {};
    return "; the sample catalog is in " + dir->string() + ": " + std::string(how) + " " +
           std::string(program) + " --catalog=" + dir->string();
}

}  // namespace kestravon::shell
