/*
 * Converts a help page between its stored bytes and strings, using the same offsets in both
 * directions.
 */
#include "shell/help_page.h"

#include "shell/counted_string.h"

namespace kestravon::shell {

HelpPage HelpPage::Parse(std::span<const std::uint8_t, kSize> bytes) {
    HelpPage page;
    page.Title = ReadCountedString(bytes, kTitleOffset, kTitleCapacity);
    // Kept as stored, even above 12; HelpBoxOf limits it for drawing.
    page.LineCount = bytes[kLineCountOffset];
    // All twelve lines are read whatever LineCount says, so Serialise can write the unused ones
    // back.
    for (int i = 1; i <= kHelpLines; ++i) {
        page.Lines[i] =
            ReadCountedString(bytes, kLinesOffset + kLineStride * (i - 1), kLineCapacity);
    }
    return page;
}

std::array<std::uint8_t, HelpPage::kSize> HelpPage::Serialise() const {
    std::array<std::uint8_t, kSize> bytes{};
    WriteCountedString(bytes, kTitleOffset, kTitleCapacity, Title);
    bytes[kLineCountOffset] = LineCount;
    for (int i = 1; i <= kHelpLines; ++i) {
        WriteCountedString(bytes, kLinesOffset + kLineStride * (i - 1), kLineCapacity, Lines[i]);
    }
    return bytes;
}

}  // namespace kestravon::shell
