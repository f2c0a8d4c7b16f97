/*
 * Splits a byte buffer in one forward pass, one line per outer round.
 */
#include "console/text_lines.h"

#include <algorithm>

namespace kestravon::console {

std::vector<std::string> SplitTextLines(std::string_view bytes, std::size_t maxLength,
                                        std::size_t maxLines) {
    std::vector<std::string> lines;
    // Without a 0x1A, find gives npos and min picks the size.
    const std::size_t end = std::min(bytes.find('\x1A'), bytes.size());
    std::size_t i = 0;
    while (i < end && lines.size() < maxLines) {
        std::string line;
        while (i < end && bytes[i] != '\r' && bytes[i] != '\n') {
            // Characters past maxLength are skipped, not carried into the next line.
            if (line.size() < maxLength) line.push_back(bytes[i]);
            ++i;
        }
        if (i < end && bytes[i] == '\r') {
            ++i;
            if (i < end && bytes[i] == '\n') ++i;
        } else if (i < end) {
            ++i;
        }
        // "a\r\n\nb" gives "a", "", "b"; "a\n" gives only "a".
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace kestravon::console
