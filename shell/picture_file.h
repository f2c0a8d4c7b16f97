#pragma once
// A picture file, name + ".pic": a 7-byte saved-memory-image header, then the 16384-byte
// memory image of the four-colour graphics screen.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "console/cga_image.h"

namespace kestravon::shell {

struct PictureFile {
    static constexpr std::size_t kHeaderSize = 7;
    // The program reads the first 16384 bytes: the header and 16377 image bytes; the 7
    // image bytes not read lie in the screen memory's undisplayed tail.
    static constexpr std::size_t kReadSize = 16384;
    static constexpr std::size_t kFileSize = kHeaderSize + console::kCgaMemoryBytes;  // 16391

    // The header a memory-image save writes: tag 0xFD, segment 0xB800, offset 0,
    // length 0x4000, as 16-bit little-endian words.
    static constexpr std::array<std::uint8_t, kHeaderSize> kHeader{0xFD, 0x00, 0xB8, 0x00,
                                                                   0x00, 0x00, 0x40};

    // The image from the bytes read (at most the first 16384 of the file). Bytes that
    // are missing stay zero, the background colour.
    static console::CgaImage ImageFrom(std::span<const std::uint8_t> fileBytes);
    // A complete file for an image.
    static std::vector<std::uint8_t> FileFor(const console::CgaImage& image);
};

}  // namespace kestravon::shell
