#include "console/key_parser.h"

#include <algorithm>
#include <array>

#include "console/cp437.h"
#include "console/sequence_text.h"

namespace kestravon::console {

namespace {

// xterm's modifier parameter: 1 + (shift 1 | alt 2 | ctrl 4 | meta 8). DOS knows one
// modifier per key and lets Alt win over Ctrl, Ctrl over Shift, as the BIOS does.
Modifier modifierFromParameter(int parameter) {
    if (parameter < 2) return Modifier::kNone;
    const int bits = parameter - 1;
    if (bits & (2 | 8 | 32)) return Modifier::kAlt;  // 32: meta in kitty's numbering
    if (bits & 4) return Modifier::kCtrl;
    if (bits & 1) return Modifier::kShift;
    return Modifier::kNone;
}

Modifier stronger(Modifier a, Modifier b) { return a > b ? a : b; }

enum class Editing { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel };

// Plain, Ctrl and Alt codes of the grey keys; Shift leaves them as they are.
KeyPress editingKey(Editing key, Modifier modifier) {
    struct Codes {
        std::uint8_t plain, ctrl, alt;
    };
    constexpr std::array<Codes, 10> kCodes{{
        {scan::kUp, 141, 152},
        {scan::kDown, 145, 160},
        {scan::kLeft, 115, 155},
        {scan::kRight, 116, 157},
        {scan::kHome, 119, 151},
        {scan::kEnd, 117, 159},
        {scan::kPgUp, 132, 153},
        {scan::kPgDn, 118, 161},
        {scan::kIns, 146, 162},
        {scan::kDel, 147, 163},
    }};
    const Codes& codes = kCodes[static_cast<std::size_t>(key)];
    switch (modifier) {
        case Modifier::kCtrl:
            return extendedKey(codes.ctrl);
        case Modifier::kAlt:
            return extendedKey(codes.alt);
        default:
            return extendedKey(codes.plain);
    }
}

// A character with modifiers, as the CSI u and CSI 27;m;c~ forms report it.
std::optional<KeyPress> modifiedCharacter(char32_t ch, Modifier modifier) {
    switch (ch) {
        case 13:
            return modifier == Modifier::kAlt ? extendedKey(28) : plainKey(code::kEnter);
        case 27:
            return modifier == Modifier::kAlt ? extendedKey(1) : plainKey(code::kEsc);
        case 9:
            if (modifier == Modifier::kShift) return extendedKey(15);
            if (modifier == Modifier::kCtrl) return extendedKey(148);
            if (modifier == Modifier::kAlt) return extendedKey(165);
            return plainKey(code::kTab);
        case 8:
        case 127:
            if (modifier == Modifier::kAlt) return extendedKey(14);
            if (modifier == Modifier::kCtrl) return plainKey(127);
            return plainKey(code::kBackspace);
        default:
            break;
    }
    if (modifier == Modifier::kAlt) {
        return ch < 0x80 ? altKey(static_cast<std::uint8_t>(ch)) : std::nullopt;
    }
    if (modifier == Modifier::kCtrl && ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))) {
        return plainKey(static_cast<std::uint8_t>(ch & 0x1F));
    }
    if (auto byte = unicodeToCp437(ch)) return plainKey(*byte);
    return std::nullopt;
}

std::optional<KeyPress> tildeKey(int number, Modifier modifier) {
    switch (number) {
        case 1:
        case 7:
            return editingKey(Editing::kHome, modifier);
        case 2:
            return editingKey(Editing::kIns, modifier);
        case 3:
            return editingKey(Editing::kDel, modifier);
        case 4:
        case 8:
            return editingKey(Editing::kEnd, modifier);
        case 5:
            return editingKey(Editing::kPgUp, modifier);
        case 6:
            return editingKey(Editing::kPgDn, modifier);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return functionKey(number - 10, modifier);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return functionKey(number - 11, modifier);
        case 23:
        case 24:
            return functionKey(number - 12, modifier);
        // F13..F20: what the Linux console and rxvt send for Shift+F3..Shift+F10.
        case 25:
        case 26:
            return functionKey(number - 22, stronger(modifier, Modifier::kShift));
        case 28:
        case 29:
            return functionKey(number - 23, stronger(modifier, Modifier::kShift));
        case 31:
        case 32:
        case 33:
        case 34:
            return functionKey(number - 24, stronger(modifier, Modifier::kShift));
        default:
            return std::nullopt;
    }
}

