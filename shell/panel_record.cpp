#include "shell/panel_record.h"

#include "shell/counted_string.h"

namespace kestravon::shell {

PanelRecord PanelRecord::parse(std::span<const std::uint8_t, kSize> bytes) {
    PanelRecord p;
    p.Title = readCountedString(bytes, kTitleOffset, kTitleCapacity);
    p.Left = bytes[kLeftOffset];
    p.Top = bytes[kTopOffset];
    p.FrameColor = bytes[kFrameColorOffset];
    p.ItemColor = bytes[kItemColorOffset];
    p.HighlightColor = bytes[kHighlightColorOffset];
    p.ItemCount = bytes[kItemCountOffset];
    p.InfoCount = bytes[kInfoCountOffset];
    p.HelpPageNo = bytes[kHelpPageNoOffset];
    for (std::size_t i = 0; i < kPanelLines; ++i) {
        p.Items[i] = readCountedString(bytes, kItemsOffset + kLineStride * i, kLineCapacity);
        p.InfoLines[i] =
            readCountedString(bytes, kInfoLinesOffset + kLineStride * i, kLineCapacity);
        p.Actions[i] = bytes[kActionsOffset + i];
    }
    return p;
}

std::array<std::uint8_t, PanelRecord::kSize> PanelRecord::serialise() const {
    std::array<std::uint8_t, kSize> bytes{};
    writeCountedString(bytes, kTitleOffset, kTitleCapacity, Title);
    bytes[kLeftOffset] = Left;
    bytes[kTopOffset] = Top;
    bytes[kFrameColorOffset] = FrameColor;
    bytes[kItemColorOffset] = ItemColor;
    bytes[kHighlightColorOffset] = HighlightColor;
    bytes[kItemCountOffset] = ItemCount;
    bytes[kInfoCountOffset] = InfoCount;
    bytes[kHelpPageNoOffset] = HelpPageNo;
    for (std::size_t i = 0; i < kPanelLines; ++i) {
        writeCountedString(bytes, kItemsOffset + kLineStride * i, kLineCapacity, Items[i]);
        writeCountedString(bytes, kInfoLinesOffset + kLineStride * i, kLineCapacity, InfoLines[i]);
        bytes[kActionsOffset + i] = Actions[i];
    }
    return bytes;
}

}  // namespace kestravon::shell
