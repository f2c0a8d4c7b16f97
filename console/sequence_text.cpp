/*
 * Cuts a parameter string at its semicolons, left to right, giving one number per field; "5;"
 * gives 5, 0.
 */
#include "console/sequence_text.h"

#include <charconv>

namespace kestravon::console {

std::vector<int> ParameterNumbers(std::string_view parameters) {
    std::vector<int> values;
    while (true) {
        const auto end = parameters.find(';');
        std::string_view field = parameters.substr(0, end);
        field = field.substr(0, field.find(':'));
        int value = 0;
        if (!field.empty()) {
            // Reading stops at the first non-digit: "12x" gives 12.
            const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
            if (result.ec != std::errc{}) value = 0;
        }
        values.push_back(value);
        // Must precede the removal: npos + 1 wraps to 0, looping forever.
        if (end == std::string_view::npos) break;
        parameters.remove_prefix(end + 1);
    }
    return values;
}

}  // namespace kestravon::console
