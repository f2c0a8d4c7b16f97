#pragma once
// Code page 437 on a terminal that shows ASCII only (a locale that is not UTF-8): every
// glyph has a look-alike among the printable ASCII characters, one cell wide, so frames
// stay frames and text stays readable instead of turning into bytes the terminal cannot
// show.

#include <cstdint>
#include <string>

namespace kestravon::console {

enum class GlyphSet {
    kUnicode,  // all 256 glyphs, sent as UTF-8
    kAscii,    // printable ASCII look-alikes
};

// The printable ASCII character that stands for a code page 437 byte.
char AsciiGlyph(std::uint8_t byte);

// The same as a one-character string, for the painter.
const std::string& AsciiGlyphText(std::uint8_t byte);

}  // namespace kestravon::console
