#include "selection/number_display.h"

#include <algorithm>

#include "selection/big_unsigned.h"

namespace kestravon::selection {

namespace {

// The first keep digits of digits, rounded half away from zero at the next one; zeros
// make up a shorter text. keep may be 0 (the result is 0 or 1) or negative (0).
std::string roundedAt(const std::string& digits, int keep) {
    const int count = static_cast<int>(digits.size());
    if (keep >= count) return digits + std::string(static_cast<std::size_t>(keep - count), '0');
    if (keep < 0) return "0";
    std::string kept = keep == 0 ? "0" : digits.substr(0, static_cast<std::size_t>(keep));
    if (digits[static_cast<std::size_t>(keep)] >= '5') detail::incrementDecimalDigits(kept);
    return kept;
}

}  // namespace

std::string formatNumber(const Real6& value, int width, int decimals) {
    const int shown = std::clamp(decimals, 0, kMaxShownDecimals);
    const Real6::ExactDecimal exact = value.exactDecimal();
    const int count = static_cast<int>(exact.digits.size());

    // The kept digits stand for kept * 10^place. The value is first brought to 11
    // significant digits, then rounded at the last decimal shown: a number held just below
    // a decimal half, as 0.35 is, shows as the half it was typed as.
    std::string kept = "0";
    int place = -shown;
    if (!value.isZero()) {
        const int leading = count - 1 - exact.places;  // power of ten of the first digit
        place = leading - (kMaxSignificantDigits - 1);
        kept = roundedAt(exact.digits, count - exact.places - place);
        if (place < -shown) {
            const int keep = static_cast<int>(kept.size()) + place + shown;
            kept = roundedAt(kept, keep);
            place = -shown;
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
