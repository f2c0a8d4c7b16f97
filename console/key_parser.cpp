#include "console/key_parser.h"

#include <algorithm>
#include <array>

#include "console/cp437.h"
#include "console/sequence_text.h"

namespace kestravon::console {

namespace {

// The control characters a terminal sends for keys.
constexpr std::uint8_t kBackspace = 0x08;
constexpr std::uint8_t kHorizontalTab = 0x09;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kDelete = 0x7F;

// xterm's modifier parameter: 1 + (shift 1 | alt 2 | ctrl 4 | meta 8). DOS knows one
// modifier per key and lets Alt win over Ctrl, Ctrl over Shift, as the BIOS does.
Modifier ModifierFromParameter(int parameter) {
    if (parameter < 2) return Modifier::kNone;
    const int bits = parameter - 1;
    if (bits & (2 | 8 | 32)) return Modifier::kAlt;  // 32: meta in kitty's numbering
    if (bits & 4) return Modifier::kCtrl;
    if (bits & 1) return Modifier::kShift;
    return Modifier::kNone;
}

Modifier Stronger(Modifier a, Modifier b) { return a > b ? a : b; }

// Plain, Ctrl and Alt codes of the grey keys; Shift leaves them as they are.
KeyPress EditingKey(Grey key, Modifier modifier) {
    const GreyKey& codes = kGreyKeys[static_cast<std::size_t>(key)];
    switch (modifier) {
        case Modifier::kCtrl:
            return ExtendedKey(codes.ctrl);
        case Modifier::kAlt:
            return ExtendedKey(codes.alt);
        default:
            return ExtendedKey(codes.plain);
    }
}

// A character with modifiers, as the CSI u and CSI 27;m;c~ forms report it.
// CSI u: https://sw.kovidgoyal.net/kitty/keyboard-protocol/ (its legacy-compatible form);
// CSI 27;m;c~: xterm's modifyOtherKeys,
// https://invisible-island.net/xterm/manpage/xterm.html#VT100-Widget-Resources:modifyOtherKeys
std::optional<KeyPress> ModifiedCharacter(char32_t ch, Modifier modifier) {
    switch (ch) {
        case kCarriageReturn:
            return modifier == Modifier::kAlt ? ExtendedKey(scan::kAltEnter)
                                              : PlainKey(code::kEnter);
        case kEscape:
            return modifier == Modifier::kAlt ? ExtendedKey(scan::kAltEsc) : PlainKey(code::kEsc);
        case kHorizontalTab:
            if (modifier == Modifier::kShift) return ExtendedKey(scan::kShiftTab);
            if (modifier == Modifier::kCtrl) return ExtendedKey(scan::kCtrlTab);
            if (modifier == Modifier::kAlt) return ExtendedKey(scan::kAltTab);
            return PlainKey(code::kTab);
        case kBackspace:
        case kDelete:
            if (modifier == Modifier::kAlt) return ExtendedKey(scan::kAltBackspace);
            if (modifier == Modifier::kCtrl) return PlainKey(code::kCtrlBackspace);
            return PlainKey(code::kBackspace);
        default:
            break;
    }
    if (modifier == Modifier::kAlt) {
        return ch < 0x80 ? AltKey(static_cast<std::uint8_t>(ch)) : std::nullopt;
    }
    if (modifier == Modifier::kCtrl && ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))) {
        return PlainKey(static_cast<std::uint8_t>(ch & 0x1F));
    }
    if (auto byte = UnicodeToCp437(ch)) return PlainKey(*byte);
    return std::nullopt;
}

