/*
 * Converts between the bytes of a picture file and an image; reading skips the header without
 * checking it, and an image written by FileFor and read back loses its last 7 bytes.
 */
#include "shell/picture_file.h"

#include <algorithm>

namespace kestravon::shell {

console::CgaImage PictureFile::ImageFrom(std::span<const std::uint8_t> fileBytes) {
    console::CgaImage image;
    const std::size_t limit = std::min(fileBytes.size(), kReadSize);
    // With 7 bytes or fewer the copy would start at or past the end, so the image is left as
    // constructed.
    if (limit > kHeaderSize) {
        std::copy(fileBytes.begin() + kHeaderSize,
                  fileBytes.begin() + static_cast<std::ptrdiff_t>(limit), image.memory.begin());
    }
    return image;
}

std::vector<std::uint8_t> PictureFile::FileFor(const console::CgaImage& image) {
    std::vector<std::uint8_t> bytes(kFileSize);
    std::copy(kHeader.begin(), kHeader.end(), bytes.begin());
    std::copy(image.memory.begin(), image.memory.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(kHeaderSize));
    return bytes;
}

}  // namespace kestravon::shell
