#pragma once
// Which series select searches when it is given characteristics (some, or none): every
// series of ts.hdr whose code has the letters given. A code with an upper-case X (the
// sample's carbon series, kept for replacement) is never offered by the screens'
// mechanical inquiry; it is searched only when the characteristic at its X is asked for
// as X (--element=carbon), or by --code.

#include <array>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/files.h"
#include "query/commands.h"
#include "selection/series_header.h"

namespace kestravon::query {

// Whether select reaches the series by characteristics alone, or only by asking for its X.
bool OfferedByCharacteristics(std::string_view code);

// The series that fit the letters (0 where none is given), in ts.hdr's order, each code
// once (the first record, as the form opens it), of the records the mechanical inquiry
// holds. The failure when ts.hdr cannot be read or no series fits.
std::variant<std::vector<selection::SeriesHeader>, CommandResult> FittingSeries(
    const console::CatalogDir& catalog, const std::array<char, 8>& letters);

// The series of --code: the first record whose code is the text, letter case aside. The
// failure when ts.hdr cannot be read; a code that no series has is a wrong command line,
// answered with the nearest codes.
std::variant<selection::SeriesHeader, CommandResult> SeriesOfCode(
    const console::CatalogDir& catalog, std::string_view code);

// "grade military, mounting leaded": the characteristics given, for messages.
std::string CharacteristicsText(const std::array<char, 8>& letters);

}  // namespace kestravon::query
