#pragma once
// SeriesHeader: one record of the series index ts.hdr, 333 bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "console/one_based.h"
#include "selection/real6.h"

namespace kestravon::selection {

inline constexpr int kTextColumns = 7;     // headed columns 1..7
inline constexpr int kNumericColumns = 5;  // columns 1..5 hold numbers

struct SeriesHeader {
    static constexpr std::size_t kSize = 333;
    static constexpr std::size_t kCodeOffset = 0;
    static constexpr std::size_t kCodeCapacity = 8;
    static constexpr std::size_t kHeading1Offset = 25;  // column c at 25 + 16 (c - 1)
    static constexpr std::size_t kHeading2Offset = 153;
    static constexpr std::size_t kHeadingStride = 16;
    static constexpr std::size_t kHeadingCapacity = 15;
    static constexpr std::size_t kDecimalsOffset = 266;  // column c at 266 + (c - 1)
    static constexpr std::size_t kMinOffset = 273;       // column c at 273 + 6 (c - 1)
    static constexpr std::size_t kMaxOffset = 303;

    std::string MechanicalCode;
    // Column c of the series' parts.
    console::OneBasedArray<std::string, kTextColumns> ColumnHeading1{};
    console::OneBasedArray<std::string, kTextColumns> ColumnHeading2{};
    console::OneBasedArray<std::uint8_t, kNumericColumns> ColumnDecimals{};
    console::OneBasedArray<Real6, kNumericColumns> ColumnMin{};
    console::OneBasedArray<Real6, kNumericColumns> ColumnMax{};

    const std::string& Heading1(int c) const { return ColumnHeading1[c]; }
    const std::string& Heading2(int c) const { return ColumnHeading2[c]; }
    std::uint8_t Decimals(int c) const { return ColumnDecimals[c]; }
    const Real6& Min(int c) const { return ColumnMin[c]; }
    const Real6& Max(int c) const { return ColumnMax[c]; }

    // The bytes the program does not read (9-24, 137-152, 265, 271-272) are not kept;
    // serialise writes zeros there.
    static SeriesHeader Parse(std::span<const std::uint8_t, kSize> bytes);
    std::array<std::uint8_t, kSize> Serialise() const;

    bool operator==(const SeriesHeader&) const = default;
};

}  // namespace kestravon::selection
