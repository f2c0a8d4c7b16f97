#pragma once
// Small helpers on text as bytes, for every layer: spaces padded on.

#include <string>
#include <string_view>

namespace kestravon::console {

// A run of one character; empty for a count below 1.
std::string Repeated(char ch, int count);
// text with spaces before (right-aligned) or after it (left-aligned) to width columns; a
// longer text stays whole.
std::string RightAligned(std::string_view text, int width);
std::string LeftAligned(std::string_view text, int width);

}  // namespace kestravon::console
