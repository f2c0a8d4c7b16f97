#pragma once
// Numbers as every screen shows them: fixed-point, right-aligned in a field.

#include <string>

namespace kestravon::selection {

inline constexpr int kMaxDisplayDecimals = 11;
inline constexpr int kMaxDisplayDigits = 11;  // significant digits kept

// value in fixed-point notation with `decimals` digits after the point (no point for 0;
// at most 11), brought to 11 significant digits and then rounded at the last decimal
// shown, half away from zero each time (the digits past the 11th show as 0), right-aligned
// in `width` columns; a longer text takes the columns it needs. A negative value has its
// minus sign even where it rounds to zero ("-0.00"); a zero, -0.0 included, has none.
std::string FixedPointText(double value, int width, int decimals);

}  // namespace kestravon::selection
