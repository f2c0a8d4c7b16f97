#pragma once
// The colours a terminal shows for its colour indices, and the one nearest to a colour as
// the eye sees it. Used where the program, not the terminal, must pick an index for a
// colour (a picture drawn in coloured cells).
//
//   const int ansi = NearestColour(Rgb{0x80, 0x80, 0x80}, 8);  // 7: grey, never yellow

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "console/cga_image.h"

namespace kestravon::console {

// What terminals show by default for the 16 ANSI indices (xterm's colours; most others
// differ little, the Linux console most in index 3, brown there). With 8 colours a
// background has only the first 8.
inline constexpr std::array<Rgb, 16> kTypicalAnsiPalette{
    Rgb{0x00, 0x00, 0x00}, Rgb{0xCD, 0x00, 0x00}, Rgb{0x00, 0xCD, 0x00}, Rgb{0xCD, 0xCD, 0x00},
    Rgb{0x00, 0x00, 0xEE}, Rgb{0xCD, 0x00, 0xCD}, Rgb{0x00, 0xCD, 0xCD}, Rgb{0xE5, 0xE5, 0xE5},
    Rgb{0x7F, 0x7F, 0x7F}, Rgb{0xFF, 0x00, 0x00}, Rgb{0x00, 0xFF, 0x00}, Rgb{0xFF, 0xFF, 0x00},
    Rgb{0x5C, 0x5C, 0xFF}, Rgb{0xFF, 0x00, 0xFF}, Rgb{0x00, 0xFF, 0xFF}, Rgb{0xFF, 0xFF, 0xFF}};

// The colour of index 16..255 of a 256-colour terminal: the 6 x 6 x 6 cube and 24 greys,
// which, unlike the first 16, no theme changes.
Rgb ExtendedColour(int index);

// Of the terminal's colours (8 or 16: the ANSI indices; 256: indices 16..255), the index
// of the one nearest to the colour in CIELAB, where a grey stays a grey.
int NearestColour(Rgb colour, int colours);

// What the terminal shows for an index: 0..15 as the typical ANSI colours, 16..255 as the
// extended ones.
Rgb IndexColour(int index);

// The greys among the terminal's colours (8, 16 or 256 as above), black and white
// included.
std::vector<int> GreyIndices(int colours);

// A colour as the eye sees it: CIELAB.
struct Lab {
    double l, a, b;
};

// Colours to choose among, each as the eye sees it worked out once: a picture asks for
// every cell.
class ColourChoice {
  public:
    explicit ColourChoice(std::vector<Rgb> colours = {});
    // The position of the one nearest to the colour.
    std::size_t NearestTo(Rgb colour) const;
    // Of these and every grey, the one nearest to the colour, the grey taken at the
    // colour's own lightness: a blend of two of a picture's colours comes out as the nearer
    // of its colours or a grey, never as a third colour.
    Rgb NearestOrGrey(Rgb colour) const;

  private:
    std::size_t NearestTo(const Lab& target) const;

    std::vector<Rgb> colours_;
    std::vector<Lab> labs_;
};

// The mean of colours as light adds up (in linear light, not in sRGB values, so that a
// thin white line on black comes out the grey it looks).
class ColourMean {
  public:
    void Add(Rgb colour, int count = 1);
    Rgb Mean() const;

  private:
    double sum_[3]{};
    int count_ = 0;
};

}  // namespace kestravon::console
