#pragma once
// Real6: the 6-byte real number of the catalog files and of the inquiry.
//
//   byte 0     exponent e, biased by 129; e = 0 is the value 0 whatever the other bytes
//   bytes 1-4  bits 0-31 of the 39-bit fraction f
//   byte 5     bits 0-6: bits 32-38 of f; bit 7: sign
//   value = (-1)^sign * (1 + f / 2^39) * 2^(e - 129)
//
// Every value decodes exactly into a double. Numbers are brought onto the 39-bit fraction
// by truncation (toward zero): 1.1 becomes 81 CC CC CC CC 0C, as in the catalog files.
// One conversion from decimal text serves the catalog compiler and the typed limits of the
// inquiry alike, so a typed number equal to a catalog value lands on the same bytes.

#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestravon::selection {

class Real6 {
  public:
    static constexpr std::size_t kSize = 6;
    static constexpr int kBias = 129;
    static constexpr int kFractionBits = 39;

    // The value 0 (all bytes zero).
    constexpr Real6() = default;
    constexpr explicit Real6(std::array<std::uint8_t, kSize> bytes) : bytes_(bytes) {}

    static Real6 Read(std::span<const std::uint8_t> record, std::size_t offset);
    void Write(std::span<std::uint8_t> record, std::size_t offset) const;

    // A double truncated toward zero onto the 39-bit fraction. Magnitudes below the
    // smallest Real6 become 0; magnitudes above the largest (and infinities) become the
    // largest Real6 of that sign; NaN becomes 0.
    static Real6 FromDouble(double value);
    // Decimal text: [+-] digits [. digits] [e|E [+-] digits], or [+-] . digits [...].
    // The exact decimal value is truncated toward zero onto the 39-bit fraction.
    // nullopt when the text is not a number or its magnitude is beyond the largest Real6;
    // a magnitude below the smallest Real6 gives 0.
    static std::optional<Real6> ParseDecimal(std::string_view text);

    double ToDouble() const { return Decode(bytes_.data()); }
    // The value of the 6 bytes at bytes, without making a Real6 of them: the search
    // decodes two fields of every record it reads.
    static double Decode(const std::uint8_t* bytes);
    bool IsZero() const { return bytes_[0] == 0; }
    bool IsNegative() const { return !IsZero() && (bytes_[5] & 0x80) != 0; }
    const std::array<std::uint8_t, kSize>& Bytes() const { return bytes_; }

    // The shortest decimal text (no exponent) that ParseDecimal brings back onto this
    // value: "1.1" for 81 CC CC CC CC 0C, "0" for any zero.
    std::string ToDecimalText() const;

    // Comparison by value: every encoding of 0 is equal to every other.
    friend std::weak_ordering operator<=>(const Real6& a, const Real6& b);
    friend bool operator==(const Real6& a, const Real6& b) { return (a <=> b) == 0; }

    // Byte identity, for record round trips.
    bool SameBytes(const Real6& other) const { return bytes_ == other.bytes_; }

  private:
    std::array<std::uint8_t, kSize> bytes_{};
};

// The 40-bit mantissa lands on the top of the double's 52 fraction bits and the exponent
// is rebased, so every Real6 is one double exactly.
inline double Real6::Decode(const std::uint8_t* bytes) {
    if (bytes[0] == 0) return 0.0;
    const std::uint64_t fraction =
        bytes[1] | (std::uint64_t{bytes[2]} << 8) | (std::uint64_t{bytes[3]} << 16) |
        (std::uint64_t{bytes[4]} << 24) | (std::uint64_t{bytes[5] & 0x7Fu} << 32);
    const std::uint64_t bits = (std::uint64_t{bytes[5] & 0x80u} << 56) |
                               (std::uint64_t(bytes[0] - kBias + 1023) << 52) |
                               (fraction << (52 - kFractionBits));
    return std::bit_cast<double>(bits);
}

}  // namespace kestravon::selection
