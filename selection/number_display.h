#pragma once
// Numbers on the screen: fixed-point with a given number of decimals, right-aligned.

#include <string>

#include "selection/real6.h"

namespace kestravon::selection {

inline constexpr int kMaxShownDecimals = 11;
inline constexpr int kMaxSignificantDigits = 11;

// A minus sign when negative, the integer digits and, only when decimals > 0, a point and
// exactly that many decimals (at most 11). The magnitude is rounded at the last decimal
// shown, half away from zero, and never to more than 11 significant digits (further
// digits show as 0). Right-aligned in width columns; a longer text takes what it needs.
std::string formatNumber(const Real6& value, int width, int decimals);

}  // namespace kestravon::selection
