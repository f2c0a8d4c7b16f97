/*
 * Changes and compares ASCII case, trims and pads, byte by byte. The comparisons all come down to
 * SameLetter, and the padding to Repeated. The trimming functions return views into the caller's
 * text, which must outlive them.
 */
#include "console/text_helpers.h"

#include <algorithm>

namespace kestravon::console {

namespace {

bool SameLetter(char a, char b) { return AsciiLower(a) == AsciiLower(b); }

constexpr std::string_view kBlanks = " \t";

}  // namespace

std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    // A char argument picks the header's constexpr overload, so this does not call itself.
    for (char& c : upper) c = AsciiUpper(c);
    return upper;
}

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = AsciiLower(c);
    return lower;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Given both ends, std::equal also finds texts of different lengths unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameLetter);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && SameIgnoringCase(text.substr(0, start.size()), start);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           SameIgnoringCase(text.substr(text.size() - end.size()), end);
}

std::string_view TrimmedBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // For "  ab " first is 2 and the last non-blank is 3, so 2 characters are taken.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string_view WithoutTrailingSpaces(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string Repeated(char ch, int count) {
    // A negative count would become a huge size_t in the cast.
    return std::string(static_cast<std::size_t>(std::max(count, 0)), ch);
}

std::string RightAligned(std::string_view text, int width) {
    // "42" to width 5 gets 3 spaces. Width counts bytes, so a two-byte UTF-8 letter takes two.
    return Repeated(' ', width - static_cast<int>(text.size())) + std::string(text);
}

std::string LeftAligned(std::string_view text, int width) {
    return std::string(text) + Repeated(' ', width - static_cast<int>(text.size()));
}

}  // namespace kestravon::console
