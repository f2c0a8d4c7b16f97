#pragma once
// Numbers as a person writes them in the catalog sources: 47K, 4.7K, 1M, 2.2M, 500, 10%,
// 0.5%, 100ppm. K and M multiply by 1000 and 1000000 (exactly: 4.7K is the number 4700);
// a unit after the number is optional and, when given, must be the column's unit or the
// start of it ("ppm" for "ppm/°C", "W" for "Watts"; "Ω" or "ohm" for an ohms column).

#include <optional>
#include <string>
#include <string_view>

#include "selection/real6.h"
#include "selection/standard_values.h"

namespace kestravon::tools {

struct QuantityResult {
    std::optional<selection::Real6> value;
    std::string error;  // why the text is not a quantity
};

QuantityResult parseQuantity(std::string_view text, std::string_view columnUnit);

// The shortest text that parseQuantity brings back onto the same value; with ohms, the
// K and M forms are used where they are exact ("2M", "4.7K", "250").
std::string formatQuantity(const selection::Real6& value, bool ohms = false);

// The availability column of a part family: standard values and ranges separated by
// spaces ("100 200 1K", "10-1M": every standard value from 10 to 1M), an empty text for
// no value, or "=" and a number for a mask that no list describes.
struct AvailabilityResult {
    std::optional<selection::Real6> mask;
    std::string error;
};
AvailabilityResult parseAvailability(std::string_view text);
std::string formatAvailability(const selection::Real6& mask);
// The text of standard value j ("10", "1K", "2.5M" is not one of them).
std::string standardValueText(int j);

}  // namespace kestravon::tools
