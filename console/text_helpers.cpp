#include "console/text_helpers.h"

#include <algorithm>

namespace kestravon::console {

std::string Repeated(char ch, int count) {
    return std::string(static_cast<std::size_t>(std::max(count, 0)), ch);
}

std::string RightAligned(std::string_view text, int width) {
    return Repeated(' ', width - static_cast<int>(text.size())) + std::string(text);
}

std::string LeftAligned(std::string_view text, int width) {
    return std::string(text) + Repeated(' ', width - static_cast<int>(text.size()));
}

}  // namespace kestravon::console
