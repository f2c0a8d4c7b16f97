#include "selection/part_record.h"

#include "shell/counted_string.h"

namespace kestravon::selection {

using shell::readCountedString;
using shell::writeCountedString;

PartRecord PartRecord::parse(std::span<const std::uint8_t, kSize> bytes) {
    PartRecord p;
    p.ModelNumber = readCountedString(bytes, kModelOffset, kModelCapacity);
    for (int c = 1; c <= kNumericColumns; ++c) {
        p.ColumnValue[c] = Real6::read(bytes, kValuesOffset + Real6::kSize * (c - 1));
    }
    p.ColumnText[1] = readCountedString(bytes, kText1Offset, kTextCapacity);
    p.ColumnText[2] = readCountedString(bytes, kText2Offset, kTextCapacity);
    return p;
}

std::array<std::uint8_t, PartRecord::kSize> PartRecord::serialise() const {
    std::array<std::uint8_t, kSize> bytes{};
    writeCountedString(bytes, kModelOffset, kModelCapacity, ModelNumber);
    for (int c = 1; c <= kNumericColumns; ++c) {
        ColumnValue[c].write(bytes, kValuesOffset + Real6::kSize * (c - 1));
    }
    writeCountedString(bytes, kText1Offset, kTextCapacity, ColumnText[1]);
    writeCountedString(bytes, kText2Offset, kTextCapacity, ColumnText[2]);
    return bytes;
}

}  // namespace kestravon::selection
