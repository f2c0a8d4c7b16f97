#include "console/ascii_glyphs.h"

#include <array>
#include <string_view>

namespace kestravon::console {

namespace {

// Row by row of the code page: 0x00-0x1F the symbols of the control range, 0x7F the
// house, 0x80-0xFF letters with accents, Greek, box drawing, blocks and mathematics. Box
// corners, tees and crosses are '+', single and double lines '-' '=' and '|'; shades go
// from light to dark as '.', ':', '#'. A glyph ASCII has nothing like (the fractions) is
// '?' rather than a character that would say something else.
constexpr std::string_view kControls = " oo*****#o#oo***><|!PS-|^v><L-^v";
constexpr std::string_view kHigh =
    "CueaaaaceeeiiiAA"   // 0x80
    "EaAooouuyOUcLYPf"   // 0x90
    "aiounNao?--?\?!<>"  // 0xA0
    ".:#|++++++|+++++"   // 0xB0
    "++++-++++++++=++"   // 0xC0
    "+++++++++++#####"   // 0xD0
    "aBGpSsutFORd~fen"   // 0xE0
    "=+><()/~o..vn2# ";  // 0xF0

static_assert(kControls.size() == 32);
static_assert(kHigh.size() == 128);

std::array<std::string, 256> BuildTexts() {
    std::array<std::string, 256> texts;
    for (int byte = 0; byte < 256; ++byte) {
        texts[static_cast<std::size_t>(byte)] =
            std::string(1, AsciiGlyph(static_cast<std::uint8_t>(byte)));
    }
    return texts;
}

}  // namespace

char AsciiGlyph(std::uint8_t byte) {
    if (byte < 0x20) return kControls[byte];
    if (byte < 0x7F) return static_cast<char>(byte);
    if (byte == 0x7F) return '^';
    return kHigh[byte - 0x80u];
}

const std::string& AsciiGlyphText(std::uint8_t byte) {
    static const std::array<std::string, 256> kTexts = BuildTexts();
    return kTexts[byte];
}

}  // namespace kestravon::console
