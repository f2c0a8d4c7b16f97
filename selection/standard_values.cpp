/*
 * Converts standard resistance values between table index, three-digit code and ohms, and moves a
 * family's availability mask in and out of a Real6.
 */
#include "selection/standard_values.h"

#include <cmath>

namespace kestravon::selection {

ResistanceCode StandardCode(int j) {
    if (j < 1 || j > kStandardValueCount) return {};
    return StandardValues.substr(3 * static_cast<std::size_t>(j - 1), 3);
}

std::int32_t CodeOhms(ResistanceCode code) {
    if (code.size() != 3) return 0;
    for (char c : code) {
        if (c < '0' || c > '9') return 0;
    }
    // Three digits can reach "999", or 99 followed by nine zeros, so the product is kept in 64
    // bits. A value above INT32_MAX then gives 0, the same answer as a malformed code.
    std::int64_t ohms = (code[0] - '0') * 10 + (code[1] - '0');
    for (int zeros = code[2] - '0'; zeros > 0; --zeros) ohms *= 10;
    return ohms > INT32_MAX ? 0 : static_cast<std::int32_t>(ohms);
}

std::int32_t StandardOhms(int j) { return CodeOhms(StandardCode(j)); }

std::optional<int> StandardIndexOfOhms(std::int64_t ohms) {
    for (int j = 1; j <= kStandardValueCount; ++j) {
        if (StandardOhms(j) == ohms) return j;
    }
    return std::nullopt;
}

AvailabilityMask MaskFromReal6(const Real6& value) {
    const double truncated = std::trunc(value.ToDouble());
    // The range is checked before the cast because converting an out-of-range double to an integer
    // is undefined. A negative value in range wraps: -1 sets all 32 bits.
    if (truncated < INT32_MIN || truncated > INT32_MAX) return 0;
    return static_cast<AvailabilityMask>(static_cast<std::int32_t>(truncated));
}

Real6 MaskToReal6(AvailabilityMask mask) { return Real6::FromDouble(static_cast<double>(mask)); }

bool IsWholeMask(const Real6& value) {
    const double v = value.ToDouble();
    return v >= 0 && v <= kAllStandardValues && v == std::trunc(v);
}

}  // namespace kestravon::selection
