/*
 * Turns the words of --sort into column numbers. NumericHeadings supplies the headings of one
 * series, ColumnsNamed finds the columns a word may mean, and SortParameters accepts a word only
 * if exactly one column is left. Failures travel back as the CommandResult side of a variant, so a
 * caller must look at which side it holds before using the keys.
 */
#include "query/sort_parameters.h"

#include <algorithm>

#include "console/text_helpers.h"
#include "query/commands.h"
#include "selection/result_sorting.h"

namespace kestravon::query {

namespace {

bool IsNone(std::string_view name) { return console::SameIgnoringCase(name, "none"); }

}  // namespace

std::vector<int> ColumnsNamed(const SortHeadings& headings, std::string_view name) {
    // A single digit from 1 to 5 is settled here by number alone; headings are not searched for
    // it, even when that column may not be named.
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '5') {
        const int c = name[0] - '0';
        if (headings[c]) return {c};
        return {};
    }
    std::vector<int> found;
    for (int c = 1; c <= selection::kNumericColumns; ++c) {
        const auto& named = headings[c];
        if (!named) continue;
        const std::string& heading = *named;
        if (heading.size() < name.size()) continue;
        if (!console::SameIgnoringCase(std::string_view(heading).substr(0, name.size()), name))
            continue;
        // A full match wins at once and drops the longer headings found so far. Without this, a
        // heading that is also the start of another could not be named by its text.
        if (heading.size() == name.size()) return {c};
        // The same heading twice in a series is one column for a sort, as it is one name.
        if (std::none_of(found.begin(), found.end(), [&](int f) { return headings[f] == named; }))
            found.push_back(c);
    }
    return found;
}

namespace {

// The column of one parameter, or the failure: no column, or more than one ("t" begins
// both Temp Coef and Tolerance).
std::variant<int, CommandResult> SortColumn(
    const SortHeadings& headings, const std::string& name,
    const std::function<std::string(const std::string&)>& refused) {
    const auto columns = ColumnsNamed(headings, name);
    if (columns.empty()) return UsageFailure(refused(name));
    if (columns.size() == 1) return columns.front();
    std::string list;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        // Joins two headings as "A or B" and three as "A, B or C".
        list += (k == 0 ? "" : k + 1 == columns.size() ? " or " : ", ") + *headings[columns[k]];
    }
    return UsageFailure("--sort=" + name + " could be " + list + ": give more of the heading");
}

}  // namespace

std::variant<std::array<int, 2>, CommandResult> SortParameters(
    const SortHeadings& headings, const std::vector<std::string>& sort,
    const std::function<std::string(const std::string&)>& refused) {
    // Column numbers start at 1, which leaves 0 free to mean no sort.
    std::array<int, 2> keys{0, 0};
    if (sort.empty()) return keys;
    auto first = SortColumn(headings, sort[0], refused);
    if (auto* failure = std::get_if<CommandResult>(&first)) return std::move(*failure);
    keys[0] = std::get<int>(first);
    // NONE is tested before any heading, so as second parameter the word is not looked up as a
    // column. As first parameter it gets no such treatment.
    if (sort.size() < 2 || IsNone(sort[1])) {
        keys[1] = selection::SecondSortKey(keys[0], selection::kSortNonePosition);
        return keys;
    }
    auto second = SortColumn(headings, sort[1], refused);
    if (auto* failure = std::get_if<CommandResult>(&second)) return std::move(*failure);
    keys[1] = std::get<int>(second);
    // Compares the columns found and not the words, so a number and the heading of the same column
    // are caught too.
    if (keys[1] == keys[0]) {
        return UsageFailure("--sort=" + sort[0] + "," + sort[1] +
                            ": the second parameter is another column, or NONE");
    }
    return keys;
}

// Every column gets a heading here, so within one series none is barred from the sort.
SortHeadings NumericHeadings(const selection::SeriesHeader& header) {
    SortHeadings headings;
    for (int c = 1; c <= selection::kNumericColumns; ++c) {
        headings[c] = Cp437Glyphs(header.Heading1(c));
    }
    return headings;
}

}  // namespace kestravon::query
