#include "console/system_log.h"

#include <algorithm>

namespace kestravon::console {

std::string OneLogLine(std::string_view text) {
    std::string line;
    line.reserve(std::min(text.size(), kLongestLogText));
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        line.push_back(byte < 0x20 || byte == 0x7F ? ' ' : c);
    }
    if (line.size() <= kLongestLogText) return line;
    std::size_t cut = kLongestLogText - 3;
    // Not inside a character: back to the byte that begins one.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    line.resize(cut);
    return line + "...";
}

SystemLog& NoSystemLog() {
    static DiscardingLog none;  // keeps nothing, so there is nothing to share
    return none;
}

std::vector<std::string> MemoryLog::Matching(std::string_view text) const {
    std::vector<std::string> found;
    for (const auto& line : lines_) {
        if (line.text.find(text) != std::string::npos) found.push_back(line.text);
    }
    return found;
}

}  // namespace kestravon::console
