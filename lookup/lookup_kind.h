#pragma once
// The three look-ups: which index file each reads and how many records it can hold.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kestravon::lookup {

enum class LookupKind : std::uint8_t { kPartNumber = 1, kCrossReference = 2, kZipCode = 3 };

struct LookupFile {
    std::string_view name;
    std::size_t recordSize;
};

// The index file of a kind; nullopt for a byte that names no look-up (the menu codes
// 79-100 give kinds 4-25, which open nothing).
std::optional<LookupKind> lookupKindFromByte(int kind);
LookupFile lookupFile(LookupKind kind);

inline constexpr std::string_view kZipDataName = "zipdata.dat";

// The record count of an index file as the browser holds it: a 16-bit signed number, so
// a file counts at most 32767 records.
inline constexpr std::int16_t kMaxLookupRecords = 32767;
std::int16_t lookupRecordCount(std::size_t fileSize, std::size_t recordSize);

}  // namespace kestravon::lookup
