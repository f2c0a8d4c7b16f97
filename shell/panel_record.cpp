/*
 * Converts a menu record between its stored bytes and fields, using the same offsets in both
 * directions. Parse fills a PanelRecord, and Serialise builds a new byte array from one. Neither
 * checks the numbers, so limits on the counts belong to the code that uses them.
 */
#include "shell/panel_record.h"

#include "shell/counted_string.h"

namespace kestravon::shell {

PanelRecord PanelRecord::Parse(std::span<const std::uint8_t, kSize> bytes) {
    PanelRecord p;
    p.Title = ReadCountedString(bytes, kTitleOffset, kTitleCapacity);
    p.Left = bytes[kLeftOffset];
    p.Top = bytes[kTopOffset];
    p.FrameColor = bytes[kFrameColorOffset];
    p.ItemColor = bytes[kItemColorOffset];
    p.HighlightColor = bytes[kHighlightColorOffset];
    // Both counts are kept as stored, even above 23; the functions ItemCount and InfoCount limit
    // them for drawing.
    p.ItemCount = bytes[kItemCountOffset];
    p.InfoCount = bytes[kInfoCountOffset];
    p.HelpPageNo = bytes[kHelpPageNoOffset];
    for (int i = 1; i <= kPanelLines; ++i) {
        const std::size_t line = kLineStride * (i - 1);
        p.Items[i] = ReadCountedString(bytes, kItemsOffset + line, kLineCapacity);
        p.InfoLines[i] = ReadCountedString(bytes, kInfoLinesOffset + line, kLineCapacity);
        p.Actions[i] = bytes[kActionsOffset + (i - 1)];
    }
    return p;
}

std::array<std::uint8_t, PanelRecord::kSize> PanelRecord::Serialise() const {
    // Starts zeroed, so a byte that no write reaches is 0.
    std::array<std::uint8_t, kSize> bytes{};
    WriteCountedString(bytes, kTitleOffset, kTitleCapacity, Title);
    bytes[kLeftOffset] = Left;
    bytes[kTopOffset] = Top;
    bytes[kFrameColorOffset] = FrameColor;
    bytes[kItemColorOffset] = ItemColor;
    bytes[kHighlightColorOffset] = HighlightColor;
    bytes[kItemCountOffset] = ItemCount;
    bytes[kInfoCountOffset] = InfoCount;
    bytes[kHelpPageNoOffset] = HelpPageNo;
    for (int i = 1; i <= kPanelLines; ++i) {
        const std::size_t line = kLineStride * (i - 1);
        WriteCountedString(bytes, kItemsOffset + line, kLineCapacity, Items[i]);
        WriteCountedString(bytes, kInfoLinesOffset + line, kLineCapacity, InfoLines[i]);
        bytes[kActionsOffset + (i - 1)] = Actions[i];
    }
    return bytes;
}

}  // namespace kestravon::shell