std::optional<KeyPress> letterKey(char final, Modifier modifier) {
    switch (final) {
        case 'A':
            return editingKey(Editing::kUp, modifier);
        case 'B':
            return editingKey(Editing::kDown, modifier);
        case 'C':
            return editingKey(Editing::kRight, modifier);
        case 'D':
            return editingKey(Editing::kLeft, modifier);
        case 'H':
            return editingKey(Editing::kHome, modifier);
        case 'F':
            return editingKey(Editing::kEnd, modifier);
        case 'P':
            return functionKey(1, modifier);
        case 'Q':
            return functionKey(2, modifier);
        case 'R':
            return functionKey(3, modifier);
        case 'S':
            return functionKey(4, modifier);
        default:
            return std::nullopt;
    }
}

// The keypad in application mode: SS3 followed by a letter.
std::optional<KeyPress> keypadKey(char final) {
    if (final == 'M') return plainKey(code::kEnter);
    if (final >= 'p' && final <= 'y') return plainKey(static_cast<std::uint8_t>('0' + final - 'p'));
    switch (final) {
        case 'j':
            return plainKey('*');
        case 'k':
            return plainKey('+');
        case 'l':
            return plainKey(',');
        case 'm':
            return plainKey('-');
        case 'n':
            return plainKey('.');
        case 'o':
            return plainKey('/');
        case 'X':
            return plainKey('=');
        default:
            return std::nullopt;
    }
}

std::optional<KeyPress> decodeSequence(std::string_view parameters, char final, bool ss3) {
    // Private markers start replies (device attributes, modes) and mouse reports: no keys.
    if (!parameters.empty() && parameters.front() >= '<' && parameters.front() <= '?') {
        return std::nullopt;
    }
    const std::vector<int> p = parameterNumbers(parameters);
    const int first = p.empty() ? 0 : p[0];
    // Keys carry a number and a modifier (CSI 27;m;c~ and kitty's CSI c;m;t u one more);
    // anything longer is a report that happens to end in a key's final byte.
    const bool thirdAllowed = final == 'u' || (final == '~' && first == 27);
    if (p.size() > (thirdAllowed ? 3u : 2u)) return std::nullopt;
    if (ss3) {
        // "SS3 2 P" and "SS3 1;2 P": old xterm and konsole put the modifier here.
        const Modifier modifier = modifierFromParameter(p.back());
        if (auto key = letterKey(final, modifier)) return key;
        return keypadKey(final);
    }
    const Modifier modifier = modifierFromParameter(p.size() > 1 ? p[1] : 1);
    switch (final) {
        case '~': {
            if (first == 27 && p.size() >= 3) {  // xterm modifyOtherKeys: CSI 27;m;c~
                return modifiedCharacter(static_cast<char32_t>(p[2]), modifier);
            }
            return tildeKey(first, modifier);
        }
        // rxvt ends modified keys in ^ (Ctrl), @ (Ctrl+Shift) or $ (Shift).
        case '^':
        case '@':
            return tildeKey(first, stronger(modifier, Modifier::kCtrl));
        case '$':
            return tildeKey(first, stronger(modifier, Modifier::kShift));
        case 'Z':
            return extendedKey(15);  // Shift+Tab
        case 'u':
            return modifiedCharacter(static_cast<char32_t>(first), modifier);
        default:
            return letterKey(final, modifier);
    }
}

bool isFinalByte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
bool isParameterByte(std::uint8_t byte) { return byte >= 0x30 && byte <= 0x3F; }
bool isIntermediateByte(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x2F; }

ParsedKey keyResult(KeyPress key, std::string& bytes) {
    return ParsedKey{ParsedKey::Kind::kKey, key, std::move(bytes)};
}
ParsedKey notAKey(std::string& bytes) {
    return ParsedKey{ParsedKey::Kind::kNotAKey, {}, std::move(bytes)};
}
ParsedKey maybeKey(std::optional<KeyPress> key, std::string& bytes) {
    return key ? keyResult(*key, bytes) : notAKey(bytes);
}

