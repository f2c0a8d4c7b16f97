#include "selection/number_display.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "selection/big_unsigned.h"

namespace kestravon::selection {

namespace {

// A magnitude as decimal digits whose last digit has the place value 10^lastExponent.
struct Digits {
    std::string text;
    int lastExponent = 0;
};

// Keeps the digits of place value 10^cut and above, half away from zero.
Digits roundAt(const Digits& number, int cut) {
    if (cut <= number.lastExponent) return number;
    const int length = static_cast<int>(number.text.size());
    const int kept = length - (cut - number.lastExponent);
    std::string text = kept > 0 ? number.text.substr(0, static_cast<std::size_t>(kept)) : "";
    if (kept >= 0 && number.text[static_cast<std::size_t>(kept)] >= '5') {
        detail::incrementDecimal(text);
    }
    if (text.empty()) text = "0";
    return Digits{text, cut};
}

}  // namespace

std::string formatNumber(const Real6& real, int width, int decimals) {
    const double value = real.toDouble();  // exact
    decimals = std::clamp(decimals, 0, kMaxDisplayDecimals);
    Digits number{"0", 0};
    if (value != 0.0) {
        int binaryExponent = 0;
        const double fraction = std::frexp(std::fabs(value), &binaryExponent);  // [0.5, 1)
        const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
        const detail::ExactDecimal exact = detail::exactDecimal(mantissa, binaryExponent - 53);
        number = Digits{exact.digits, -exact.places};
        const int firstExponent = number.lastExponent + static_cast<int>(number.text.size()) - 1;
        number = roundAt(number, firstExponent - kSignificantDigits + 1);
        number = roundAt(number, -decimals);
    }
    // Written with exactly `decimals` places: zeros for the digits dropped or never there.
    std::string digits = number.text;
    if (number.lastExponent > -decimals) {
        digits.append(static_cast<std::size_t>(number.lastExponent + decimals), '0');
    }
    const auto places = static_cast<std::size_t>(decimals);
    if (digits.size() < places + 1) digits.insert(0, places + 1 - digits.size(), '0');
    if (places > 0) digits.insert(digits.size() - places, ".");
    if (value < 0) digits.insert(0, "-");
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
    }
    return digits;
}

}  // namespace kestravon::selection
