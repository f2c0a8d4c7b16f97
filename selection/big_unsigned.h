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

    bool isZero() const { return limbs_.empty(); }
    // Number of significant bits (0 for zero).
    int bitLength() const;

    void multiplySmall(std::uint32_t factor);
    void addSmall(std::uint32_t value);
    // Divides by divisor (not 0) and returns the remainder.
    std::uint32_t divideSmall(std::uint32_t divisor);
    void shiftLeft(int bits);
    void shiftRightOne();
    // *this -= other; other must not be greater.
    void subtract(const BigUnsigned& other);
    // The low 64 bits.
    std::uint64_t low64() const;

    std::string toDecimal() const;

    friend std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b);
    friend bool operator==(const BigUnsigned& a, const BigUnsigned& b) = default;

private:
    void trim();
    std::vector<std::uint32_t> limbs_;  // least significant first, no leading zero limbs
};

BigUnsigned ShiftedLeft(BigUnsigned value, int bits);
BigUnsigned PowerOfTen(int exponent);

}  // namespace kestravon::selection::detail
