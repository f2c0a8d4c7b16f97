#pragma once
// The lines of a text held in memory, by the same rules a TextFile reads them: CR, LF or
// CR LF ends a line, byte 0x1A ends the text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestravon::console {

// Each line is cut to maxLength characters; at most maxLines lines are taken.
std::vector<std::string> SplitTextLines(std::string_view bytes,
                                        std::size_t maxLength = std::string::npos,
                                        std::size_t maxLines = std::string::npos);

}  // namespace kestravon::console
