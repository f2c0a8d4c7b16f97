#pragma once
// Keys as DOS delivers them: an ordinary key is one code, a key without a character is
// the code 0 followed by its scan code.

#include <cstdint>

namespace kestravon::console {

struct KeyPress {
    std::uint8_t code = 0;  // 0: extended key, see scan
    std::uint8_t scan = 0;
    bool extended() const { return code == 0; }
    bool operator==(const KeyPress&) const = default;
};

constexpr KeyPress plainKey(std::uint8_t code) { return KeyPress{code, 0}; }
constexpr KeyPress extendedKey(std::uint8_t scan) { return KeyPress{0, scan}; }

// Plain codes.
namespace code {
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;
inline constexpr std::uint8_t kSpace = 32;
}  // namespace code

// The one modifier DOS reports with a key, weakest first.
enum class Modifier { kNone, kShift, kCtrl, kAlt };

// Scan codes of extended keys.
namespace scan {
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kF5 = 63;
inline constexpr std::uint8_t kF7 = 65;
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;
inline constexpr std::uint8_t kShiftF1 = 84;  // Shift+F1..F10: 84..93
inline constexpr std::uint8_t kCtrlF1 = 94;   // Ctrl+F1..F10: 94..103
inline constexpr std::uint8_t kAltF1 = 104;   // Alt+F1..F10: 104..113
inline constexpr std::uint8_t kF11 = 133;     // F11, F12, then Shift, Ctrl and Alt with them:
inline constexpr std::uint8_t kF12 = 134;     // 135/136, 137/138, 139/140
}  // namespace scan

// F1..F12 (n = 1..12) with a modifier. F11 and F12 came with the enhanced keyboard and
// have their own modified codes, in pairs after their plain ones.
constexpr KeyPress functionKey(int n, Modifier modifier = Modifier::kNone) {
    if (n == 11 || n == 12) {
        return extendedKey(
            static_cast<std::uint8_t>(scan::kF11 + (n - 11) + 2 * static_cast<int>(modifier)));
    }
    const int base = modifier == Modifier::kShift  ? scan::kShiftF1
                     : modifier == Modifier::kCtrl ? scan::kCtrlF1
                     : modifier == Modifier::kAlt  ? scan::kAltF1
                                                   : scan::kF1;
    return extendedKey(static_cast<std::uint8_t>(base + n - 1));
}

}  // namespace kestravon::console
