/*
 * Converts a PartRecord to and from its 77 bytes; Parse and Serialise use the same offsets and
 * capacities, so a change to one has to be made in the other.
 */
#include "selection/part_record.h"

#include "shell/counted_string.h"

namespace kestravon::selection {

using shell::ReadCountedString;
using shell::WriteCountedString;

PartRecord PartRecord::Parse(std::span<const std::uint8_t, kSize> bytes) {
    PartRecord p;
    p.ModelNumber = ReadCountedString(bytes, kModelOffset, kModelCapacity);
    // The values run from byte 21 in steps of 6 and end at 51, where the first text begins; each
    // text takes 13 bytes, its capacity and one more.
    for (int c = 1; c <= kNumericColumns; ++c) {
        p.ColumnValue[c] = Real6::Read(bytes, kValuesOffset + Real6::kSize * (c - 1));
    }
    p.ColumnText[1] = ReadCountedString(bytes, kText1Offset, kTextCapacity);
    p.ColumnText[2] = ReadCountedString(bytes, kText2Offset, kTextCapacity);
    return p;
}

std::array<std::uint8_t, PartRecord::kSize> PartRecord::Serialise() const {
    std::array<std::uint8_t, kSize> bytes{};
    WriteCountedString(bytes, kModelOffset, kModelCapacity, ModelNumber);
    for (int c = 1; c <= kNumericColumns; ++c) {
        ColumnValue[c].Write(bytes, kValuesOffset + Real6::kSize * (c - 1));
    }
    WriteCountedString(bytes, kText1Offset, kTextCapacity, ColumnText[1]);
    WriteCountedString(bytes, kText2Offset, kTextCapacity, ColumnText[2]);
    return bytes;
}

}  // namespace kestravon::selection
