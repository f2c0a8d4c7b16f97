/*
 * Converts text between UTF-8 and code page 437 one character at a time, and cuts source text into
 * numbered lines. Conversion to catalog bytes can fail and then yields no partial result; the way
 * back accepts every byte.
 */
#include "sources/catalog_text.h"

#include <cstdio>
#include <vector>

#include "console/cp437.h"
#include "console/text_lines.h"

namespace kestravon::sources {

std::optional<std::string> ToCatalogText(std::string_view utf8, TextError* error) {
    std::string bytes;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t length = 0;
        const auto ch = console::DecodeUtf8(utf8.substr(i), length);
        if (!ch) {
            if (error) *error = {i, "the text is not valid UTF-8"};
            return std::nullopt;
        }
        std::optional<std::uint8_t> byte;
        // Zero is mapped by hand in both directions, so that byte 0 survives a round trip.
        if (*ch == 0) {
            byte = 0;
        } else {
            byte = console::UnicodeToCp437(*ch);
        }
        if (!byte) {
            if (error) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*ch));
                std::string shown;
                // Control characters are named by code only, since printing them would disturb the
                // message. A euro sign gives: character U+20AC "€" is not in code page 437.
                if (*ch >= 0x20) shown = " \"" + std::string(utf8.substr(i, length)) + "\"";
                *error = {i, "character " + std::string(code) + shown + " is not in code page 437"};
            }
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(*byte));
        // Advances by the bytes the character took in UTF-8: "é" takes two there but adds one
        // catalog byte. Thus i is also the offset an error reports.
        i += length;
    }
    return bytes;
}

std::string FromCatalogText(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) {
            text.push_back('\0');
        } else {
            console::AppendUtf8(text, console::Cp437ToUnicode(byte));
        }
    }
    return text;
}

std::vector<SourceLine> SplitSourceLines(std::string_view text) {
    std::vector<SourceLine> lines;
    std::size_t start = 0;
    int number = 1;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const bool ended = end != std::string_view::npos;
        if (ended && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back({number++, std::string(line), ended});
        if (!ended) break;
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> SplitTextFileLines(std::string_view bytes) {
    return console::SplitTextLines(bytes);
}

}  // namespace kestravon::sources
