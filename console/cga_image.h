#pragma once
// The 320x200 four-colour graphics screen: the adapter's interleaved memory image.

#include <array>
#include <cstddef>
#include <cstdint>

namespace kestravon::console {

inline constexpr int kCgaWidth = 320;
inline constexpr int kCgaHeight = 200;
inline constexpr std::size_t kCgaMemoryBytes = 16384;

// Palette 3 on black: pixel 0 black, 1 light cyan, 2 light magenta, 3 white.
struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};
inline constexpr std::array<Rgb, 4> kCgaPalette3{Rgb{0x00, 0x00, 0x00}, Rgb{0x55, 0xFF, 0xFF},
                                                 Rgb{0xFF, 0x55, 0xFF}, Rgb{0xFF, 0xFF, 0xFF}};

struct CgaImage {
    std::array<std::uint8_t, kCgaMemoryBytes> memory{};

    // Pixel value 0..3 at x 0..319, y 0..199. Even scan lines lie in the first 8 KiB,
    // odd ones in the second; the leftmost pixel sits in a byte's two highest bits.
    int Pixel(int x, int y) const {
        const std::size_t offset = ByteOf(x, y);
        const int shift = 6 - 2 * (x % 4);
        return (memory[offset] >> shift) & 3;
    }
    void SetPixel(int x, int y, int value) {
        const std::size_t offset = ByteOf(x, y);
        const int shift = 6 - 2 * (x % 4);
        memory[offset] =
            static_cast<std::uint8_t>((memory[offset] & ~(3 << shift)) | ((value & 3) << shift));
    }

  private:
    static std::size_t ByteOf(int x, int y) {
        const auto bank = static_cast<std::size_t>(y & 1);
        const auto line = static_cast<std::size_t>(y >> 1);
        return bank * 8192 + line * 80 + static_cast<std::size_t>(x / 4);
    }
};

}  // namespace kestravon::console