// CSI n ~ and its modified CSI n;m ~: the VT220 editing and function keys as xterm sends
// them, https://invisible-island.net/xterm/ctlseqs/ctlseqs.html#h2-PC-Style-Function-Keys
std::optional<KeyPress> TildeKey(int number, Modifier modifier) {
    switch (number) {
        case 1:
        case 7:
            return EditingKey(Grey::kHome, modifier);
        case 2:
            return EditingKey(Grey::kIns, modifier);
        case 3:
            return EditingKey(Grey::kDel, modifier);
        case 4:
        case 8:
            return EditingKey(Grey::kEnd, modifier);
        case 5:
            return EditingKey(Grey::kPgUp, modifier);
        case 6:
            return EditingKey(Grey::kPgDn, modifier);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return FunctionKey(number - 10, modifier);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return FunctionKey(number - 11, modifier);
        case 23:
        case 24:
            return FunctionKey(number - 12, modifier);
        // F13..F20: what the Linux console and rxvt send for Shift+F3..Shift+F10.
        case 25:
        case 26:
            return FunctionKey(number - 22, Stronger(modifier, Modifier::kShift));
        case 28:
        case 29:
            return FunctionKey(number - 23, Stronger(modifier, Modifier::kShift));
        case 31:
        case 32:
        case 33:
        case 34:
            return FunctionKey(number - 24, Stronger(modifier, Modifier::kShift));
        default:
            return std::nullopt;
    }
}

// CSI A .. CSI H, CSI P .. CSI S and their CSI 1;m forms: the cursor keys, Home, End and
// F1..F4, https://invisible-island.net/xterm/ctlseqs/ctlseqs.html#h3-PC-Style-Function-Keys
std::optional<KeyPress> LetterKey(char final, Modifier modifier) {
    switch (final) {
        case 'A':
            return EditingKey(Grey::kUp, modifier);
        case 'B':
            return EditingKey(Grey::kDown, modifier);
        case 'C':
            return EditingKey(Grey::kRight, modifier);
        case 'D':
            return EditingKey(Grey::kLeft, modifier);
        case 'H':
            return EditingKey(Grey::kHome, modifier);
        case 'F':
            return EditingKey(Grey::kEnd, modifier);
        case 'P':
            return FunctionKey(1, modifier);
        case 'Q':
            return FunctionKey(2, modifier);
        case 'R':
            return FunctionKey(3, modifier);
        case 'S':
            return FunctionKey(4, modifier);
        default:
            return std::nullopt;
    }
}

// The keypad in application mode: SS3 followed by a letter (DECKPAM, ECMA-48 8.3.143 for
// SS3), https://invisible-island.net/xterm/ctlseqs/ctlseqs.html#h3-VT220-Style-Function-Keys
std::optional<KeyPress> KeypadKey(char final) {
    if (final == 'M') return PlainKey(code::kEnter);
    if (final >= 'p' && final <= 'y') return PlainKey(static_cast<std::uint8_t>('0' + final - 'p'));
    switch (final) {
        case 'j':
            return PlainKey('*');
        case 'k':
            return PlainKey('+');
        case 'l':
            return PlainKey(',');
        case 'm':
            return PlainKey('-');
        case 'n':
            return PlainKey('.');
        case 'o':
            return PlainKey('/');
        case 'X':
            return PlainKey('=');
        default:
            return std::nullopt;
    }
}

// held: a modifier known from elsewhere (an ESC in front), the stronger one wins.
std::optional<KeyPress> DecodeSequence(std::string_view parameters, char final, bool ss3,
                                       Modifier held = Modifier::kNone) {
    // Private markers start replies (device attributes, modes) and mouse reports: no keys.
    if (!parameters.empty() && parameters.front() >= '<' && parameters.front() <= '?') {
        return std::nullopt;
    }
    const std::vector<int> p = ParameterNumbers(parameters);
    const int first = p.empty() ? 0 : p[0];
    // Keys carry a number and a modifier (CSI 27;m;c~ and kitty's CSI c;m;t u one more);
    // anything longer is a report that happens to end in a key's final byte.
    const bool thirdAllowed = final == 'u' || (final == '~' && first == 27);
    if (p.size() > (thirdAllowed ? 3u : 2u)) return std::nullopt;
    if (ss3) {
        // "SS3 2 P" and "SS3 1;2 P": old xterm and konsole put the modifier here.
        const Modifier modifier = Stronger(ModifierFromParameter(p.back()), held);
        if (auto key = LetterKey(final, modifier)) return key;
        return KeypadKey(final);
    }
    const Modifier modifier = Stronger(ModifierFromParameter(p.size() > 1 ? p[1] : 1), held);
    switch (final) {
        case '~': {
            if (first == 27 && p.size() >= 3) {  // xterm modifyOtherKeys: CSI 27;m;c~
                return ModifiedCharacter(static_cast<char32_t>(p[2]), modifier);
            }
            return TildeKey(first, modifier);
        }
        // rxvt ends modified keys in ^ (Ctrl), @ (Ctrl+Shift) or $ (Shift).
        case '^':
        case '@':
            return TildeKey(first, Stronger(modifier, Modifier::kCtrl));
        case '$':
            return TildeKey(first, Stronger(modifier, Modifier::kShift));
        case 'Z':
            return ExtendedKey(scan::kShiftTab);
        case 'u':
            return ModifiedCharacter(static_cast<char32_t>(first), modifier);
        default:
            return LetterKey(final, modifier);
    }
}

