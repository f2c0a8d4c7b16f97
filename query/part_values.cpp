/*
 * Gives the columns of a series names that scripts can use, and merges the columns of several
 * series into one list. ValueNamesOf makes names that are unique within a series; Place starts
 * from them, finds or adds a list column for each, and returns the positions. NamesOf turns those
 * positions back into names, which can differ from the series' own. Columns are appended and never
 * moved, so positions handed out earlier stay good.
 */
#include "query/part_values.h"

#include <algorithm>

#include "query/commands.h"
#include "selection/form_rows.h"

namespace kestravon::query {

namespace {

// "Pin Style" -> pin_style: a byte that is no ASCII letter or digit parts two words.
std::string NameOfHeading(const std::string& heading) {
    std::string name;
    bool apart = false;
    for (char c : heading) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9')) {
            // No "_" is due before the first letter or digit, and a trailing one is never written:
            // "(Per  Reel)" gives per_reel.
            apart = !name.empty();
            continue;
        }
        if (apart) name += '_';
        apart = false;
        name += letter ? static_cast<char>(c | 0x20) : c;
    }
    return name;
}

}  // namespace

ValueNames ValueNamesOf(const selection::SeriesHeader& header) {
    ValueNames names;
    // The fixed names go in first, so that a heading elsewhere that yields the same name gets the
    // suffix: a second "Resistance" becomes resistance_2.
    for (const auto& row : selection::kFormRows) names[row.column] = std::string(row.option);
    const auto taken = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (int c = 1; c <= selection::kTextColumns; ++c) {
        if (!names[c].empty()) continue;
        std::string name = NameOfHeading(Cp437Glyphs(header.Heading1(c)));
        if (name.empty()) name = "column" + std::to_string(c);
        std::string unique = name;
        for (int n = 2; taken(unique); ++n) unique = name + "_" + std::to_string(n);
        names[c] = std::move(unique);
    }
    return names;
}

ListColumns::Places ListColumns::Place(const selection::SeriesHeader& header) {
    const ValueNames names = ValueNamesOf(header);
    Places places{};
    for (int c = 1; c <= selection::kTextColumns; ++c) {
        const std::string unit = Cp437Glyphs(header.Heading2(c));
        const auto named = [&](const std::string& name) {
            return std::find_if(columns_.begin(), columns_.end(),
                                [&](const ListColumn& column) { return column.name == name; });
        };
        // A list column holds one unit, and one value of each series.
        const auto fits = [&](std::vector<ListColumn>::const_iterator at) {
            if (at == columns_.end()) return true;
            const auto index = static_cast<std::size_t>(at - columns_.begin());
            // Only earlier columns are compared, as the later places are still 0 and would look
            // like list column 0. Say the list has power in W and the series has power and power_2
            // in mW: power takes a new power_2, so the series' own power_2 becomes power_2_2.
            for (int earlier = 1; earlier < c; ++earlier) {
                if (places[earlier] == index) return false;
            }
            return at->unit == unit;
        };
        std::string name = names[c];
        for (int n = 2; !fits(named(name)); ++n) name = names[c] + "_" + std::to_string(n);
        const auto at = named(name);
        // For a new name this is the list's present size, the index the column gets when appended
        // below.
        places[c] = static_cast<std::size_t>(at - columns_.begin());
        if (at == columns_.end()) {
            const std::string heading = Cp437Glyphs(header.Heading1(c));
            columns_.push_back({name, unit, heading + (unit.empty() ? "" : " (" + unit + ")")});
        }
    }
    return places;
}

ValueNames ListColumns::NamesOf(const Places& places) const {
    ValueNames names;
    for (int c = 1; c <= selection::kTextColumns; ++c) names[c] = columns_[places[c]].name;
    return names;
}

}  // namespace kestravon::query
