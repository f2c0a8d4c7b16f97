#pragma once
// The records of the three look-up index files, each parsed from its bytes by offset.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kestravon::lookup {

// self.ref: a catalog part number and where its part family lies.
struct PartRefRecord {
    static constexpr std::size_t kSize = 23;
    static constexpr std::size_t kPartNumberOffset = 0;
    static constexpr std::size_t kPartNumberCapacity = 20;
    static constexpr std::size_t kSeriesRecNoOffset = 21;
    static constexpr std::size_t kPartRecNoOffset = 22;

    std::string PartNumber;        // with "@" where the resistance code goes
    std::uint8_t SeriesRecNo = 0;  // record (from 1) in ts.hdr
    std::uint8_t PartRecNo = 0;    // record (from 1) in the series data file

    static PartRefRecord Parse(std::span<const std::uint8_t, kSize> bytes);
    std::array<std::uint8_t, kSize> Serialise() const;
    bool operator==(const PartRefRecord&) const = default;
};

// cross.ref: a competitor's part number and the catalog part that replaces it.
struct CrossRefRecord {
    static constexpr std::size_t kSize = 45;
    static constexpr std::size_t kEquivalentOffset = 0;
    static constexpr std::size_t kEquivalentCapacity = 18;
    static constexpr std::size_t kCompetitorPartOffset = 19;
    static constexpr std::size_t kCompetitorPartCapacity = 9;
    static constexpr std::size_t kCompetitorNameOffset = 29;
    static constexpr std::size_t kCompetitorNameCapacity = 15;

    std::string EquivalentPartNumber;
    std::string CompetitorPartNumber;
    std::string CompetitorName;

    static CrossRefRecord Parse(std::span<const std::uint8_t, kSize> bytes);
    std::array<std::uint8_t, kSize> Serialise() const;
    bool operator==(const CrossRefRecord&) const = default;
};

// zipindex.dat: a ZIP code prefix and the line of its sales office in zipdata.dat.
struct ZipIndexRecord {
    static constexpr std::size_t kSize = 5;
    static constexpr std::size_t kZipPrefixOffset = 0;  // signed 32-bit little-endian
    static constexpr std::size_t kDataLineOffset = 4;

    std::int32_t ZipPrefix = 0;
    std::uint8_t DataLine = 0;  // line (from 1); 0 is no office

    static ZipIndexRecord Parse(std::span<const std::uint8_t, kSize> bytes);
    std::array<std::uint8_t, kSize> Serialise() const;
    bool operator==(const ZipIndexRecord&) const = default;
};

}  // namespace kestravon::lookup
