/*
 * Turns key presses and raw input bytes into readable text. KeyName sends extended keys to a
 * reverse search, which tries the known keys until one has the wanted scan code, and names the
 * others from their character code. DosCodes gives the same press as numbers, while ShownBytes and
 * HexBytes spell out byte strings.
 */
#include "console/key_names.h"

#include <cstdio>

#include "console/cp437.h"
#include "console/key_parser.h"

namespace kestravon::console {

namespace {

// Indexed by the numeric value of Modifier, so the order here has to match the enumeration's.
constexpr std::string_view kModifierNames[] = {"", "Shift+", "Ctrl+", "Alt+"};

std::string_view ModifierName(Modifier modifier) {
    return kModifierNames[static_cast<std::size_t>(modifier)];
}

// The name of an ASCII character as it stands on its key; control characters by their key.
std::string CharacterKeyName(std::uint8_t ascii) {
    switch (ascii) {
        case code::kBackspace:
            return "Backspace";
        case code::kTab:
            return "Tab";
        case code::kEnter:
            return "Enter";
        case code::kEsc:
            return "Esc";
        case code::kSpace:
            return "Space";
        case code::kCtrlBackspace:
            return "Ctrl+Backspace";
        default:
            break;
    }
    if (ascii >= 'a' && ascii <= 'z') return std::string(1, static_cast<char>(ascii - 'a' + 'A'));
    if (ascii > 0x20 && ascii < 0x7F) return std::string(1, static_cast<char>(ascii));
    return "";
}

std::string ExtendedKeyName(std::uint8_t scanCode) {
    for (int n = 1; n <= 12; ++n) {
        for (const Modifier modifier :
             {Modifier::kNone, Modifier::kShift, Modifier::kCtrl, Modifier::kAlt}) {
            // The first match wins, so function keys take precedence over the grey keys and the
            // Alt combinations tried below.
            if (FunctionKey(n, modifier).scan == scanCode) {
                return std::string(ModifierName(modifier)) + "F" + std::to_string(n);
            }
        }
    }
    for (const GreyKey& grey : kGreyKeys) {
        if (grey.plain == scanCode) return std::string(grey.name);
        if (grey.ctrl == scanCode) return "Ctrl+" + std::string(grey.name);
        if (grey.alt == scanCode) return "Alt+" + std::string(grey.name);
    }
    if (scanCode == scan::kShiftTab) return "Shift+Tab";
    if (scanCode == scan::kCtrlTab) return "Ctrl+Tab";
    if (scanCode == scan::kAltEsc) return "Alt+Esc";
    // The keys that Alt gives a code of their own: letters, punctuation, Enter, Tab, ...
    for (int ascii = 1; ascii < 0x7F; ++ascii) {
        const auto key = AltKey(static_cast<std::uint8_t>(ascii));
        const std::string name = CharacterKeyName(static_cast<std::uint8_t>(ascii));
        // Characters without a key name, such as code 1, are passed over so that a later one with
        // the same scan code can name the key.
        if (key && key->scan == scanCode && !name.empty()) return "Alt+" + name;
    }
    return "an extended key DOS has no name for";
}

}  // namespace

std::string KeyName(KeyPress key) {
    if (key.Extended()) return ExtendedKeyName(key.scan);
    // Code 3 gives 'A' + 3 - 1, so "Ctrl+C". Backspace, Tab and Enter share this range with
    // Ctrl+letter and are left for CharacterKeyName to name by their own keys.
    if (key.code >= 1 && key.code <= 26 && key.code != code::kBackspace && key.code != code::kTab &&
        key.code != code::kEnter) {
        return "Ctrl+" + std::string(1, static_cast<char>('A' + key.code - 1));
    }
    if (key.code < 0x80) {
        // Kept in lower case, as typed; CharacterKeyName would turn it into a capital, and "a" and
        // "A" would read the same.
        if (key.code >= 'a' && key.code <= 'z') return std::string(1, static_cast<char>(key.code));
        std::string name = CharacterKeyName(key.code);
        if (!name.empty()) return name;
        // Reached by control codes above the letters that have no key name: 28 + 0x40 is 92, so
        // "Ctrl+\".
        return "Ctrl+" + std::string(1, static_cast<char>(key.code + 0x40));
    }
    std::string glyph;
    AppendUtf8(glyph, Cp437ToUnicode(key.code));
    return glyph;
}

std::string DosCodes(KeyPress key) {
    if (key.Extended()) return "0;" + std::to_string(key.scan);
    return std::to_string(key.code);
}

std::string ShownBytes(std::string_view bytes) {
    std::string out;
    for (const char ch : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and fall into the control
        // branch without this cast.
        const auto byte = static_cast<unsigned char>(ch);
        if (!out.empty()) out += ' ';
        if (byte == 0x1B) {
            out += "ESC";
        } else if (byte == 0x7F) {
            out += "DEL";
        } else if (byte == ' ') {
            out += "SP";
        } else if (byte < 0x20) {
            // Caret notation: byte 0x01 becomes "^A". Escape was taken earlier, so it does not
            // appear as "^[".
            out += '^';
            out += static_cast<char>(byte + 0x40);
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "x%02X", byte);
            out += hex;
        }
    }
    return out;
}

std::string HexBytes(std::string_view bytes) {
    std::string out;
    for (const char ch : bytes) {
        char hex[4];
        // The cast keeps a byte such as 0xE9 at two digits; a negative char would be widened to
        // eight and cut off by the buffer.
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(ch));
        if (!out.empty()) out += ' ';
        out += hex;
    }
    return out;
}

}  // namespace kestravon::console
