#pragma once
// PanelRecord: a menu or boxed panel, 3726 bytes exactly as stored in the menu file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "console/one_based.h"

namespace kestravon::shell {

inline constexpr int kPanelLines = 23;

struct PanelRecord {
    static constexpr std::size_t kSize = 3726;
    static constexpr std::size_t kTitleOffset = 0;
    static constexpr std::size_t kTitleCapacity = 60;
    static constexpr std::size_t kLeftOffset = 61;
    static constexpr std::size_t kTopOffset = 62;
    static constexpr std::size_t kFrameColorOffset = 63;
    static constexpr std::size_t kItemColorOffset = 64;
    static constexpr std::size_t kHighlightColorOffset = 65;
    static constexpr std::size_t kItemCountOffset = 66;
    static constexpr std::size_t kInfoCountOffset = 67;
    static constexpr std::size_t kHelpPageNoOffset = 68;
    // 23 lines of 79 bytes fill 69 to 1885, so the information lines begin at 1886 and the actions
    // at 3703; 23 action bytes end the record at 3726.
    static constexpr std::size_t kItemsOffset = 69;
    static constexpr std::size_t kInfoLinesOffset = 1886;
    static constexpr std::size_t kLineStride = 79;
    // One less than the stride, which leaves a byte for the count.
    static constexpr std::size_t kLineCapacity = 78;
    static constexpr std::size_t kActionsOffset = 3703;

    std::string Title;
    std::uint8_t Left = 1;
    std::uint8_t Top = 1;
    // A panel's own colours: those of ts.mnu, or those a screen gives the panel it builds.
    std::uint8_t FrameColor = 0;
    std::uint8_t ItemColor = 0;
    std::uint8_t HighlightColor = 0;
    std::uint8_t ItemCount = 0;
    std::uint8_t InfoCount = 0;
    std::uint8_t HelpPageNo = 0;
    console::OneBasedArray<std::string, kPanelLines> Items{};
    console::OneBasedArray<std::string, kPanelLines> InfoLines{};
    console::OneBasedArray<std::uint8_t, kPanelLines> Actions{};  // Actions[i]: item i's code

    static PanelRecord Parse(std::span<const std::uint8_t, kSize> bytes);
    std::array<std::uint8_t, kSize> Serialise() const;

    bool operator==(const PanelRecord&) const = default;
};

}  // namespace kestravon::shell
