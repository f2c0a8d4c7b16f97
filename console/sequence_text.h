#pragma once
// Small text helpers for reading terminal sequences.

#include <string>
#include <string_view>
#include <vector>

namespace kestravon::console {

inline bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The Linux console, by its TERM ("linux", "linux-16color", ...).
inline bool IsLinuxConsole(std::string_view term) { return StartsWith(term, "linux"); }

// The numbers of a parameter string such as "1;5" or "27;2;13". An empty or unreadable
// field counts as 0, as terminals mean it; sub-parameters after a colon are dropped.
std::vector<int> ParameterNumbers(std::string_view parameters);

// The absolute cursor move to a screen cell (CUP), both counted from 1.
inline std::string CursorPosition(int column, int row) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace kestravon::console
