#pragma once
// Small helpers on text as bytes, for every layer: ASCII letter case, spaces trimmed off
// and spaces padded on. Only the ASCII letters change case; every other byte (code page
// 437's accented letters, UTF-8) stays as it is, whatever the locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace kestravon::console {

constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// A key code: a letter key typed in either case is one key.
constexpr std::uint8_t AsciiUpper(std::uint8_t key) {
    return key >= 'a' && key <= 'z' ? static_cast<std::uint8_t>(key - 'a' + 'A') : key;
}
std::string AsciiUpper(std::string_view text);

constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string AsciiLower(std::string_view text);

// Names and keys that differ only in the case of their ASCII letters are the same.
bool SameIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view start);
bool EndsWithIgnoringCase(std::string_view text, std::string_view end);

// The text without the spaces and tabs at either end: a field of a source file.
std::string_view TrimmedBlanks(std::string_view text);
// The text without the spaces at its end: a screen line or a field as it was typed.
std::string_view WithoutTrailingSpaces(std::string_view text);

// A run of one character; empty for a count below 1.
std::string Repeated(char ch, int count);
// text with spaces before (right-aligned) or after it (left-aligned) to width columns; a
// longer text stays whole.
std::string RightAligned(std::string_view text, int width);
std::string LeftAligned(std::string_view text, int width);

}  // namespace kestravon::console