bool IsFunctionKey(KeyPress key) {
    for (int n = 1; n <= 12; ++n) {
        for (const Modifier modifier :
             {Modifier::kNone, Modifier::kShift, Modifier::kCtrl, Modifier::kAlt}) {
            if (FunctionKey(n, modifier) == key) return true;
        }
    }
    return false;
}

bool IsFinalByte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
bool IsParameterByte(std::uint8_t byte) { return byte >= 0x30 && byte <= 0x3F; }
bool IsIntermediateByte(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x2F; }

ParsedKey KeyResult(KeyPress key, std::string& bytes) {
    return ParsedKey{ParsedKey::Kind::kKey, key, std::move(bytes)};
}
ParsedKey NotAKey(std::string& bytes) {
    return ParsedKey{ParsedKey::Kind::kNotAKey, {}, std::move(bytes)};
}
ParsedKey MaybeKey(std::optional<KeyPress> key, std::string& bytes) {
    return key ? KeyResult(*key, bytes) : NotAKey(bytes);
}

// Bytes of a sequence or string kept for decoding. A longer one is still read to its end,
// so its tail never turns into keys, but what lies beyond the bound is dropped.
constexpr std::size_t kMaxSequence = 64;
constexpr std::size_t kMaxString = 4096;

constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

bool IsPrivateMarker(std::uint8_t byte) { return byte >= '<' && byte <= '?'; }

// The digit whose key, held with Alt, a terminal sends as this byte (the digit with its
// eighth bit set); nullopt for other bytes.
std::optional<std::uint8_t> EightBitDigit(std::uint8_t byte) {
    if (byte < 0x80 + '0' || byte > 0x80 + '9') return std::nullopt;
    return static_cast<std::uint8_t>(byte - 0x80);
}

}  // namespace

std::optional<KeyPress> AltKey(std::uint8_t ascii) {
    if (const auto letter = AltLetterKey(static_cast<char>(ascii))) return letter;
    // Many terminals keep F1 and F10 for themselves: Alt+1..Alt+9, Alt+0 give F1..F10.
    if (ascii >= '1' && ascii <= '9') return FunctionKey(ascii - '0');
    if (ascii == '0') return FunctionKey(10);
    // The other keys that Alt gives a scan code of its own, by the byte that comes after ESC.
    struct AltKey {
        std::uint8_t ascii;
        std::uint8_t scanCode;
    };
    static constexpr AltKey kAltKeys[] = {
        {'-', scan::kAltMinus},
        {'=', scan::kAltEquals},
        {'[', scan::kAltLeftBracket},
        {']', scan::kAltRightBracket},
        {';', scan::kAltSemicolon},
        {'\'', scan::kAltApostrophe},
        {'`', scan::kAltBackquote},
        {'\\', scan::kAltBackslash},
        {',', scan::kAltComma},
        {'.', scan::kAltPeriod},
        {'/', scan::kAltSlash},
        {kCarriageReturn, scan::kAltEnter},
        {kLineFeed, scan::kAltEnter},
        {kHorizontalTab, scan::kAltTab},
        {kBackspace, scan::kAltBackspace},
        {kDelete, scan::kAltBackspace},
    };
    for (const AltKey& key : kAltKeys) {
        if (key.ascii == ascii) return ExtendedKey(key.scanCode);
    }
    return std::nullopt;
}

