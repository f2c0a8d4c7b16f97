/*
 * Walks the colon-separated entries from left to right and returns the first candidate that passes
 * both tests, or nullopt after the last entry.
 */
#include "console/find_on_path.h"

#include <unistd.h>

#include <system_error>

namespace kestravon::console {

std::optional<std::filesystem::path> FindOnPath(std::string_view name, std::string_view path) {
    while (true) {
        const std::size_t colon = path.find(':');
        const std::string_view dir = path.substr(0, colon);
        // An empty entry is the current directory, which is the catalog's: not searched.
        if (!dir.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(dir) / name;
            std::error_code error;
            // Directories commonly carry execute permission too, so access alone would accept a
            // directory of the wanted name.
            if (std::filesystem::is_regular_file(candidate, error) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        if (colon == std::string_view::npos) return std::nullopt;
        path.remove_prefix(colon + 1);
    }
}

}  // namespace kestravon::console
