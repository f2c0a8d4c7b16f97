#pragma once
// CountedString: a string of fixed capacity N held as one length byte followed by N
// character bytes (code page 437). Bytes behind the length are ignored; a longer text
// keeps its first N characters.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestravon::shell {

// Reads the CountedString of capacity `capacity` at `offset` of a record. A length byte
// above the capacity is taken as the capacity, so a damaged record cannot read past
// its field.
inline std::string_view CountedStringView(std::span<const std::uint8_t> record, std::size_t offset,
                                          std::size_t capacity) {
    const std::size_t length = std::min<std::size_t>(record[offset], capacity);
    return std::string_view(reinterpret_cast<const char*>(record.data() + offset + 1), length);
}
inline std::string ReadCountedString(std::span<const std::uint8_t> record, std::size_t offset,
                                     std::size_t capacity) {
    return std::string(CountedStringView(record, offset, capacity));
}

// Writes text as a CountedString of capacity `capacity` at `offset`; the unused bytes
// behind it become zeros.
inline void WriteCountedString(std::span<std::uint8_t> record, std::size_t offset,
                               std::size_t capacity, std::string_view text) {
    const std::size_t length = std::min(text.size(), capacity);
    record[offset] = static_cast<std::uint8_t>(length);
    std::copy_n(text.begin(), length, record.begin() + static_cast<std::ptrdiff_t>(offset + 1));
    std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(offset + 1 + length),
                capacity - length, std::uint8_t{0});
}

// A text cut to a capacity, as assigning it to a CountedString does.
inline std::string FitCapacity(std::string_view text, std::size_t capacity) {
    return std::string(text.substr(0, std::min(text.size(), capacity)));
}

}  // namespace kestravon::shell
