#pragma once
// Pictures in the sources: 320 x 200 PNG files in the four colours of the picture palette
// (black, light cyan, light magenta, white), indexed or RGB.

#include <optional>
#include <string>
#include <string_view>

#include "console/cga_image.h"

namespace kestravon::sources {

struct PngReadResult {
    std::optional<console::CgaImage> image;
    std::string error;
};

// The image of PNG file bytes, or why they are not a picture.
PngReadResult ReadPngPicture(std::string_view fileBytes);
// The bytes of an indexed PNG with the four palette colours.
std::string PngPictureBytes(const console::CgaImage& image);

}  // namespace kestravon::sources