// Bytes of a sequence or string kept for decoding. A longer one is still read to its end,
// so its tail never turns into keys, but what lies beyond the bound is dropped.
constexpr std::size_t kMaxSequence = 64;
constexpr std::size_t kMaxString = 4096;

constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

bool isPrivateMarker(std::uint8_t byte) { return byte >= '<' && byte <= '?'; }

// The digit whose key, held with Alt, a terminal sends as this byte (the digit with its
// eighth bit set); nullopt for other bytes.
std::optional<std::uint8_t> eightBitDigit(std::uint8_t byte) {
    if (byte < 0x80 + '0' || byte > 0x80 + '9') return std::nullopt;
    return static_cast<std::uint8_t>(byte - 0x80);
}

}  // namespace

std::optional<KeyPress> altKey(std::uint8_t ascii) {
    // Scan codes of the letter keys, row by row of the keyboard.
    constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    constexpr std::uint8_t kRowStart[] = {16, 30, 44};
    if (ascii >= 'A' && ascii <= 'Z') ascii = static_cast<std::uint8_t>(ascii - 'A' + 'a');
    for (std::size_t row = 0; row < 3; ++row) {
        const auto at = kRows[row].find(static_cast<char>(ascii));
        if (at != std::string_view::npos) {
            return extendedKey(static_cast<std::uint8_t>(kRowStart[row] + at));
        }
    }
    // Many terminals keep F1 and F10 for themselves: Alt+1..Alt+9, Alt+0 give F1..F10.
    if (ascii >= '1' && ascii <= '9') return functionKey(ascii - '0');
    if (ascii == '0') return functionKey(10);
    switch (ascii) {
        case '-':
            return extendedKey(130);
        case '=':
            return extendedKey(131);
        case '[':
            return extendedKey(26);
        case ']':
            return extendedKey(27);
        case ';':
            return extendedKey(39);
        case '\'':
            return extendedKey(40);
        case '`':
            return extendedKey(41);
        case '\\':
            return extendedKey(43);
        case ',':
            return extendedKey(51);
        case '.':
            return extendedKey(52);
        case '/':
            return extendedKey(53);
        case '\r':
        case '\n':
            return extendedKey(28);
        case '\t':
            return extendedKey(165);
        case 8:
        case 127:
            return extendedKey(14);
        default:
            return std::nullopt;
    }
}

KeyParser::KeyParser(KeyStrings keyStrings, int escapeTimeoutMs)
    : keyStrings_(std::move(keyStrings)), escapeTimeoutMs_(escapeTimeoutMs) {}

std::optional<std::uint8_t> KeyParser::take(ByteSource& source, int timeoutMs) {
    if (!lookahead_.empty()) {
        const std::uint8_t byte = lookahead_.front();
        lookahead_.pop_front();
        return byte;
    }
    return source.next(timeoutMs);
}

ParsedKey KeyParser::next(ByteSource& source, int firstByteTimeoutMs) {
    if (inPaste_) return pasted(source, firstByteTimeoutMs);
    const auto first = take(source, firstByteTimeoutMs);
    if (!first) return ParsedKey{};
    std::string bytes(1, static_cast<char>(*first));
    switch (*first) {
        case 0x1B: {
            ParsedKey parsed = afterEscape(source, bytes);
            if (parsed.bytes == kPasteStart) inPaste_ = true;
            return parsed;
        }
        case '\r':
        case '\n':
            return keyResult(plainKey(code::kEnter), bytes);
        case 8:
        case 127:
            return keyResult(plainKey(code::kBackspace), bytes);
        case 0:
            return notAKey(bytes);  // Ctrl+Space: DOS has no plain code for it
        default:
            break;
    }
    if (*first < 0x80) return keyResult(plainKey(*first), bytes);
    // Alt+digit with the eighth bit set, from a terminal in a locale that is not UTF-8.
    if (const auto digit = eightBitDigit(*first)) return maybeKey(altKey(*digit), bytes);
    return utf8Text(source, bytes, *first, Utf8Use::kTyped);
}

