#pragma once
// A small arbitrary-precision unsigned integer: just enough exact arithmetic to bring
// decimal text onto the 39-bit fraction of a Real6 and to write a Real6 back as decimal
// text without the rounding errors of a binary floating type.

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace kestravon::selection::detail {

class BigUnsigned {
  public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value);

    bool IsZero() const { return limbs_.empty(); }
    // Number of significant bits (0 for zero).
    int BitLength() const;

    void MultiplySmall(std::uint32_t factor);
    void AddSmall(std::uint32_t value);
    // Divides by divisor (not 0) and returns the remainder.
    std::uint32_t DivideSmall(std::uint32_t divisor);
    void ShiftLeft(int bits);
    void ShiftRightOne();
    // *this -= other; other must not be greater.
    void Subtract(const BigUnsigned& other);
    // The low 64 bits.
    std::uint64_t Low64() const;

    std::string ToDecimal() const;

    friend std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b);
    friend bool operator==(const BigUnsigned& a, const BigUnsigned& b) = default;

  private:
    void Trim();
    std::vector<std::uint32_t> limbs_;  // least significant first, no leading zero limbs
};

BigUnsigned ShiftedLeft(BigUnsigned value, int bits);
BigUnsigned PowerOfTen(int exponent);

}  // namespace kestravon::selection::detail
