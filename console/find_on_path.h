#pragma once
// A program by name in the directories of a PATH value, as a shell would find it.

#include <filesystem>
#include <optional>
#include <string_view>

namespace kestravon::console {

// The first executable file of that name in the directories of a PATH value.
std::optional<std::filesystem::path> FindOnPath(std::string_view name, std::string_view path);

}  // namespace kestravon::console
