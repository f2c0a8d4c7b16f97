/*
 * Converts between PNG files held in memory and the CGA image, through libpng's simplified API. A
 * colour's position in kCgaPalette3 is the pixel value in both directions. Reading does not
 * approximate: a wrong size, or the first pixel that is off the palette, ends it with a message
 * and no image. Writing reports a failure as an empty string.
 */
#include "sources/png_picture.h"

#include <png.h>

#include <array>
#include <cstring>
#include <vector>

namespace kestravon::sources {

using console::kCgaHeight;
using console::kCgaPalette3;
using console::kCgaWidth;

namespace {
// A pixel's place in an image of kCgaWidth pixels a row, row by row.
std::size_t PixelIndex(int x, int y) {
    return static_cast<std::size_t>(y) * kCgaWidth + static_cast<std::size_t>(x);
}
}  // namespace

PngReadResult ReadPngPicture(std::string_view fileBytes) {
    png_image png;
    // libpng expects the structure zeroed and its version set before the first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, fileBytes.data(), fileBytes.size())) {
        return {std::nullopt, std::string("not a readable PNG file (") + png.message + ")"};
    }
    if (png.width != kCgaWidth || png.height != kCgaHeight) {
        const std::string size = std::to_string(png.width) + " x " + std::to_string(png.height);
        // The header has been read, but the finishing call, which would release libpng's state, is
        // not reached on this path.
        png_image_free(&png);
        return {std::nullopt, "the picture is " + size + " pixels; it must be 320 x 200"};
    }
    // With RGBA asked for, libpng expands indexed, grey and RGB files to four bytes a pixel, so
    // one comparison serves them all. The format has to be set before PNG_IMAGE_SIZE, which works
    // from it: 320 * 200 * 4 = 256000 bytes.
    png.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        return {std::nullopt, std::string("the PNG file cannot be read (") + png.message + ")"};
    }
    console::CgaImage image;
    for (int y = 0; y < kCgaHeight; ++y) {
        for (int x = 0; x < kCgaWidth; ++x) {
            const png_byte* p = &pixels[PixelIndex(x, y) * 4];
            // Stays -1 when no palette entry matches exactly. Alpha must be 255, so a see-through
            // pixel is refused even if its colour is right.
            int value = -1;
            for (int v = 0; v < 4; ++v) {
                const auto& c = kCgaPalette3[static_cast<std::size_t>(v)];
                if (p[0] == c.r && p[1] == c.g && p[2] == c.b && p[3] == 255) value = v;
            }
            if (value < 0) {
                char colour[16];
                std::snprintf(colour, sizeof colour, "#%02X%02X%02X", p[0], p[1], p[2]);
                std::string problem =
                    "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + colour;
                if (p[3] != 255) problem += " and not opaque";
                return {std::nullopt, problem +
                                          ": use only black #000000, light cyan #55FFFF, "
                                          "light magenta #FF55FF and white #FFFFFF"};
            }
            image.SetPixel(x, y, value);
        }
    }
    return {image, {}};
}

std::string PngPictureBytes(const console::CgaImage& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = kCgaWidth;
    png.height = kCgaHeight;
    png.format = PNG_FORMAT_RGB_COLORMAP;
    png.colormap_entries = 4;
    // Filled in place: GCC 12 at -O3 takes a vector grown by three bytes at a time for a
    // write past its end (a false -Wstringop-overflow).
    std::array<png_byte, 3 * kCgaPalette3.size()> colormap{};
    for (std::size_t i = 0; i < kCgaPalette3.size(); ++i) {
        colormap[3 * i] = kCgaPalette3[i].r;
        colormap[3 * i + 1] = kCgaPalette3[i].g;
        colormap[3 * i + 2] = kCgaPalette3[i].b;
    }
    std::vector<png_byte> indices(std::size_t{kCgaWidth} * kCgaHeight);
    for (int y = 0; y < kCgaHeight; ++y) {
        for (int x = 0; x < kCgaWidth; ++x) {
            indices[PixelIndex(x, y)] = static_cast<png_byte>(image.Pixel(x, y));
        }
    }
    // The first call, without a buffer, only finds the size; the second fills the buffer. The size
    // goes in as the room available and comes out as the bytes written, hence the resize at the
    // end.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, indices.data(), 0, colormap.data())) {
        return {};
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, indices.data(), 0,
                                   colormap.data())) {
        return {};
    }
    bytes.resize(size);
    png_image_free(&png);
    return bytes;
}

}  // namespace kestravon::sources
