#include "sources/quoted_string.h"

#include <cstdio>

namespace kestravon::sources {

std::string tomlString(std::string_view utf8) {
    std::string text = "\"";
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"') {
            text += "\\\"";
        } else if (c == '\\') {
            text += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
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
