#pragma once
// Keys as DOS delivers them: an ordinary key is one code, a key without a character is
// the code 0 followed by its scan code.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/text_helpers.h"

namespace kestravon::console {

struct KeyPress {
    std::uint8_t code = 0;  // 0: extended key, see scan
    std::uint8_t scan = 0;
    bool Extended() const { return code == 0; }
    bool operator==(const KeyPress&) const = default;
};

constexpr KeyPress PlainKey(std::uint8_t code) { return KeyPress{code, 0}; }
constexpr KeyPress ExtendedKey(std::uint8_t scan) { return KeyPress{0, scan}; }

// Plain codes.
namespace code {
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;
inline constexpr std::uint8_t kSpace = 32;
inline constexpr std::uint8_t kCtrlBackspace = 127;
}  // namespace code

// Whether the last code a screen read ends it as Esc does. Screens that keep the last code
// read in one variable, the scan code of an extended key included, end on 27: so there an
// extended key whose scan code is 27 (Alt+]) acts like Esc. A screen that reads the scan
// code apart (the look-up browser) ends on a plain Esc only.
constexpr bool EndsLikeEsc(std::uint8_t lastCode) { return lastCode == code::kEsc; }

// The one modifier DOS reports with a key, weakest first.
enum class Modifier { kNone, kShift, kCtrl, kAlt };

// Scan codes of extended keys. Alt with a letter gives the letter key's own scan code,
// row by row of the keyboard: Q..P 16..25, A..L 30..38, Z..M 44..50.
namespace scan {
inline constexpr std::uint8_t kAltEsc = 1;
inline constexpr std::uint8_t kAltBackspace = 14;
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kAltQ = 16;
inline constexpr std::uint8_t kAltLeftBracket = 26;
inline constexpr std::uint8_t kAltRightBracket = 27;
inline constexpr std::uint8_t kAltEnter = 28;
inline constexpr std::uint8_t kAltA = 30;
inline constexpr std::uint8_t kAltSemicolon = 39;
inline constexpr std::uint8_t kAltApostrophe = 40;
inline constexpr std::uint8_t kAltBackquote = 41;
inline constexpr std::uint8_t kAltBackslash = 43;
inline constexpr std::uint8_t kAltZ = 44;
inline constexpr std::uint8_t kAltComma = 51;
inline constexpr std::uint8_t kAltPeriod = 52;
inline constexpr std::uint8_t kAltSlash = 53;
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
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117;
inline constexpr std::uint8_t kCtrlPgDn = 118;
inline constexpr std::uint8_t kCtrlHome = 119;
inline constexpr std::uint8_t kAltMinus = 130;
inline constexpr std::uint8_t kAltEquals = 131;
inline constexpr std::uint8_t kCtrlPgUp = 132;
inline constexpr std::uint8_t kF11 = 133;  // F11, F12, then Shift, Ctrl and Alt with them:
inline constexpr std::uint8_t kF12 = 134;  // 135/136, 137/138, 139/140
inline constexpr std::uint8_t kCtrlUp = 141;
inline constexpr std::uint8_t kCtrlDown = 145;
inline constexpr std::uint8_t kCtrlIns = 146;
inline constexpr std::uint8_t kCtrlDel = 147;
inline constexpr std::uint8_t kCtrlTab = 148;
inline constexpr std::uint8_t kAltHome = 151;
inline constexpr std::uint8_t kAltUp = 152;
inline constexpr std::uint8_t kAltPgUp = 153;
inline constexpr std::uint8_t kAltLeft = 155;
inline constexpr std::uint8_t kAltRight = 157;
inline constexpr std::uint8_t kAltEnd = 159;
inline constexpr std::uint8_t kAltDown = 160;
inline constexpr std::uint8_t kAltPgDn = 161;
inline constexpr std::uint8_t kAltIns = 162;
inline constexpr std::uint8_t kAltDel = 163;
inline constexpr std::uint8_t kAltTab = 165;
}  // namespace scan

// The grey keys, each with its name and its plain, Ctrl and Alt codes; Shift leaves them as
// they are.
struct GreyKey {
    std::string_view name;
    std::uint8_t plain, ctrl, alt;
};
enum class Grey { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel };
inline constexpr std::array<GreyKey, 10> kGreyKeys{{
    {"Up", scan::kUp, scan::kCtrlUp, scan::kAltUp},
    {"Down", scan::kDown, scan::kCtrlDown, scan::kAltDown},
    {"Left", scan::kLeft, scan::kCtrlLeft, scan::kAltLeft},
    {"Right", scan::kRight, scan::kCtrlRight, scan::kAltRight},
    {"Home", scan::kHome, scan::kCtrlHome, scan::kAltHome},
    {"End", scan::kEnd, scan::kCtrlEnd, scan::kAltEnd},
    {"PgUp", scan::kPgUp, scan::kCtrlPgUp, scan::kAltPgUp},
    {"PgDn", scan::kPgDn, scan::kCtrlPgDn, scan::kAltPgDn},
    {"Ins", scan::kIns, scan::kCtrlIns, scan::kAltIns},
    {"Del", scan::kDel, scan::kCtrlDel, scan::kAltDel},
}};

// F1..F12 (n = 1..12) with a modifier. F11 and F12 came with the enhanced keyboard and
// have their own modified codes, in pairs after their plain ones.
constexpr KeyPress FunctionKey(int n, Modifier modifier = Modifier::kNone) {
    if (n == 11 || n == 12) {
        return ExtendedKey(
            static_cast<std::uint8_t>(scan::kF11 + (n - 11) + 2 * static_cast<int>(modifier)));
    }
    const int base = modifier == Modifier::kShift  ? scan::kShiftF1
                     : modifier == Modifier::kCtrl ? scan::kCtrlF1
                     : modifier == Modifier::kAlt  ? scan::kAltF1
                                                   : scan::kF1;
    return ExtendedKey(static_cast<std::uint8_t>(base + n - 1));
}

// Alt with a letter (either case): the letter key's own scan code, row by row of the
// keyboard; nullopt for a character that is no letter.
constexpr std::optional<KeyPress> AltLetterKey(char letter) {
    constexpr std::array<std::string_view, 3> kLetterRows{"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    constexpr std::array<std::uint8_t, 3> kRowStart{scan::kAltQ, scan::kAltA, scan::kAltZ};
    letter = AsciiLower(letter);
    for (std::size_t row = 0; row < kLetterRows.size(); ++row) {
        const auto at = kLetterRows[row].find(letter);
        if (at != std::string_view::npos) {
            return ExtendedKey(static_cast<std::uint8_t>(kRowStart[row] + at));
        }
    }
    return std::nullopt;
}

}  // namespace kestravon::console