KeyParser::KeyParser(KeyStrings keyStrings, int escapeTimeoutMs)
    : keyStrings_(std::move(keyStrings)), escapeTimeoutMs_(escapeTimeoutMs) {}

std::optional<std::uint8_t> KeyParser::Take(ByteSource& source, int timeoutMs) {
    if (!lookahead_.empty()) {
        const std::uint8_t byte = lookahead_.front();
        lookahead_.pop_front();
        return byte;
    }
    return source.Next(timeoutMs);
}

ParsedKey KeyParser::Next(ByteSource& source, int firstByteTimeoutMs) {
    if (inPaste_) return Pasted(source, firstByteTimeoutMs);
    const auto first = Take(source, firstByteTimeoutMs);
    if (!first) return ParsedKey{};
    std::string bytes(1, static_cast<char>(*first));
    switch (*first) {
        case kEscape: {
            ParsedKey parsed = AfterEscape(source, bytes);
            if (parsed.bytes == kPasteStart) inPaste_ = true;
            return parsed;
        }
        case kCarriageReturn:
        case kLineFeed:
            return KeyResult(PlainKey(code::kEnter), bytes);
        case kBackspace:
        case kDelete:
            return KeyResult(PlainKey(code::kBackspace), bytes);
        case 0:
            return NotAKey(bytes);  // Ctrl+Space: DOS has no plain code for it
        default:
            break;
    }
    if (*first < 0x80) return KeyResult(PlainKey(*first), bytes);
    // Alt+digit with the eighth bit set, from a terminal in a locale that is not UTF-8.
    if (const auto digit = EightBitDigit(*first)) return MaybeKey(AltKey(*digit), bytes);
    return Utf8Text(source, bytes, *first, Utf8Use::kTyped);
}

// Pre: ESC has just been read. Alone it is Esc; a key behind it in the same read is that
// key with Alt (xterm's metaSendsEscape, rxvt and PuTTY), or the start of a sequence.
ParsedKey KeyParser::AfterEscape(ByteSource& source, std::string& bytes) {
    auto second = Take(source, 0);
    const bool sameRead = second.has_value();
    if (!second) second = Take(source, escapeTimeoutMs_);
    if (!second) return KeyResult(PlainKey(code::kEsc), bytes);
    if (*second == kEscape) {
        if (sameRead) {
            if (auto key = AltFunctionKey(source)) {
                bytes += key->bytes;
                return KeyResult(key->key, bytes);
            }
        }
        // Two Escs typed ahead are two Escs, not Alt+Esc; an Esc typed ahead of a key is
        // an Esc, then that key.
        PutBack(*second);
        return KeyResult(PlainKey(code::kEsc), bytes);
    }
    bytes.push_back(static_cast<char>(*second));
    if (*second >= 0x80) return Utf8Text(source, bytes, *second, Utf8Use::kAfterEscape);
    if (*second == '[' || *second == 'O' || *second == 'P' || *second == ']' || *second == '_') {
        // Alone, these are Alt+[ / Alt+O / ...; with bytes right behind, a sequence.
        const auto third = Take(source, escapeTimeoutMs_);
        if (!third) return MaybeKey(AltKey(*second), bytes);
        PutBack(*third);
        if (*second == '[') return ControlSequence(source, bytes, false);
        if (*second == 'O') return ControlSequence(source, bytes, true);
        return ControlString(source, bytes);
    }
    return MaybeKey(AltKey(*second), bytes);
}

