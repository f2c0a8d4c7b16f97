/*
 * Resolves the words of a sort request to column numbers. NamedColumn turns one word into a
 * column, by digit or by heading, and SortParameters applies it to the first and then the second
 * word, stopping with a usage failure at the first one that does not resolve. NumericHeadings
 * supplies the headings when a single series is sorted.
 */
#include "query/sort_parameters.h"

#include <algorithm>
#include <cctype>

#include "query/commands.h"
#include "selection/result_sorting.h"

namespace kestravon::query {

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    // With both ends given, std::equal is false for unequal lengths, so "non" is not "none". The
    // casts keep negative char values out of tolower, where they are undefined.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool IsNone(std::string_view name) { return SameLetters(name, "none"); }

}  // namespace

std::optional<int> NamedColumn(const SortHeadings& headings, std::string_view name) {
    // A lone digit 1 to 5 is settled here and never tried as the start of a heading; "6" goes on
    // to the headings.
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '5') {
        const int c = name[0] - '0';
        if (headings[c]) return c;
        return std::nullopt;
    }
    std::optional<int> found;
    for (int c = 1; c <= selection::kNumericColumns; ++c) {
        const auto& named = headings[c];
        if (!named) continue;
        const std::string& heading = *named;
        if (heading.size() < name.size()) continue;
        if (!SameLetters(std::string_view(heading).substr(0, name.size()), name)) continue;
        if (heading.size() == name.size()) return c;
        // A second heading with the same start makes the name ambiguous. With "Voltage" and
        // "Volume", "vol" gives nullopt and "volt" gives the column of "Voltage".
        if (found) return std::nullopt;
        found = c;
    }
    return found;
}

std::variant<std::array<int, 2>, CommandResult> SortParameters(
    const SortHeadings& headings, const std::vector<std::string>& sort,
    const std::function<std::string(const std::string&)>& refused) {
    std::array<int, 2> keys{0, 0};
    if (sort.empty()) return keys;
    const auto first = NamedColumn(headings, sort[0]);
    if (!first) return UsageFailure(refused(sort[0]));
    keys[0] = *first;
    if (sort.size() < 2 || IsNone(sort[1])) {
        keys[1] = selection::SecondSortKey(keys[0], selection::kSortNonePosition);
        return keys;
    }
    const auto second = NamedColumn(headings, sort[1]);
    if (!second) return UsageFailure(refused(sort[1]));
    keys[1] = *second;
    // Compares column numbers and not the words, so "1" and the heading of column 1 count as the
    // same.
    if (keys[1] == keys[0]) {
        return UsageFailure("--sort=" + sort[0] + "," + sort[1] +
                            ": the second parameter is another column, or NONE");
    }
    return keys;
}

SortHeadings NumericHeadings(const selection::SeriesHeader& header) {
    SortHeadings headings;
    for (int c = 1; c <= selection::kNumericColumns; ++c) {
        headings[c] = ShownText(header.Heading1(c));
    }
    return headings;
}

}  // namespace kestravon::query
