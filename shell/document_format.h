#pragma once
// The marker bytes of a document file (code page 437 text).

#include <cstdint>

namespace kestravon::shell::document {

inline constexpr std::uint8_t kPageBreak = 0xDE;
inline constexpr std::uint8_t kEmphasisOn = 0xDF;  // a space turns it off again
inline constexpr std::uint8_t kEnd = 0x1B;         // end, without waiting for a key
inline constexpr std::uint8_t kEndOfText = 0x1A;   // end, as the end of the file

}  // namespace kestravon::shell::document
