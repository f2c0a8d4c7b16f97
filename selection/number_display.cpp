#include "selection/number_display.h"

#include <algorithm>

namespace kestravon::selection {

namespace {

// Adds one to a string of decimal digits.
void incrementDigits(std::string& digits) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
        digits.insert(digits.begin(), '1');
    } else {
        ++digits[i - 1];
    }
}

}  // namespace

std::string formatNumber(const Real6& value, int width, int decimals) {
    const int shown = std::clamp(decimals, 0, kMaxShownDecimals);
    const Real6::ExactDecimal exact = value.exactDecimal();
    const int count = static_cast<int>(exact.digits.size());

    // The kept digits stand for kept * 10^place.
    std::string kept = "0";
    int place = -shown;
    if (!value.isZero()) {
        const int leading = count - 1 - exact.places;  // power of ten of the first digit
        place = std::max(-shown, leading - (kMaxSignificantDigits - 1));
        const int keep = count - exact.places - place;
        if (keep > 0) {
            kept = exact.digits.substr(0, static_cast<std::size_t>(keep));
            if (keep < count && exact.digits[static_cast<std::size_t>(keep)] >= '5') {
                incrementDigits(kept);
            }
        } else if (keep == 0 && exact.digits[0] >= '5') {
            kept = "1";
        }
    }

    std::string integer;
    std::string fraction;
    if (place >= 0) {
        integer = kept == "0" ? kept : kept + std::string(static_cast<std::size_t>(place), '0');
    } else {
        const auto below = static_cast<std::size_t>(-place);
        if (kept.size() <= below) kept.insert(0, below + 1 - kept.size(), '0');
        integer = kept.substr(0, kept.size() - below);
        fraction = kept.substr(kept.size() - below);
    }
    fraction.append(static_cast<std::size_t>(shown) - fraction.size(), '0');

    std::string text = value.isNegative() ? "-" : "";
    text += integer;
    if (shown > 0) text += "." + fraction;
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

}  // namespace kestravon::selection
