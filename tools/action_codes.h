#pragma once
// The action codes of menu items as the menu sources name them: "submenu 2", "help 16",
// "quit", ... and "code N" for a code that has no name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestravon::tools {

std::optional<std::uint8_t> parseAction(std::string_view text);
// The name of a code: the named form whenever the code has one, "code N" otherwise.
std::string actionText(std::uint8_t code);

// What a code does, for the checker.
enum class ActionKind {
    kNone,
    kSubmenu,
    kDocument,
    kLookup,
    kHelp,
    kChoice,
    kForm,
    kLogo,
    kInquiry,
    kClose,
    kQuit
};
struct Action {
    ActionKind kind = ActionKind::kNone;
    int target = 0;  // submenu, document, look-up kind, help page or choice number
};
Action decodeAction(std::uint8_t code);

}  // namespace kestravon::tools
