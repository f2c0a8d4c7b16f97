#pragma once
// DOS text attributes as terminal SGR sequences. The DOS colour numbers map onto the ANSI
// indices (DOS 1 blue is ANSI 4, DOS 4 red is ANSI 1, DOS 3 cyan is ANSI 6, DOS 6 brown is
// ANSI 3; the bright half adds 8). With 8 colours the bright half is bold, but for dark
// grey on black (the shadows), which is grey, dimmed where the terminal can: bold black
// on black is black where bold is not brightened. A true-colour terminal gets the exact
// VGA palette, so a theme cannot turn the blue background unreadable; a terminal without
// colours gets reverse video and bold.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/cga_image.h"

namespace kestravon::console {

enum class ColourDepth {
    kMonochrome,  // fewer than 8 colours, or NO_COLOR
    kAnsi8,       // bright foregrounds through bold
    kAnsi16,
    kTrueColour,  // COLORTERM=truecolor or 24bit
};

// "monochrome", "8 colours", "16 colours" or "24-bit colour", as the key tester says it.
std::string_view ColourDepthName(ColourDepth depth);

inline constexpr std::array<std::uint8_t, 8> kDosToAnsi{0, 4, 2, 6, 1, 5, 3, 7};

// Standard VGA text palette, indexed by DOS colour number.
inline constexpr std::array<Rgb, 16> kVgaPalette{
    Rgb{0x00, 0x00, 0x00}, Rgb{0x00, 0x00, 0xAA}, Rgb{0x00, 0xAA, 0x00}, Rgb{0x00, 0xAA, 0xAA},
    Rgb{0xAA, 0x00, 0x00}, Rgb{0xAA, 0x00, 0xAA}, Rgb{0xAA, 0x55, 0x00}, Rgb{0xAA, 0xAA, 0xAA},
    Rgb{0x55, 0x55, 0x55}, Rgb{0x55, 0x55, 0xFF}, Rgb{0x55, 0xFF, 0x55}, Rgb{0x55, 0xFF, 0xFF},
    Rgb{0xFF, 0x55, 0x55}, Rgb{0xFF, 0x55, 0xFF}, Rgb{0xFF, 0xFF, 0x55}, Rgb{0xFF, 0xFF, 0xFF}};

// The ANSI index (0..15) of a DOS colour number (0..15).
constexpr std::uint8_t AnsiIndexOfDos(std::uint8_t dos) {
    return static_cast<std::uint8_t>((dos & 8) | kDosToAnsi[dos & 7]);
}

// How a cell looks on the terminal. Colours are DOS numbers; -1 leaves the terminal's
// default (monochrome).
struct CellLook {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool faint = false;
    bool reverse = false;
    bool blink = false;
    bool operator==(const CellLook&) const = default;
};

// faint: the terminal can show dimmed text (terminfo's dim).
CellLook LookOfAttribute(std::uint8_t attribute, ColourDepth depth, bool faint = false);

// The SGR sequence that changes the terminal's rendition from `from` (unknown: nullopt)
// to `to`; empty when nothing changes.
std::string SgrTransition(const std::optional<CellLook>& from, const CellLook& to,
                          ColourDepth depth);

}  // namespace kestravon::console
