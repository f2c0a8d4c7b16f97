#pragma once
// PartRecord: one part family of a series data file (code + ".dat"), 77 bytes. In the
// data file ColumnValue[4] holds the AvailabilityMask; in a found part, the ohms.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "console/one_based.h"
#include "selection/form_rows.h"
#include "selection/real6.h"
#include "selection/series_header.h"

namespace kestravon::selection {

struct PartRecord {
    static constexpr std::size_t kSize = 77;
    static constexpr std::size_t kModelOffset = 0;
    static constexpr std::size_t kModelCapacity = 20;
    static constexpr std::size_t kValuesOffset = 21;  // column c at 21 + 6 (c - 1)
    static constexpr std::size_t kText1Offset = 51;
    static constexpr std::size_t kText2Offset = 64;
    static constexpr std::size_t kTextCapacity = 12;
    static constexpr int kAvailabilityColumn = kResistanceColumn;
    static constexpr char kCodePlaceholder = '@';

    std::string ModelNumber;
    console::OneBasedArray<Real6, kNumericColumns> ColumnValue{};  // column c
    console::OneBasedArray<std::string, 2> ColumnText{};  // [k]: column kNumericColumns + k

    const Real6& Value(int c) const { return ColumnValue[c]; }
    Real6& Value(int c) { return ColumnValue[c]; }

    static PartRecord Parse(std::span<const std::uint8_t, kSize> bytes);
    std::array<std::uint8_t, kSize> Serialise() const;

    bool operator==(const PartRecord&) const = default;
};

}  // namespace kestravon::selection
