/*
 * Converts between a 333-byte index record and a SeriesHeader, field by field at fixed offsets.
 * Parse and Serialise mirror each other and must change together, since both work from the same
 * offset constants.
 */
#include "selection/series_header.h"

#include "shell/counted_string.h"

namespace kestravon::selection {

using shell::ReadCountedString;
using shell::WriteCountedString;

SeriesHeader SeriesHeader::Parse(std::span<const std::uint8_t, kSize> bytes) {
    SeriesHeader h;
    h.MechanicalCode = ReadCountedString(bytes, kCodeOffset, kCodeCapacity);
    // Columns count from 1 but their bytes from 0, hence c - 1. The second heading of column 7
    // starts at 153 + 16 * 6 = 249 and ends at byte 264.
    for (int c = 1; c <= kTextColumns; ++c) {
        h.ColumnHeading1[c] =
            ReadCountedString(bytes, kHeading1Offset + kHeadingStride * (c - 1), kHeadingCapacity);
        h.ColumnHeading2[c] =
            ReadCountedString(bytes, kHeading2Offset + kHeadingStride * (c - 1), kHeadingCapacity);
    }
    for (int c = 1; c <= kNumericColumns; ++c) {
        h.ColumnDecimals[c] = bytes[kDecimalsOffset + (c - 1)];
        h.ColumnMin[c] = Real6::Read(bytes, kMinOffset + Real6::kSize * (c - 1));
        // The maximum of column 5 starts at 303 + 6 * 4 = 327 and fills the record to its last
        // byte, 332.
        h.ColumnMax[c] = Real6::Read(bytes, kMaxOffset + Real6::kSize * (c - 1));
    }
    return h;
}

std::array<std::uint8_t, SeriesHeader::kSize> SeriesHeader::Serialise() const {
    // Zeroed first, so the gaps between the fields have a defined content.
    std::array<std::uint8_t, kSize> bytes{};
    WriteCountedString(bytes, kCodeOffset, kCodeCapacity, MechanicalCode);
    for (int c = 1; c <= kTextColumns; ++c) {
        WriteCountedString(bytes, kHeading1Offset + kHeadingStride * (c - 1), kHeadingCapacity,
                           ColumnHeading1[c]);
        WriteCountedString(bytes, kHeading2Offset + kHeadingStride * (c - 1), kHeadingCapacity,
                           ColumnHeading2[c]);
    }
    for (int c = 1; c <= kNumericColumns; ++c) {
        bytes[kDecimalsOffset + (c - 1)] = ColumnDecimals[c];
        ColumnMin[c].Write(bytes, kMinOffset + Real6::kSize * (c - 1));
        ColumnMax[c].Write(bytes, kMaxOffset + Real6::kSize * (c - 1));
    }
    return bytes;
}

}  // namespace kestravon::selection
