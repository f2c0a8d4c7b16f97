/*
 * Fixes the byte layout that Parse and Serialise share, and holds a page's text in memory between
 * them.
 */
#pragma once
// HelpPage: one page of the help file, 1030 bytes exactly as stored.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "console/one_based.h"

namespace kestravon::shell {

inline constexpr int kHelpLines = 12;

struct HelpPage {
    static constexpr std::size_t kSize = 1030;
    static constexpr std::size_t kTitleOffset = 0;
    static constexpr std::size_t kTitleCapacity = 80;
    static constexpr std::size_t kLineCountOffset = 81;
    // Follows the count byte at 81; twelve strides of 79 from here end at 82 + 948 = 1030, which
    // is kSize.
    static constexpr std::size_t kLinesOffset = 82;
    static constexpr std::size_t kLineStride = 79;
    static constexpr std::size_t kLineCapacity = 78;

    std::string Title;
    std::uint8_t LineCount = 0;
    console::OneBasedArray<std::string, kHelpLines> Lines{};

    // i must lie in 1 to kHelpLines, which LineCount alone does not ensure.
    const std::string& Line(int i) const { return Lines[i]; }

    static HelpPage Parse(std::span<const std::uint8_t, kSize> bytes);
    std::array<std::uint8_t, kSize> Serialise() const;

    bool operator==(const HelpPage&) const = default;
};

}  // namespace kestravon::shell
