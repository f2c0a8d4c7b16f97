#pragma once
// How the program shows a number: fixed-point text right-aligned in a number of columns,
// rounded the way the catalog's figures were always printed.

#include <string>

#include "selection/real6.h"

namespace kestravon::selection {

inline constexpr int kMaxDisplayDecimals = 11;
inline constexpr int kSignificantDigits = 11;

// A minus sign when negative, the integer digits and, when decimals > 0, a point and
// exactly that many decimals (at most 11), right-aligned in width columns; a longer text
// takes the columns it needs. The exact value is first brought to 11 significant digits,
// then rounded at the last decimal shown, halves away from zero each time; digits beyond
// the 11th show as 0.
std::string formatNumber(const Real6& value, int width, int decimals);

}  // namespace kestravon::selection