std::optional<KeyParser::AltFunction> KeyParser::AltFunctionKey(ByteSource& source) {
    // The bytes already there behind the second ESC, up to a final byte; rxvt's Shift forms
    // end in '$'.
    std::string ahead(1, static_cast<char>(kEscape));
    std::string parameters;
    std::optional<KeyPress> key;
    auto byte = Take(source, 0);
    if (byte) ahead.push_back(static_cast<char>(*byte));
    if (byte && (*byte == '[' || *byte == 'O')) {
        const bool ss3 = *byte == 'O';
        while (ahead.size() < kMaxAltFunction && (byte = Take(source, 0))) {
            ahead.push_back(static_cast<char>(*byte));
            if (IsParameterByte(*byte)) {
                parameters.push_back(static_cast<char>(*byte));
                continue;
            }
            if (IsFinalByte(*byte) || *byte == '$') {
                key = DecodeSequence(parameters, static_cast<char>(*byte), ss3, Modifier::kAlt);
            }
            break;
        }
    }
    if (key && IsFunctionKey(*key)) return AltFunction{*key, ahead};
    // No F-key: every byte is read again, after the first ESC.
    for (auto at = ahead.rbegin(); at + 1 != ahead.rend(); ++at) {
        PutBack(static_cast<std::uint8_t>(*at));
    }
    return std::nullopt;
}

// Pre: ESC [ (CSI) or ESC O (SS3) has just been read. A control sequence as ECMA-48 5.4
// shapes it: parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, one final byte
// 0x40-0x7E (https://ecma-international.org/publications-and-standards/standards/ecma-48/).
ParsedKey KeyParser::ControlSequence(ByteSource& source, std::string& bytes, bool ss3) {
    std::string parameters;
    auto byte = Take(source, escapeTimeoutMs_);
    if (byte && *byte == '[' && !ss3) {
        // The Linux console's F1..F5: CSI [A .. CSI [E.
        bytes.push_back('[');
        const auto letter = Take(source, escapeTimeoutMs_);
        if (!letter) return NotAKey(bytes);
        bytes.push_back(static_cast<char>(*letter));
        if (*letter >= 'A' && *letter <= 'E')
            return KeyResult(FunctionKey(*letter - 'A' + 1, Modifier::kNone), bytes);
        return NotAKey(bytes);
    }
    // A private marker starts a reply or a mouse report, never a key: such a sequence may
    // come slowly over a slow link, and its tail must not be taken for typed keys.
    const int timeoutMs = byte && IsPrivateMarker(*byte) && !ss3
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
        if (IsParameterByte(*byte)) {
            keep(*byte, true);
        } else if (*byte == '$' && !ss3 && !overlong) {
            // rxvt's Shift forms end in '$'; elsewhere '$' is an intermediate byte.
            bytes.push_back('$');
            const auto after = Take(source, timeoutMs);
            if (!after || !IsFinalByte(*after)) {
                if (after) PutBack(*after);
                return MaybeKey(DecodeSequence(parameters, '$', false), bytes);
            }
            bytes.push_back(static_cast<char>(*after));
            return NotAKey(bytes);  // a reply such as DECRQM's CSI ... $ y
        } else if (IsIntermediateByte(*byte)) {
            keep(*byte, false);
        } else if (IsFinalByte(*byte)) {
            if (overlong) return NotAKey(bytes);
            bytes.push_back(static_cast<char>(*byte));
            if (auto key = DecodeSequence(parameters, static_cast<char>(*byte), ss3)) {
                return KeyResult(*key, bytes);
            }
            return FromKeyStrings(bytes);
        } else {
            // A control byte breaks the sequence off; it starts the next key.
            PutBack(*byte);
            return NotAKey(bytes);
        }
        byte = Take(source, timeoutMs);
    }
    return NotAKey(bytes);
}

// Pre: ESC P, ESC ], ESC _ or ESC ^ has just been read. A control string (ECMA-48 5.6,
// 8.3.27 DCS, 8.3.89 OSC, 8.3.2 APC, 8.3.94 PM), ended by ST (ESC \) or, as xterm
// allows, BEL.
ParsedKey KeyParser::ControlString(ByteSource& source, std::string& bytes) {
    // DCS, OSC and APC strings only come as replies to queries; they end in ST or BEL.
    // One longer than the bound is read to its end all the same, its excess dropped.
    for (;;) {
        const auto byte = Take(source, escapeTimeoutMs_);
        if (!byte || *byte == 0x07) return NotAKey(bytes);
        if (*byte == kEscape) {
            const auto after = Take(source, escapeTimeoutMs_);
            if (after && *after == '\\') {
                bytes.append("\x1b\\");
                return NotAKey(bytes);
            }
            if (after) PutBack(*after);
            PutBack(kEscape);
            return NotAKey(bytes);
        }
        if (bytes.size() < kMaxString) bytes.push_back(static_cast<char>(*byte));
    }
}

