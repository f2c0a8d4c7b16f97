#include "sources/document_markup.h"

#include <array>
#include <cstdio>
#include <optional>

#include "console/cp437.h"
#include "shell/document_format.h"
#include "shell/message_text.h"
#include "sources/catalog_text.h"

namespace kestravon::sources {

namespace {

namespace marker = shell::document;

// The bytes written as a backslash and a name, both ways, and what each does.
struct NamedMarker {
    std::uint8_t byte;
    std::string_view name;
    const char* role;
};
constexpr std::array kNamedMarkers{
    NamedMarker{marker::kPageBreak, "page", "the page break"},
    NamedMarker{marker::kEnd, "end", "the end marker"},
    NamedMarker{0x07, "bell", "the bell"},
    NamedMarker{0x08, "bs", "a backspace"},
};

const NamedMarker* NamedMarkerOf(unsigned char byte) {
    for (const auto& named : kNamedMarkers) {
        if (named.byte == byte) return &named;
    }
    return nullptr;
}
// The marker whose name the text after a backslash begins with.
const NamedMarker* NamedMarkerAt(std::string_view afterBackslash) {
    // The match is by prefix, so a name needs nothing to close it: "\pagetwo" is a page break and
    // then "two". No name in the table begins another; a longer one that did would have to stand
    // before the shorter.
    for (const auto& named : kNamedMarkers) {
        if (afterBackslash.starts_with(named.name)) return &named;
    }
    return nullptr;
}
std::string Markup(const NamedMarker& named) { return "\\" + std::string(named.name); }
// Takes only bytes that are in the table, because a failed lookup is not handled here.
std::string MarkupOf(std::uint8_t byte) { return Markup(*NamedMarkerOf(byte)); }

// The bytes that must not be written as their glyph: what they do, and how to write them.
struct MarkerByte {
    const char* role;
    std::string markup;
};
// Asks the table first, then covers the bytes that have no name; nullopt means an ordinary
// character. The line-end bytes are here for the glyphs that convert to them, since
// CompileDocument writes the real line ends itself.
std::optional<MarkerByte> MarkerByteOf(unsigned char byte) {
    if (const NamedMarker* named = NamedMarkerOf(byte)) {
        return MarkerByte{named->role, Markup(*named)};
    }
    switch (byte) {
        case 0x0A:
        case 0x0D:
            return MarkerByte{"part of a line end", "a line end"};
        case marker::kEndOfText:
            return MarkerByte{"the end of the text", "nothing (the build ends every document)"};
        case marker::kEmphasisOn:
            return MarkerByte{"the emphasis marker", "*"};
        default:
            return std::nullopt;
    }
}

bool IsBlankText(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// Gives 0 to 15, or -1 for anything else, which is why callers test for >= 0.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string CompileDocument(std::string_view source, FileDiagnostics& diagnostics) {
    std::string bytes;
    const auto lines = SplitSourceLines(source);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const auto& line = lines[n];
        // The comparison is exact: with even one more blank on the line, the page break goes
        // through the loop below and the line gets its CR LF as usual.
        if (line.text == MarkupOf(marker::kPageBreak)) {
            bytes.push_back(static_cast<char>(marker::kPageBreak));
            continue;
        }
        const std::string_view text = line.text;
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '*') {
                // Stars are paired from the left, so "***" is a literal star followed by an
                // emphasis marker.
                if (i + 1 < text.size() && text[i + 1] == '*') {
                    bytes.push_back('*');
                    i += 2;
                } else {
                    bytes.push_back(static_cast<char>(marker::kEmphasisOn));
                    ++i;
                }
                continue;
            }
            if (c == '\\') {
                const std::string_view rest = text.substr(i + 1);
                const NamedMarker* named = NamedMarkerAt(rest);
                if (rest.starts_with("\\")) {
                    bytes.push_back('\\');
                    i += 2;
                } else if (named && named->byte == marker::kEnd) {
                    // The scan covers the rest of this line and the later lines, and stops at the
                    // first one that is not blank. What follows the marker is dropped in either
                    // case, and returning here skips the closing byte added after the loop.
                    bool blank = IsBlankText(rest.substr(named->name.size()));
                    for (std::size_t m = n + 1; m < lines.size() && blank; ++m) {
                        blank = IsBlankText(lines[m].text);
                    }
                    if (!blank) {
                        diagnostics.ErrorAtLine(line.number, "text after " + Markup(*named) +
                                                                 ", which ends the document");
                    }
                    bytes.push_back(static_cast<char>(marker::kEnd));
                    return bytes;
                } else if (named) {
                    bytes.push_back(static_cast<char>(named->byte));
                    i += 1 + named->name.size();
                } else if (rest.size() >= 3 && rest[0] == 'x' && HexDigit(rest[1]) >= 0 &&
                           HexDigit(rest[2]) >= 0) {
                    // "\x41" gives 4 * 16 + 1 = 65. The byte goes in without the marker check
                    // further down, so a byte refused as a glyph can still be written this way.
                    bytes.push_back(static_cast<char>(HexDigit(rest[1]) * 16 + HexDigit(rest[2])));
                    i += 4;
                } else {
                    std::string known;
                    for (const auto& each : kNamedMarkers) known += Markup(each) + " ";
                    diagnostics.ErrorAtLine(line.number,
                                            "unknown markup \"\\" + std::string(rest.substr(0, 4)) +
                                                "\": write \\\\ for a backslash (markup: " + known +
                                                "\\xHH)");
                    // Only the backslash is skipped; the characters after it are compiled as plain
                    // text and may report problems of their own.
                    ++i;
                }
                continue;
            }
            std::size_t length = 0;
            const auto ch = console::DecodeUtf8(text.substr(i), length);
            TextError problem;
            const auto converted =
                ch ? ToCatalogText(text.substr(i, length), &problem) : std::nullopt;
            if (!converted) {
                diagnostics.ErrorAtLine(line.number,
                                        ch ? problem.message : "the text is not valid UTF-8");
                // At least one byte is skipped even when decoding gives no length, or the loop
                // would never move on.
                i += length ? length : 1;
                continue;
            }
            const auto byte = static_cast<unsigned char>((*converted)[0]);
            // The check is made on the converted byte, as that is what the viewer acts on. The
            // error does not end the walk: the byte is still added below.
            if (const auto marked = MarkerByteOf(byte)) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", byte);
                diagnostics.ErrorAtLine(
                    line.number, "\"" + std::string(text.substr(i, length)) + "\" is " +
                                     shell::DescribeByte(byte).substr(0, 9) + ", " + marked->role +
                                     " in a document: write " + marked->markup + " (or " + hex +
                                     " for the byte itself)");
            }
            bytes += *converted;
            i += length;
        }
        // A last line without a line end gets no CR LF: "a", line end, "b" compiles to a, CR, LF,
        // b and the end byte.
        if (line.ended) bytes += "\r\n";
    }
    bytes.push_back(static_cast<char>(marker::kEndOfText));
    return bytes;
}

