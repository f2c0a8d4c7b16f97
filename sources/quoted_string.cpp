/*
 * Writes text as a TOML basic string on one line and tells beforehand whether it needs escapes.
 * Both functions share IsControl, so a plain text is one that TomlString changes only by adding
 * the quotes.
 */
#include "sources/quoted_string.h"

#include <cstdio>

namespace kestravon::sources {

namespace {

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace

bool TomlStringIsPlain(std::string_view utf8) {
    unsigned escaped = 0;
    for (char c : utf8) {
        escaped |= c == '"' || c == '\\' || IsControl(static_cast<unsigned char>(c));
    }
    return escaped == 0;
}

std::string TomlString(std::string_view utf8) {
    std::string text = "\"";
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"') {
            text += "\\\"";
        } else if (c == '\\') {
            text += "\\\\";
        } else if (IsControl(byte)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", byte);
            text += escape;
        } else {
            text.push_back(c);
        }
    }
    return text + "\"";
}

}  // namespace kestravon::sources
