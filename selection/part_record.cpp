#include "selection/part_record.h"

#include "shell/counted_string.h"

namespace kestravon::selection {

using shell::readCountedString;
using shell::writeCountedString;

PartRecord PartRecord::parse(std::span<const std::uint8_t, kSize> bytes) {
    PartRecord p;
    p.ModelNumber = readCountedString(bytes, kModelOffset, kModelCapacity);
    for (std::size_t c = 0; c < kNumericColumns; ++c) {
        p.ColumnValue[c] = Real6::read(bytes, kValuesOffset + Real6::kSize * c);
    }
    p.ColumnText[0] = readCountedString(bytes, kText1Offset, kTextCapacity);
    p.ColumnText[1] = readCountedString(bytes, kText2Offset, kTextCapacity);
    return p;
}

std::array<std::uint8_t, PartRecord::kSize> PartRecord::serialise() const {
    std::array<std::uint8_t, kSize> bytes{};
    writeCountedString(bytes, kModelOffset, kModelCapacity, ModelNumber);
    for (std::size_t c = 0; c < kNumericColumns; ++c) {
        ColumnValue[c].write(bytes, kValuesOffset + Real6::kSize * c);
    }
    writeCountedString(bytes, kText1Offset, kTextCapacity, ColumnText[0]);
    writeCountedString(bytes, kText2Offset, kTextCapacity, ColumnText[1]);
    return bytes;
}

}  // namespace kestravon::selection
