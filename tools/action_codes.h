#pragma once
// The action codes of menu items as the menu sources name them: "submenu 2", "help 16",
// "quit", ... and "code N" for a code that has no name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestravon::tools {

std::optional<std::uint8_t> ParseAction(std::string_view text);
// The name of a code: the named form whenever the code has one, "code N" otherwise.
std::string ActionText(std::uint8_t code);

}  // namespace kestravon::tools
