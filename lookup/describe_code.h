#pragma once
// The mechanical construction of a series spelled out letter by letter from its
// MechanicalCode, as the part-details panel shows it.

#include <array>
#include <string>
#include <string_view>

#include "console/one_based.h"

namespace kestravon::lookup {

inline constexpr int kCodePositions = 8;
inline constexpr std::size_t kConstructionTextWidth = 19;  // the longest text of the table

// The text of the k-th letter (k = 1..8) of a code; empty when the code has no such
// letter or the letter has no text at that position (letters compare exactly).
std::string_view DescribeCode(std::string_view code, int k);

// The eight construction texts of a code, one per position. A letter without a text is
// named instead ("Unknown letter: Q"), a missing one as "No letter", so a damaged code
// never leaves a line blank or shows more than the column holds.
console::OneBasedArray<std::string, kCodePositions> ConstructionTexts(std::string_view code);

}  // namespace kestravon::lookup
