#include "selection/number_display.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kestravon::selection {

namespace {

// The exact decimal digits of a positive double and the power of ten of the first one.
struct Digits {
    std::string digits;
    int exponent = 0;  // the first digit stands for 10^exponent
};

// How many significant digits the exact decimal expansion of a positive finite double can
// have at most (one more where that is the simplest bound). With the value as m * 2^t, m
// odd and below 2^53 (so of at most 16 digits): for t >= 0 it is an integer; for t < 0 it is
// m * 5^-t / 10^-t, whose digits are those of m * 5^-t, at most 16 + 0.699 * -t + 1.
int ExactDigitCount(double magnitude) {
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);  // magnitude = f * 2^exponent
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int t = exponent - 53;
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++t;
    }
    if (t >= 0) return static_cast<int>(std::floor(std::log10(magnitude))) + 2;
    return std::min(771, 17 + static_cast<int>(std::ceil(0.69898 * -t)) + 1);
}

// printf gives the digits exactly when asked for as many as the expansion has; asking
// for no more than that keeps it from working out hundreds of zeros.
Digits ExactDigits(double magnitude) {
    const int count = ExactDigitCount(magnitude);
    std::vector<char> buffer(static_cast<std::size_t>(count) + 16);
    std::snprintf(buffer.data(), buffer.size(), "%.*e", count - 1, magnitude);
    const std::string text(buffer.data());
    const std::size_t e = text.find('e');
    Digits d;
    d.digits = text.substr(0, 1) + (e > 2 ? text.substr(2, e - 2) : std::string());
    d.exponent = std::atoi(text.c_str() + e + 1);
    return d;
}

// Keeps `keep` significant digits, rounding half away from zero; keep may be 0 or less.
Digits Rounded(Digits d, int keep) {
    if (keep < 0) return {"", 0};
    const bool up = static_cast<std::size_t>(keep) < d.digits.size() &&
                    d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(std::min(d.digits.size(), static_cast<std::size_t>(keep)));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    if (d.digits.find_first_not_of('0') == std::string::npos) return {"", 0};
    return d;
}

}  // namespace

std::string FixedPointText(double value, int width, int decimals) {
    const int places = std::clamp(decimals, 0, kMaxDisplayDecimals);
    Digits d;
    if (value != 0 && std::isfinite(value)) {
        d = ExactDigits(std::fabs(value));
        // First to 11 digits, then at the last decimal shown: a catalog number, truncated
        // onto its binary fraction, is then shown as the decimal it was written as.
        d = Rounded(d, kMaxDisplayDigits);
        d = Rounded(d, std::min(kMaxDisplayDigits, d.exponent + 1 + places));
    }
    // Digit of the power of ten p; zeros outside the kept digits.
    auto digitAt = [&d](int p) {
        const int index = d.exponent - p;
        if (d.digits.empty() || index < 0 || index >= static_cast<int>(d.digits.size())) {
            return '0';
        }
        return d.digits[static_cast<std::size_t>(index)];
    };
    std::string text;
    // A negative value keeps its sign when it rounds to zero: -0.001 is not the zero that
    // a stored 0 is. A value that is zero (-0.0 included) has none.
    if (value < 0 && std::isfinite(value)) text += '-';
    for (int p = d.digits.empty() ? 0 : std::max(d.exponent, 0); p >= 0; --p) text += digitAt(p);
    if (places > 0) {
        text += '.';
        for (int p = -1; p >= -places; --p) text += digitAt(p);
    }
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

}  // namespace kestravon::selection
