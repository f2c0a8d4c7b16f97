/*
 * Converts six-byte real numbers to and from record bytes, doubles and decimal text. A value is an
 * exponent byte, a 39-bit fraction in four bytes and seven bits, low byte first, and a sign in the
 * top bit of the last byte. Both FromDouble and ParseDecimal cut the mantissa off instead of
 * rounding it and leave the packing to Assemble. ToDecimalText relies on that truncation and tests
 * each candidate text by sending it back through ParseDecimal.
 */
#include "selection/real6.h"

#include <cmath>
#include <limits>

#include "selection/big_unsigned.h"

namespace kestravon::selection {

namespace {

using detail::BigUnsigned;

// The leading mantissa bit is set in every nonzero value, so it is not stored: Assemble masks it
// off and ToDecimalText puts it back.
constexpr std::uint64_t kHidden = std::uint64_t{1} << Real6::kFractionBits;
constexpr std::uint64_t kFractionMask = kHidden - 1;

// Builds the bytes from a sign, the exponent k of the leading bit (value in [2^k, 2^(k+1)))
// and the 40-bit mantissa m with its leading bit set. Out-of-range exponents give 0 below
// and nullopt above.
std::optional<Real6> Assemble(bool negative, int k, std::uint64_t mantissa) {
    const int exponent = k + Real6::kBias;
    if (exponent < 1) return Real6{};
    if (exponent > 255) return std::nullopt;
    // Dropping the leading bit frees bit 39, the top bit of the last byte, for the sign. For the
    // value 1, k is 0 and f is 0, so the bytes are kBias and five zeros; for -1 the last byte is
    // 0x80.
    const std::uint64_t f = mantissa & kFractionMask;
    return Real6(std::array<std::uint8_t, Real6::kSize>{
        static_cast<std::uint8_t>(exponent), static_cast<std::uint8_t>(f),
        static_cast<std::uint8_t>(f >> 8), static_cast<std::uint8_t>(f >> 16),
        static_cast<std::uint8_t>(f >> 24),
        static_cast<std::uint8_t>(((f >> 32) & 0x7F) | (negative ? 0x80 : 0x00))});
}

// Highest exponent with all fraction bits set; the two results differ only in the sign bit.
Real6 Largest(bool negative) {
    return Real6(std::array<std::uint8_t, Real6::kSize>{
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, static_cast<std::uint8_t>(negative ? 0xFF : 0x7F)});
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The parts of decimal text: the digits without the point and the power of ten that
// scales them.
struct DecimalParts {
    bool negative = false;
    std::string digits;  // leading zeros removed; empty for zero
    long exponent = 0;
};

// Takes an optional sign, digits with an optional point, and an optional exponent. "5." and ".5"
// pass; a lone ".", an "e" without digits, blanks and trailing characters give nullopt. "12.5e1"
// becomes digits "125" with exponent 0, one fraction digit having used up the written exponent.
std::optional<DecimalParts> SplitDecimal(std::string_view text) {
    DecimalParts parts;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        parts.negative = text[i] == '-';
        ++i;
    }
    std::string digits;
    std::size_t integerDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        digits.push_back(text[i++]);
        ++integerDigits;
    }
    std::size_t fractionDigits = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            digits.push_back(text[i++]);
            ++fractionDigits;
        }
    }
    if (integerDigits + fractionDigits == 0) return std::nullopt;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        if (i >= text.size() || !IsDigit(text[i])) return std::nullopt;
        while (i < text.size() && IsDigit(text[i])) {
            // Further digits are still consumed but no longer counted, so a very long exponent
            // cannot overflow; the value stops at 999999 at most.
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;
    const std::size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) return parts;  // zero
    parts.digits = digits.substr(firstNonZero);
    parts.exponent = exponent - static_cast<long>(fractionDigits);
    return parts;
}

}  // namespace

