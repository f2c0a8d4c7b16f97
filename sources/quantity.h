#pragma once
// Numbers as engineers write them, in the catalog sources and on kestravon-query's command
// line alike: plain (47, 4.7, .5) and scientific (4.7e3), with an SI prefix where the
// column's unit takes one (k or K kilo, M mega; m milli and u or µ micro for watts,
// volts and amperes), in the letter codes of resistor markings (4k7, 2M2, 4R7, R47, 1k0:
// the letter stands for the decimal point) and with the column's unit after the number,
// with or without a space. The unit may be shortened to its start ("ppm" for "ppm/°C",
// "W" for "Watts"); an ohms column also takes "Ω" and "ohm", a ppm/°C column "ppm/K".
// K and M multiply exactly: 4.7K is the number 4700. A percentage or ppm takes no prefix,
// and ohms take no milli, so that 1m is never taken for 1M.

#include <optional>
#include <string>
#include <string_view>

#include "selection/real6.h"
#include "selection/standard_values.h"

namespace kestravon::sources {

struct QuantityResult {
    std::optional<selection::Real6> value;
    std::string error;  // why the text is not a quantity
};

QuantityResult ParseQuantity(std::string_view original, std::string_view columnUnit);

// The shortest text that ParseQuantity brings back onto the same value; with ohms, the
// K and M forms are used where they are exact ("2M", "4.7K", "250").
std::string FormatQuantity(const selection::Real6& value, bool ohms = false);

// The availability column of a part family: standard values and ranges separated by
// spaces ("100 200 1K", "10-1M": every standard value from 10 to 1M), an empty text for
// no value, or "=" and a number for a mask that no list describes.
struct AvailabilityResult {
    std::optional<selection::Real6> mask;
    std::string error;
};
AvailabilityResult ParseAvailability(std::string_view original);
std::string FormatAvailability(const selection::Real6& mask);
// The text of standard value j ("10", "1K", "2.5M" is not one of them).
std::string StandardValueText(int j);

}  // namespace kestravon::sources