ParsedKey KeyParser::afterEscape(ByteSource& source, std::string& bytes) {
    const auto second = take(source, escapeTimeoutMs_);
    if (!second) return keyResult(plainKey(code::kEsc), bytes);
    if (*second == 0x1B) {
        // Two Escs typed ahead are two Escs, not Alt+Esc.
        putBack(*second);
        return keyResult(plainKey(code::kEsc), bytes);
    }
    bytes.push_back(static_cast<char>(*second));
    if (*second >= 0x80) return utf8Text(source, bytes, *second, Utf8Use::kAfterEscape);
    if (*second == '[' || *second == 'O' || *second == 'P' || *second == ']' || *second == '_') {
        // Alone, these are Alt+[ / Alt+O / ...; with bytes right behind, a sequence.
        const auto third = take(source, escapeTimeoutMs_);
        if (!third) return maybeKey(altKey(*second), bytes);
        putBack(*third);
        if (*second == '[') return controlSequence(source, bytes, false);
        if (*second == 'O') return controlSequence(source, bytes, true);
        return controlString(source, bytes);
    }
    return maybeKey(altKey(*second), bytes);
}

ParsedKey KeyParser::controlSequence(ByteSource& source, std::string& bytes, bool ss3) {
    std::string parameters;
    auto byte = take(source, escapeTimeoutMs_);
    if (byte && *byte == '[' && !ss3) {
        // The Linux console's F1..F5: CSI [A .. CSI [E.
        bytes.push_back('[');
        const auto letter = take(source, escapeTimeoutMs_);
        if (!letter) return notAKey(bytes);
        bytes.push_back(static_cast<char>(*letter));
        if (*letter >= 'A' && *letter <= 'E')
            return keyResult(functionKey(*letter - 'A' + 1, Modifier::kNone), bytes);
        return notAKey(bytes);
    }
    // A private marker starts a reply or a mouse report, never a key: such a sequence may
    // come slowly over a slow link, and its tail must not be taken for typed keys.
    const int timeoutMs = byte && isPrivateMarker(*byte) && !ss3
                              ? std::max(escapeTimeoutMs_, kReplyTimeoutMs)
                              : escapeTimeoutMs_;
    bool overlong = false;
    const auto keep = [&](std::uint8_t b, bool parameter) {
        if (bytes.size() >= kMaxSequence) {
            overlong = true;
            return;
        }
        bytes.push_back(static_cast<char>(b));
        if (parameter) parameters.push_back(static_cast<char>(b));
    };
    while (byte) {
        if (isParameterByte(*byte)) {
            keep(*byte, true);
        } else if (*byte == '$' && !ss3 && !overlong) {
            // rxvt's Shift forms end in '$'; elsewhere '$' is an intermediate byte.
            bytes.push_back('$');
            const auto after = take(source, timeoutMs);
            if (!after || !isFinalByte(*after)) {
                if (after) putBack(*after);
                return maybeKey(decodeSequence(parameters, '$', false), bytes);
            }
            bytes.push_back(static_cast<char>(*after));
            return notAKey(bytes);  // a reply such as DECRQM's CSI ... $ y
        } else if (isIntermediateByte(*byte)) {
            keep(*byte, false);
        } else if (isFinalByte(*byte)) {
            if (overlong) return notAKey(bytes);
            bytes.push_back(static_cast<char>(*byte));
            if (auto key = decodeSequence(parameters, static_cast<char>(*byte), ss3)) {
                return keyResult(*key, bytes);
            }
            return fromKeyStrings(bytes);
        } else {
            // A control byte breaks the sequence off; it starts the next key.
            putBack(*byte);
            return notAKey(bytes);
        }
        byte = take(source, timeoutMs);
    }
    return notAKey(bytes);
}