// The caller must make sure that kSize bytes from offset lie within the record; the same holds for
// Write.
Real6 Real6::Read(std::span<const std::uint8_t> record, std::size_t offset) {
    std::array<std::uint8_t, kSize> bytes{};
    for (std::size_t i = 0; i < kSize; ++i) bytes[i] = record[offset + i];
    return Real6(bytes);
}

void Real6::Write(std::span<std::uint8_t> record, std::size_t offset) const {
    for (std::size_t i = 0; i < kSize; ++i) record[offset + i] = bytes_[i];
}

// NaN and both zeros become the zero value. Numbers beyond the range, infinities included, become
// the largest value of their sign, where ParseDecimal gives nullopt instead.
Real6 Real6::FromDouble(double value) {
    if (std::isnan(value) || value == 0.0) return Real6{};
    const bool negative = value < 0;
    if (std::isinf(value)) return Largest(negative);
    int binaryExponent = 0;
    const double fraction = std::frexp(std::fabs(value), &binaryExponent);  // [0.5, 1)
    const auto mantissa =
        static_cast<std::uint64_t>(std::ldexp(fraction, kFractionBits + 1));  // exact floor
    // frexp has the fraction in [0.5, 1), while Assemble counts from the leading bit, hence the 1
    // taken off: 10 is 0.625 * 2^4, and its leading bit stands for 2^3.
    const auto result = Assemble(negative, binaryExponent - 1, mantissa);
    return result ? *result : Largest(negative);
}

std::optional<Real6> Real6::ParseDecimal(std::string_view text) {
    const auto parts = SplitDecimal(text);
    if (!parts) return std::nullopt;
    if (parts->digits.empty()) return Real6{};
    // "12.5" has three digits and exponent -1, so magnitude is 2 and the value lies in [10, 100).
    // The two tests that follow are coarse and keep the powers of ten below small; Assemble
    // decides the exact limits.
    const long magnitude = static_cast<long>(parts->digits.size()) + parts->exponent;
    // The value lies in [10^(magnitude-1), 10^magnitude).
    if (magnitude > 40) return std::nullopt;  // above 1.7e38
    if (magnitude < -45) return Real6{};      // below 2.9e-39
    if (parts->digits.size() > 400) return std::nullopt;

    BigUnsigned numerator;
    for (char digit : parts->digits) {
        numerator.MultiplySmall(10);
        numerator.AddSmall(static_cast<std::uint32_t>(digit - '0'));
    }
    BigUnsigned denominator(1);
    if (parts->exponent >= 0) {
        for (long i = 0; i < parts->exponent; ++i) numerator.MultiplySmall(10);
    } else {
        denominator = detail::PowerOfTen(static_cast<int>(-parts->exponent));
    }

    // k: the exponent of the leading bit, 2^k <= value < 2^(k+1).
    int k = numerator.BitLength() - denominator.BitLength();
    // The bit lengths give k or one too many, which this comparison settles. For "0.1" the
    // fraction is 1/10 with lengths 1 and 4, so k starts at -3; 8 >= 10 fails, and k becomes -4,
    // as 0.0625 <= 0.1 < 0.125.
    const bool atLeast = k >= 0 ? numerator >= detail::ShiftedLeft(denominator, k)
                                : detail::ShiftedLeft(numerator, -k) >= denominator;
    if (!atLeast) --k;

    // mantissa = floor(value * 2^(39 - k)), a 40-bit number with its top bit set.
    BigUnsigned scaledNumerator = numerator;
    BigUnsigned scaledDenominator = denominator;
    // Whichever side needs it is shifted left, never right, so no bits are lost before the
    // division.
    if (kFractionBits - k >= 0) {
        scaledNumerator.ShiftLeft(kFractionBits - k);
    } else {
        scaledDenominator.ShiftLeft(k - kFractionBits);
    }
    std::uint64_t mantissa = 0;
    // Long division in binary, one quotient bit a turn from bit 39 down. Because k is exact, the
    // quotient fits 40 bits and its top bit is set; the remainder left at the end is the part cut
    // off.
    BigUnsigned step = detail::ShiftedLeft(scaledDenominator, kFractionBits);
    for (int bit = kFractionBits; bit >= 0; --bit) {
        if (scaledNumerator >= step) {
            scaledNumerator.Subtract(step);
            mantissa |= std::uint64_t{1} << bit;
        }
        step.ShiftRightOne();
    }
    return Assemble(parts->negative, k, mantissa);
}

