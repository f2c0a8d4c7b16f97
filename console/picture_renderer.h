#pragma once
// The 320x200 four-colour graphics screen drawn on a terminal, through libchafa: at full
// resolution where the terminal speaks sixel or the kitty graphics protocol, otherwise as
// Unicode block characters in the picture's own colours; where the terminal shows ASCII
// only, as spaces in the colours of the pixels they cover, each the nearest of the colours
// the terminal has at its depth. The picture keeps the 4:3 shape of the screen it was
// drawn for, as large as the terminal allows, centred on black.

#include <cstdint>
#include <string>
#include <vector>

#include "console/cga_image.h"
#include "console/terminal_colours.h"
#include "console/terminal_probe.h"

namespace kestravon::console {

struct PictureTarget {
    PictureProtocol protocol = PictureProtocol::kBlocks;
    ColourDepth depth = ColourDepth::kAnsi16;
    int colourCount = 16;  // terminfo's colours: 256 lets blocks use the colour cube
    int columns = 80;
    int rows = 25;
    int cellWidth = 8;  // pixels; an assumed 8x16 where the terminal does not say
    int cellHeight = 16;
    bool basicGlyphs = false;  // a font with the code page 437 blocks only (Linux console)
    bool asciiOnly = false;    // no block characters at all: the picture in coloured spaces
};

// The cells the picture covers (column and row from 1).
struct PictureArea {
    int column = 1;
    int row = 1;
    int columns = 0;
    int rows = 0;
    bool operator==(const PictureArea&) const = default;
};

PictureArea PictureAreaOf(const PictureTarget& target);

// Bytes that clear the terminal to black and draw the picture.
std::string RenderPicture(const CgaImage& image, const PictureTarget& target);

// The picture as RGBA pixels at the given size, each output pixel taking the colour of
// the picture pixel it falls on (no blending: the four colours stay four).
std::vector<std::uint8_t> ScaledRgba(const CgaImage& image, int width, int height);

}  // namespace kestravon::console