// Pre: CSI 200 ~ has just been read. Bracketed paste, up to CSI 201 ~:
// https://invisible-island.net/xterm/ctlseqs/ctlseqs.html#h2-Bracketed-Paste-Mode
ParsedKey KeyParser::Pasted(ByteSource& source, int firstByteTimeoutMs) {
    // Pasted text is typed text: its characters and line ends are keys, but nothing in it
    // acts as a command it does not spell out (Esc, Backspace, a control or function key).
    const int timeoutMs =
        firstByteTimeoutMs < 0 ? kPasteGapMs : std::max(firstByteTimeoutMs, kPasteGapMs);
    const auto first = Take(source, timeoutMs);
    if (!first) {
        // The end of the paste never came: what follows is typed again.
        inPaste_ = false;
        return firstByteTimeoutMs < 0 ? Next(source, firstByteTimeoutMs) : ParsedKey{};
    }
    std::string bytes(1, static_cast<char>(*first));
    switch (*first) {
        case kEscape: {
            const auto second = Take(source, escapeTimeoutMs_);
            if (!second || *second != '[') {
                if (second) PutBack(*second);
                return NotAKey(bytes);
            }
            bytes.push_back('[');
            ParsedKey sequence = ControlSequence(source, bytes, false);
            if (sequence.bytes == kPasteEnd) inPaste_ = false;
            return NotAKey(sequence.bytes);
        }
        case kCarriageReturn: {
            const auto after = Take(source, 0);
            if (after && *after != kLineFeed) PutBack(*after);
            if (after && *after == kLineFeed) bytes.push_back('\n');
            return KeyResult(PlainKey(code::kEnter), bytes);
        }
        case kLineFeed:
            return KeyResult(PlainKey(code::kEnter), bytes);
        case kHorizontalTab:
            return KeyResult(PlainKey(code::kTab), bytes);
        default:
            break;
    }
    if (*first < 0x20 || *first == kDelete) return NotAKey(bytes);
    if (*first < 0x80) return KeyResult(PlainKey(*first), bytes);
    return Utf8Text(source, bytes, *first, Utf8Use::kPasted);
}

ParsedKey KeyParser::Utf8Text(ByteSource& source, std::string& bytes, std::uint8_t lead,
                              Utf8Use use) {
    const int extra = (lead & 0xE0) == 0xC0   ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    if (extra < 0) return NotAKey(bytes);
    std::string text(1, static_cast<char>(lead));
    for (int i = 0; i < extra; ++i) {
        const auto byte = Take(source, escapeTimeoutMs_);
        if (!byte) return NotAKey(bytes);
        if ((*byte & 0xC0) != 0x80) {
            PutBack(*byte);
            return NotAKey(bytes);
        }
        text.push_back(static_cast<char>(*byte));
        bytes.push_back(static_cast<char>(*byte));
    }
    std::size_t length = 0;
    const auto ch = DecodeUtf8(text, length);
    if (!ch || use == Utf8Use::kAfterEscape) return NotAKey(bytes);
    // xterm and mlterm as they come send Alt+digit as the digit with the eighth bit set,
    // which a UTF-8 locale turns into U+00B0..U+00B9 ("°", "±", "²", ...). Typed, they are
    // Alt+digit: no field takes these characters. Pasted, they stay text.
    if (*ch < 0x100 && use == Utf8Use::kTyped) {
        if (const auto digit = EightBitDigit(static_cast<std::uint8_t>(*ch))) {
            return MaybeKey(AltKey(*digit), bytes);
        }
    }
    if (auto byte = UnicodeToCp437(*ch)) return KeyResult(PlainKey(*byte), bytes);
    return NotAKey(bytes);
}

ParsedKey KeyParser::FromKeyStrings(std::string& bytes) const {
    for (const auto& [sequence, key] : keyStrings_) {
        if (sequence == bytes) return KeyResult(key, bytes);
    }
    return NotAKey(bytes);
}

}  // namespace kestravon::console