std::string Real6::ToDecimalText() const {
    if (IsZero()) return "0";
    const std::uint64_t f = bytes_[1] | (std::uint64_t{bytes_[2]} << 8) |
                            (std::uint64_t{bytes_[3]} << 16) | (std::uint64_t{bytes_[4]} << 24) |
                            (std::uint64_t{bytes_[5] & 0x7Fu} << 32);
    // value = mantissa * 2^shift, exactly.
    const int shift = bytes_[0] - kBias - kFractionBits;
    BigUnsigned scaled(kHidden | f);
    int decimalPlaces = 0;
    if (shift >= 0) {
        scaled.ShiftLeft(shift);
    } else {
        // mantissa / 2^s = mantissa * 5^s / 10^s
        for (int i = 0; i < -shift; ++i) scaled.MultiplySmall(5);
        decimalPlaces = -shift;
    }
    const std::string exact = scaled.ToDecimal();  // value = exact * 10^-decimalPlaces
    const std::string sign = IsNegative() ? "-" : "";

    // Writes digits * 10^(pointExponent) as plain decimal text.
    auto plain = [&](std::string digits, int places) {
        // Zeros go only while they stand behind the point; those of a whole number must stay.
        while (places > 0 && !digits.empty() && digits.back() == '0') {
            digits.pop_back();
            --places;
        }
        if (places <= 0) return sign + digits + std::string(static_cast<std::size_t>(-places), '0');
        // Too few digits to reach the point: "5" with 3 places becomes "0.005".
        if (static_cast<int>(digits.size()) <= places) {
            return sign + "0." +
                   std::string(static_cast<std::size_t>(places) - digits.size(), '0') + digits;
        }
        const std::size_t point = digits.size() - static_cast<std::size_t>(places);
        return sign + digits.substr(0, point) + "." + digits.substr(point);
    };

    // Truncation maps every number in [value, next value up) onto this value: the shortest
    // text is the first rounding upward, at 1, 2, ... significant digits, that stays there.
    for (std::size_t precision = 1; precision < exact.size(); ++precision) {
        std::string digits = exact.substr(0, precision);
        const bool inexact = exact.find_first_not_of('0', precision) != std::string::npos;
        // Each digit cut off takes one place with it, and the count may go negative. For 1500,
        // exact is "1500" and 29 more zeros with 29 places; at precision 2, places is 29 - 31 =
        // -2, and "15" becomes "1500".
        int places = decimalPlaces - static_cast<int>(exact.size() - precision);
        if (inexact) {
            // Rounds up with carry. The stored 0.1 is slightly less than 0.1, so its first digit
            // is 9; that turns into "10" with the same 2 places, and plain makes "0.1" of it.
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            if (i == 0) {
                digits.insert(digits.begin(), '1');
            } else {
                ++digits[i - 1];
            }
        }
        std::string candidate = plain(digits, places);
        const auto back = ParseDecimal(candidate);
        if (back && back->SameBytes(*this)) return candidate;
    }
    // No shorter text came back to the same bytes, so the full expansion is given, which is exact.
    return plain(exact, decimalPlaces);
}

// Compares by number, not by bytes. A double has room for the whole 40-bit mantissa and the
// exponent range, so neighbouring values stay distinct in it.
std::weak_ordering operator<=>(const Real6& a, const Real6& b) {
    const double x = a.ToDouble();
    const double y = b.ToDouble();
    if (x < y) return std::weak_ordering::less;
    if (x > y) return std::weak_ordering::greater;
    return std::weak_ordering::equivalent;
}

}  // namespace kestravon::selection
