/*
 * Converts text between code page 437 bytes and UTF-8. Towards UTF-8, runs of printable ASCII are
 * copied whole and other bytes go through the table and AppendUtf8, with a flag deciding whether
 * line breaks and tabs stay controls or become glyphs. The other way, DecodeUtf8 takes one
 * character at a time and UnicodeToCp437 searches for its byte; what cannot be converted becomes a
 * question mark.
 */
#include "console/cp437.h"

#include <algorithm>

namespace kestravon::console {

std::optional<std::uint8_t> UnicodeToCp437(char32_t ch) {
    if (ch >= 0x20 && ch < 0x7F) return static_cast<std::uint8_t>(ch);
    for (int byte = 0x80; byte < 256; ++byte) {
        if (kCp437ToUnicode[static_cast<std::size_t>(byte)] == ch) {
            return static_cast<std::uint8_t>(byte);
        }
    }
    // The bytes below 0x20 have glyphs too, such as the smiling face at 0x01. Byte 0 is never a
    // result.
    for (int byte = 1; byte < 0x20; ++byte) {
        if (kCp437ToUnicode[static_cast<std::size_t>(byte)] == ch) {
            return static_cast<std::uint8_t>(byte);
        }
    }
    // Neither loop visits 0x7F, so its glyph, the house, is matched here.
    if (ch == 0x2302) return 0x7F;
    // Look-alikes that keyboards and editors produce for characters code page 437 has.
    if (ch == 0x03BC) return 0xE6;  // Greek small mu for the micro sign
    if (ch == 0x00DF) return 0xE1;  // sharp s shares the beta glyph
    return std::nullopt;
}

// On failure length is 0, so the caller must decide how far to move on. Example: E2 82 AC starts
// with 2, becomes 0x82, then 0x20AC, with length 3.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& length) {
    length = 0;
    if (text.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[0]);
    int extra = 0;
    char32_t ch = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        ch = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        ch = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        ch = lead & 0x07;
    } else {
        // A continuation byte (0x80..0xBF) or 0xF8 and above cannot start a character.
        return std::nullopt;
    }
    // Checked before the loop, which would otherwise read past the end of a cut-off sequence.
    if (text.size() < static_cast<std::size_t>(extra) + 1) return std::nullopt;
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        ch = (ch << 6) | (next & 0x3F);
    }
    length = static_cast<std::size_t>(extra) + 1;
    return ch;
}

// U+00E9 gives C3 A9: the top bits, 3, go into the lead byte and the low six, 0x29, into the next.
// ch must not exceed 0x10FFFF, as the last branch does not check it.
void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

namespace {

bool IsPrintableAscii(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    // 0x7F is left out because code page 437 has a glyph there.
    return b >= 0x20 && b < 0x7F;
}

std::string ToUtf8(std::string_view bytes, bool keepTextControls) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Printable ASCII is itself, and most text is nothing else: taken a run at a time.
        std::size_t end = at;
        while (end < bytes.size() && IsPrintableAscii(bytes[end])) ++end;
        out.append(bytes.substr(at, end - at));
        if (end == bytes.size()) break;
        const auto b = static_cast<unsigned char>(bytes[end]);
        // With the flag, 0x0A stays a line feed; without it, it becomes the glyph of that byte.
        if (keepTextControls && (b == '\r' || b == '\n' || b == '\t')) {
            out.push_back(bytes[end]);
        } else {
            AppendUtf8(out, Cp437ToUnicode(b));
        }
        at = end + 1;
    }
    return out;
}

}  // namespace

std::string Cp437ToUtf8(std::string_view bytes) { return ToUtf8(bytes, true); }

std::string Cp437GlyphsToUtf8(std::string_view bytes) { return ToUtf8(bytes, false); }

// When true, Cp437GlyphsToUtf8 would return the bytes unchanged. Empty text counts as ASCII.
bool Cp437GlyphsAreAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), IsPrintableAscii);
}

std::string Utf8ToCp437(std::string_view text) {
    std::string out;
    // Enough for the whole result: each turn takes at least one byte and adds exactly one.
    out.reserve(text.size());
    while (!text.empty()) {
        std::size_t length = 0;
        const auto ch = DecodeUtf8(text, length);
        if (!ch) {
            out.push_back('?');
            // Only one byte is skipped, so reading resumes at the very next one: a cut-off E2 82
            // gives two question marks.
            text.remove_prefix(1);
            continue;
        }
        text.remove_prefix(length);
        // Controls pass through before the lookup, which deals in glyphs, so line breaks survive.
        if (*ch < 0x20 || *ch == 0x7F) {
            out.push_back(static_cast<char>(*ch));
        } else if (auto byte = UnicodeToCp437(*ch)) {
            out.push_back(static_cast<char>(*byte));
        } else {
            out.push_back('?');
        }
    }
    return out;
}

}  // namespace kestravon::console
