/*
 * Does whole-number arithmetic on a vector of 32-bit limbs, working in 64 bits so that carries and
 * borrows are not lost. Zero is the empty vector, and the top limb of any other value is not zero.
 * IsZero, BitLength and the comparison rest on that rule, so an operation that can leave zero
 * limbs on top ends with Trim.
 */
#include "selection/big_unsigned.h"

#include <algorithm>
#include <bit>

namespace kestravon::selection::detail {

BigUnsigned::BigUnsigned(std::uint64_t value) {
    while (value != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

void BigUnsigned::Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

int BigUnsigned::BitLength() const {
    // Without limbs there is no top limb to read.
    if (limbs_.empty()) return 0;
    return static_cast<int>(32 * (limbs_.size() - 1)) +
           static_cast<int>(std::bit_width(limbs_.back()));
}

// The product and carry fit in 64 bits even when limb and factor are both at their largest. Trim
// matters for a factor of 0, which turns every limb to zero.
void BigUnsigned::MultiplySmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
}

// Zero has no limbs, so the loop is passed over and the value itself becomes the first limb.
// Adding 0 pushes nothing, which keeps the top limb rule.
void BigUnsigned::AddSmall(std::uint32_t value) {
    std::uint64_t carry = value;
    for (auto& limb : limbs_) {
        if (carry == 0) break;
        const std::uint64_t sum = std::uint64_t{limb} + carry;
        limb = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
}

std::uint32_t BigUnsigned::DivideSmall(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
        // The remainder is below the divisor, so the quotient of this step fits in one limb. This
        // is long division from the top limb down.
        const std::uint64_t current = (remainder << 32) | *it;
        *it = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(remainder);
}

void BigUnsigned::ShiftLeft(int bits) {
    if (limbs_.empty() || bits <= 0) return;
    // A shift by 40 is one whole limb and 8 bits: the bits move first, then one zero limb goes in
    // at the low end.
    const std::size_t whole = static_cast<std::size_t>(bits / 32);
    const int part = bits % 32;
    // With part at 0, the shift by 32 - part would be as wide as the limb, which C++ leaves
    // undefined.
    if (part != 0) {
        std::uint32_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint32_t next = limb >> (32 - part);
            limb = (limb << part) | carry;
            carry = next;
        }
        if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0u);
}

void BigUnsigned::ShiftRightOne() {
    std::uint32_t carry = 0;
    // Goes from the top down, because the lowest bit of each limb becomes the highest bit of the
    // limb below.
    for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
        const std::uint32_t next = *it & 1u;
        *it = (*it >> 1) | (carry << 31);
        carry = next;
    }
    Trim();
}

void BigUnsigned::Subtract(const BigUnsigned& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        // Limbs that other lacks count as 0. Taking 1 from the limbs {0, 1} borrows in the first
        // and leaves {0xFFFFFFFF, 0}, which Trim shortens to one limb.
        std::int64_t difference = std::int64_t{limbs_[i]} - borrow -
                                  (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0);
        borrow = difference < 0 ? 1 : 0;
        if (difference < 0) difference += std::int64_t{1} << 32;
        limbs_[i] = static_cast<std::uint32_t>(difference);
    }
    Trim();
}

std::uint64_t BigUnsigned::Low64() const {
    std::uint64_t value = 0;
    if (!limbs_.empty()) value = limbs_[0];
    if (limbs_.size() > 1) value |= std::uint64_t{limbs_[1]} << 32;
    return value;
}

std::string BigUnsigned::ToDecimal() const {
    if (limbs_.empty()) return "0";
    BigUnsigned rest = *this;
    std::string digits;
    while (!rest.IsZero()) {
        // The largest power of ten that fits a limb gives nine digits for each division.
        std::uint32_t chunk = rest.DivideSmall(1000000000u);
        for (int i = 0; i < 9; ++i) {
            digits.push_back(static_cast<char>('0' + chunk % 10));
            chunk /= 10;
            // Stops leading zeros, but just in the topmost chunk. For 1000000005 the first chunk
            // is 5 and rest is 1, so eight zeros are kept; the next chunk adds the single digit 1.
            if (rest.IsZero() && chunk == 0) break;
        }
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b) {
    // With no zero limbs on top, the number with more limbs is the greater one.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
    }
    return std::strong_ordering::equal;
}

BigUnsigned ShiftedLeft(BigUnsigned value, int bits) {
    value.ShiftLeft(bits);
    return value;
}

// An exponent of 0 or less gives 1.
BigUnsigned PowerOfTen(int exponent) {
    BigUnsigned value(1);
    for (int i = 0; i < exponent; ++i) value.MultiplySmall(10);
    return value;
}

}  // namespace kestravon::selection::detail
