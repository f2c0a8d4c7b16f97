#pragma once
// What the action code of a menu item does.

#include <cstdint>
#include <optional>

namespace kestravon::shell {

enum class ActionKind {
    kNone,
    kSubmenu,   // 1-25: menu n
    kDocument,  // 26-50: document n of ts.scr
    kLookup,    // 76-100: the look-up browser for kind n (only 1-3 open anything)
    kHelp,      // 126-150: help page n
    kChoice,    // 151-199: closes the menu with MenuJump n
    kForm,      // 200: the information form
    kLogo,      // 201: the developer's logo, then the notice
    kInquiry,   // 202: the parametric inquiry
    kClose,     // 254: closes the menu
    kQuit       // 255: the quit path
};

struct Action {
    ActionKind kind = ActionKind::kNone;
    int target = 0;  // submenu, document, look-up kind, help page or choice number
};

Action DecodeAction(std::uint8_t code);
// The code of an action; nullopt when the target is outside the kind's range (0 for the
// kinds without one).
std::optional<std::uint8_t> EncodeAction(ActionKind kind, int target);

}  // namespace kestravon::shell
