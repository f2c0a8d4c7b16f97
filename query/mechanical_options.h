#pragma once
// The mechanical characteristics as select options: --grade=military, --mount=smd. A
// characteristic may be named by the start of its name (at least three letters); a value
// by its code letter, its meaning, the start of a word of the meaning, or a common
// abbreviation, as long as it fits one letter only.

#include <optional>
#include <string>
#include <string_view>

namespace kestravon::query {

// The position (1..8) of the characteristic an option name stands for.
std::optional<int> MechanicalPosition(std::string_view optionName);

struct MechanicalValue {
    char letter = 0;    // 0 when the value fits no letter or more than one
    std::string error;  // why, with the values that would fit
};
MechanicalValue MechanicalValueOf(int position, std::string_view value);

// "grade: C commercial, M military" for the help texts.
std::string MechanicalChoicesText(int position);

}  // namespace kestravon::query
