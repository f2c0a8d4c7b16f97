#pragma once
// The 20 standard resistance values and the AvailabilityMask of a part family: bit j - 1
// is set when the family is made in standard value j.

#include <cstdint>
#include <optional>
#include <string_view>

#include "selection/real6.h"

namespace kestravon::selection {

inline constexpr std::string_view StandardValues =
    "100200500101201501102202502103203253503104204254504105205505";
inline constexpr int kStandardValueCount = 20;

// A ResistanceCode: two significant digits and the number of zeros behind them.
using ResistanceCode = std::string_view;

// Code j (1..20) of StandardValues: characters 3j - 2 to 3j. Empty outside 1..20.
ResistanceCode StandardCode(int j);
// The ohms of a code: "253" gives 25000. A code that is not three digits gives 0.
std::int32_t CodeOhms(ResistanceCode code);
// The ohms of standard value j.
std::int32_t StandardOhms(int j);
// The j whose value is exactly ohms, or nullopt.
std::optional<int> StandardIndexOfOhms(std::int64_t ohms);

using AvailabilityMask = std::uint32_t;
inline constexpr AvailabilityMask kAllStandardValues = (1u << kStandardValueCount) - 1;

inline bool MaskHas(AvailabilityMask mask, int j) { return ((mask >> (j - 1)) & 1u) != 0; }
inline AvailabilityMask MaskWith(AvailabilityMask mask, int j) { return mask | (1u << (j - 1)); }
// The mask of a family record's column 4, truncated to a whole number as the search
// takes it (values outside 32 bits give 0).
AvailabilityMask MaskFromReal6(const Real6& value);
Real6 MaskToReal6(AvailabilityMask mask);
// True when the Real6 is exactly a whole number from 0 to 2^20 - 1.
bool IsWholeMask(const Real6& value);

}  // namespace kestravon::selection
