#pragma once
// zipdata.dat: one sales office a line, fields separated by "|". Field 1 is never shown
// or printed; field 2 is the office heading; fields 3 onward are its contact lines.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/files.h"

namespace kestravon::lookup {

inline constexpr std::size_t kPanelLineLength = 255;  // the on-screen panel reads this much
inline constexpr std::size_t kPrintLineLength = 120;  // the printed contact reads this much
inline constexpr std::size_t kOfficeHeadingLength = 80;
inline constexpr std::size_t kContactLineLength = 78;
inline constexpr std::size_t kMaxContactLines = 12;
inline constexpr std::size_t kMaxOfficeFields = 14;  // field 1, the heading, 12 contact lines

// Line n (from 1) of zipdata.dat, at most maxLength characters of it, read from the top
// of the file. nullopt for n below 1, for a line beyond the end of the file and when the
// file is missing.
std::optional<std::string> ReadZipDataLine(const console::CatalogDir& dir, int n,
                                           std::size_t maxLength);

// Every field of an office line, field 1 included.
std::vector<std::string> OfficeFields(std::string_view line);

struct OfficeText {
    std::string heading;                    // field 2, at most 80 characters
    std::vector<std::string> contactLines;  // fields 3..14, at most 78 characters each
};
// The office as the on-screen panel shows it: fields past the 14th are not shown.
OfficeText SplitOfficeLine(std::string_view line);

}  // namespace kestravon::lookup
