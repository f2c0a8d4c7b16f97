/*
 * Converts the three kinds of index record between fixed-size byte arrays and structs. Parse and
 * Serialise use the same offsets, so a change to one has to be made in the other. The fixed extent
 * of the span makes the size a matter of the type, so no length is checked here.
 */
#include "lookup/lookup_records.h"

#include "shell/counted_string.h"

namespace kestravon::lookup {

using shell::ReadCountedString;
using shell::WriteCountedString;

PartRefRecord PartRefRecord::Parse(std::span<const std::uint8_t, kSize> bytes) {
    PartRefRecord r;
    r.PartNumber = ReadCountedString(bytes, kPartNumberOffset, kPartNumberCapacity);
    // Stored in one byte, so a record number cannot exceed 255.
    r.SeriesRecNo = bytes[kSeriesRecNoOffset];
    r.PartRecNo = bytes[kPartRecNoOffset];
    return r;
}

std::array<std::uint8_t, PartRefRecord::kSize> PartRefRecord::Serialise() const {
    std::array<std::uint8_t, kSize> bytes{};
    WriteCountedString(bytes, kPartNumberOffset, kPartNumberCapacity, PartNumber);
    bytes[kSeriesRecNoOffset] = SeriesRecNo;
    bytes[kPartRecNoOffset] = PartRecNo;
    return bytes;
}

CrossRefRecord CrossRefRecord::Parse(std::span<const std::uint8_t, kSize> bytes) {
    CrossRefRecord r;
    // Each text takes one byte more than its capacity, for its length: 0 + 1 + 18 = 19, 19 + 1 + 9
    // = 29 and 29 + 1 + 15 = 45, the record size.
    r.EquivalentPartNumber = ReadCountedString(bytes, kEquivalentOffset, kEquivalentCapacity);
    r.CompetitorPartNumber =
        ReadCountedString(bytes, kCompetitorPartOffset, kCompetitorPartCapacity);
    r.CompetitorName = ReadCountedString(bytes, kCompetitorNameOffset, kCompetitorNameCapacity);
    return r;
}

std::array<std::uint8_t, CrossRefRecord::kSize> CrossRefRecord::Serialise() const {
    std::array<std::uint8_t, kSize> bytes{};
    WriteCountedString(bytes, kEquivalentOffset, kEquivalentCapacity, EquivalentPartNumber);
    WriteCountedString(bytes, kCompetitorPartOffset, kCompetitorPartCapacity, CompetitorPartNumber);
    WriteCountedString(bytes, kCompetitorNameOffset, kCompetitorNameCapacity, CompetitorName);
    return bytes;
}

ZipIndexRecord ZipIndexRecord::Parse(std::span<const std::uint8_t, kSize> bytes) {
    ZipIndexRecord r;
    // Each byte is widened to unsigned before the shift, so a high top byte cannot overflow a
    // signed int. The bytes 57, 1, 0, 0 give 57 + 256 = 313.
    const std::uint32_t raw = std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
                              (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
    r.ZipPrefix = static_cast<std::int32_t>(raw);
    r.DataLine = bytes[kDataLineOffset];
    return r;
}

std::array<std::uint8_t, ZipIndexRecord::kSize> ZipIndexRecord::Serialise() const {
    // The unsigned copy keeps the bit pattern of a negative prefix, and each narrowing cast keeps
    // the low eight bits: 313 is written as 57, 1, 0, 0, lowest byte first, as Parse expects.
    const auto raw = static_cast<std::uint32_t>(ZipPrefix);
    return {static_cast<std::uint8_t>(raw), static_cast<std::uint8_t>(raw >> 8),
            static_cast<std::uint8_t>(raw >> 16), static_cast<std::uint8_t>(raw >> 24), DataLine};
}

}  // namespace kestravon::lookup