ParsedKey KeyParser::controlString(ByteSource& source, std::string& bytes) {
    // DCS, OSC and APC strings only come as replies to queries; they end in ST or BEL.
    // One longer than the bound is read to its end all the same, its excess dropped.
    for (;;) {
        const auto byte = take(source, escapeTimeoutMs_);
        if (!byte || *byte == 0x07) return notAKey(bytes);
        if (*byte == 0x1B) {
            const auto after = take(source, escapeTimeoutMs_);
            if (after && *after == '\\') {
                bytes.append("\x1b\\");
                return notAKey(bytes);
            }
            if (after) putBack(*after);
            putBack(0x1B);
            return notAKey(bytes);
        }
        if (bytes.size() < kMaxString) bytes.push_back(static_cast<char>(*byte));
    }
}

ParsedKey KeyParser::pasted(ByteSource& source, int firstByteTimeoutMs) {
    // Pasted text is typed text: its characters and line ends are keys, but nothing in it
    // acts as a command it does not spell out (Esc, Backspace, a control or function key).
    const int timeoutMs =
        firstByteTimeoutMs < 0 ? kPasteGapMs : std::max(firstByteTimeoutMs, kPasteGapMs);
    const auto first = take(source, timeoutMs);
    if (!first) {
        // The end of the paste never came: what follows is typed again.
        inPaste_ = false;
        return firstByteTimeoutMs < 0 ? next(source, firstByteTimeoutMs) : ParsedKey{};
    }
    std::string bytes(1, static_cast<char>(*first));
    switch (*first) {
        case 0x1B: {
            const auto second = take(source, escapeTimeoutMs_);
            if (!second || *second != '[') {
                if (second) putBack(*second);
                return notAKey(bytes);
            }
            bytes.push_back('[');
            ParsedKey sequence = controlSequence(source, bytes, false);
            if (sequence.bytes == kPasteEnd) inPaste_ = false;
            return notAKey(sequence.bytes);
        }
        case '\r': {
            const auto after = take(source, 0);
            if (after && *after != '\n') putBack(*after);
            if (after && *after == '\n') bytes.push_back('\n');
            return keyResult(plainKey(code::kEnter), bytes);
        }
        case '\n':
            return keyResult(plainKey(code::kEnter), bytes);
        case '\t':
            return keyResult(plainKey(code::kTab), bytes);
        default:
            break;
    }
    if (*first < 0x20 || *first == 0x7F) return notAKey(bytes);
    if (*first < 0x80) return keyResult(plainKey(*first), bytes);
    return utf8Text(source, bytes, *first, Utf8Use::kPasted);
}

ParsedKey KeyParser::utf8Text(ByteSource& source, std::string& bytes, std::uint8_t lead,
                              Utf8Use use) {
    const int extra = (lead & 0xE0) == 0xC0   ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    if (extra < 0) return notAKey(bytes);
    std::string text(1, static_cast<char>(lead));
    for (int i = 0; i < extra; ++i) {
        const auto byte = take(source, escapeTimeoutMs_);
        if (!byte) return notAKey(bytes);
        if ((*byte & 0xC0) != 0x80) {
            putBack(*byte);
            return notAKey(bytes);
        }
        text.push_back(static_cast<char>(*byte));
        bytes.push_back(static_cast<char>(*byte));
    }
    std::size_t length = 0;
    const auto ch = decodeUtf8(text, length);
    if (!ch || use == Utf8Use::kAfterEscape) return notAKey(bytes);
    // xterm and mlterm as they come send Alt+digit as the digit with the eighth bit set,
    // which a UTF-8 locale turns into U+00B0..U+00B9 ("°", "±", "²", ...). Typed, they are
    // Alt+digit: no field takes these characters. Pasted, they stay text.
    if (*ch < 0x100 && use == Utf8Use::kTyped) {
        if (const auto digit = eightBitDigit(static_cast<std::uint8_t>(*ch))) {
            return maybeKey(altKey(*digit), bytes);
        }
    }
    if (auto byte = unicodeToCp437(*ch)) return keyResult(plainKey(*byte), bytes);
    return notAKey(bytes);
}

ParsedKey KeyParser::fromKeyStrings(std::string& bytes) const {
    for (const auto& [sequence, key] : keyStrings_) {
        if (sequence == bytes) return keyResult(key, bytes);
    }
    return notAKey(bytes);
}

}  // namespace kestravon::console