std::string DecompileDocument(std::string_view bytes) {
    std::string text;
    // True while the current source line is still empty, which includes the moment after a page
    // break that was given its own line. It decides whether a page break may stand alone.
    bool lineStart = true;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == marker::kEndOfText) break;
        // Only the pair is a line end. A lone CR or LF goes to the \xHH branch below, because
        // written raw it could not be told from the end of a source line.
        if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            text += '\n';
            ++i;
            lineStart = true;
            continue;
        }
        if (const NamedMarker* named = NamedMarkerOf(byte)) {
            text += Markup(*named);
            // The added line end only closes the source text; blank text after this marker
            // compiles to nothing.
            if (byte == marker::kEnd) return text + "\n";
            if (byte == marker::kPageBreak) {
                // On a line of its own, a page break takes that line's end with it: the next
                // line starts.
                if (lineStart) text += '\n';
                continue;
            }
            lineStart = false;
            continue;
        }
        lineStart = false;
        if (byte == marker::kEmphasisOn) {
            // Before a star (or another marker, also written "*"), "*" would read as part of
            // "**", a literal star: write the marker as a byte then.
            const bool starNext = i + 1 < bytes.size() &&
                                  (bytes[i + 1] == '*' ||
                                   static_cast<unsigned char>(bytes[i + 1]) == marker::kEmphasisOn);
            // The bytes DF 2A become "\xDF**". With a plain "*" they would become "***", which
            // compiles to the star first and the emphasis second.
            text += starNext ? "\\xDF" : "*";
        } else if (byte == '*') {
            text += "**";
        } else if (byte == '\\') {
            text += "\\\\";
        } else if (byte == 0 || byte == '\r' || byte == '\n') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            text += hex;
        } else {
            text += FromCatalogText(bytes.substr(i, 1));
        }
    }
    return text;
}

}  // namespace kestravon::sources
