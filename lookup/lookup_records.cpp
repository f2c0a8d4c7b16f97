#include "lookup/lookup_records.h"

#include "shell/counted_string.h"

namespace kestravon::lookup {

using shell::readCountedString;
using shell::writeCountedString;

PartRefRecord PartRefRecord::parse(std::span<const std::uint8_t, kSize> bytes) {
    PartRefRecord r;
    r.PartNumber = readCountedString(bytes, kPartNumberOffset, kPartNumberCapacity);
    r.SeriesRecNo = bytes[kSeriesRecNoOffset];
    r.PartRecNo = bytes[kPartRecNoOffset];
    return r;
}

std::array<std::uint8_t, PartRefRecord::kSize> PartRefRecord::serialise() const {
    std::array<std::uint8_t, kSize> bytes{};
    writeCountedString(bytes, kPartNumberOffset, kPartNumberCapacity, PartNumber);
    bytes[kSeriesRecNoOffset] = SeriesRecNo;
    bytes[kPartRecNoOffset] = PartRecNo;
    return bytes;
}

CrossRefRecord CrossRefRecord::parse(std::span<const std::uint8_t, kSize> bytes) {
    CrossRefRecord r;
    r.EquivalentPartNumber = readCountedString(bytes, kEquivalentOffset, kEquivalentCapacity);
    r.CompetitorPartNumber =
        readCountedString(bytes, kCompetitorPartOffset, kCompetitorPartCapacity);
    r.CompetitorName = readCountedString(bytes, kCompetitorNameOffset, kCompetitorNameCapacity);
    return r;
}

std::array<std::uint8_t, CrossRefRecord::kSize> CrossRefRecord::serialise() const {
    std::array<std::uint8_t, kSize> bytes{};
    writeCountedString(bytes, kEquivalentOffset, kEquivalentCapacity, EquivalentPartNumber);
    writeCountedString(bytes, kCompetitorPartOffset, kCompetitorPartCapacity, CompetitorPartNumber);
    writeCountedString(bytes, kCompetitorNameOffset, kCompetitorNameCapacity, CompetitorName);
    return bytes;
}

ZipIndexRecord ZipIndexRecord::parse(std::span<const std::uint8_t, kSize> bytes) {
    ZipIndexRecord r;
    const std::uint32_t raw = std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
                              (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
    r.ZipPrefix = static_cast<std::int32_t>(raw);
    r.DataLine = bytes[kDataLineOffset];
    return r;
}

std::array<std::uint8_t, ZipIndexRecord::kSize> ZipIndexRecord::serialise() const {
    const auto raw = static_cast<std::uint32_t>(ZipPrefix);
    return {static_cast<std::uint8_t>(raw), static_cast<std::uint8_t>(raw >> 8),
            static_cast<std::uint8_t>(raw >> 16), static_cast<std::uint8_t>(raw >> 24), DataLine};
}

}  // namespace kestravon::lookup
