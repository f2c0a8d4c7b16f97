/*
 * Picks series from the headers of the catalog's index, either the one a code names or those whose
 * code has the letters given. SeriesOfCode tries the exact code, then the code without regard to
 * case, and otherwise answers with the codes at the least edit distance. FittingSeries filters by
 * letters and by X, and drops repeated codes. Both read the index afresh and report a failure when
 * it gives no headers.
 */
#include "query/series_choice.h"

#include <algorithm>

#include "console/text_helpers.h"
#include "selection/mechanical_code.h"
#include "selection/series_files.h"

namespace kestravon::query {

namespace {

bool HasLetters(std::string_view code, const std::array<char, 8>& letters) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
        // A 0 accepts whatever stands there, even past the end of the code, while a letter given
        // past the end fails. With 0 then B given, "AB1" passes and "A" does not.
        if (letters[i] != 0 && (i >= code.size() || code[i] != letters[i])) return false;
    }
    return true;
}

// Each X of the code is asked for.
bool XAskedFor(std::string_view code, const std::array<char, 8>& letters) {
    for (std::size_t i = 0; i < code.size(); ++i) {
        // An X beyond the last position of letters cannot be asked for, so it rules the code out.
        if (code[i] == 'X' && (i >= letters.size() || letters[i] != 'X')) return false;
    }
    return true;
}

// Letters to change, add or take away to make one text the other (letter case aside).
std::size_t EditDistance(std::string_view a, std::string_view b) {
    const std::string x = console::AsciiUpper(std::string(a)),
                      y = console::AsciiUpper(std::string(b));
    // One row is enough: row[j] is the distance from the letters of x taken so far to the first j
    // of y, and diagonal keeps the value that row[j - 1] had before it was overwritten. For AB
    // against AC the row goes 0 1 2, then 1 0 1, then 2 1 1, giving 1.
    std::vector<std::size_t> row(y.size() + 1);
    for (std::size_t j = 0; j <= y.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= x.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] != y[j - 1])});
            diagonal = above;
        }
    }
    return row[y.size()];
}

constexpr std::size_t kNearestCodesShown = 6;

}  // namespace

std::variant<selection::SeriesHeader, CommandResult> SeriesOfCode(
    const console::CatalogDir& catalog, std::string_view code) {
    auto headers = selection::ReadSeriesHeaders(catalog);
    if (headers.empty()) return SeriesIndexFailure(catalog);
    const std::string wanted = console::AsciiUpper(std::string(code));
    // The code as written first: a catalog may hold codes that differ in case alone.
    for (auto& header : headers) {
        if (header.MechanicalCode == code) return std::move(header);
    }
    for (auto& header : headers) {
        if (console::AsciiUpper(header.MechanicalCode) == wanted) return std::move(header);
    }
    // Starts at the largest value, so the first header always sets the mark. A closer code empties
    // the list and an equal one joins it: distances 3, 2, 2, 4 leave the second and third.
    std::size_t nearest = std::string::npos;
    std::vector<std::string> codes;
    for (const auto& header : headers) {
        const std::size_t distance = EditDistance(header.MechanicalCode, code);
        if (distance > nearest) continue;
        if (distance < nearest) codes.clear();
        nearest = distance;
        const std::string shown = Cp437Glyphs(header.MechanicalCode);
        if (std::find(codes.begin(), codes.end(), shown) == codes.end()) codes.push_back(shown);
    }
    std::string list;
    for (std::size_t k = 0; k < codes.size() && k < kNearestCodesShown; ++k) {
        list += (k == 0 ? "" : ", ") + codes[k];
    }
    // Nine codes equally near show six and " and 3 more".
    if (codes.size() > kNearestCodesShown) {
        list += " and " + std::to_string(codes.size() - kNearestCodesShown) + " more";
    }
    // The code as typed, in the terminal's own text.
    return UsageFailure("--code=" + std::string(code) +
                        " is no series of the catalog; the nearest: " + list);
}

bool OfferedByCharacteristics(std::string_view code) { return !selection::HasUpperX(code); }

std::string CharacteristicsText(const std::array<char, 8>& letters) {
    std::string text;
    for (int position = 1; position <= selection::kMechanicalCodeLength; ++position) {
        const char letter = letters[static_cast<std::size_t>(position - 1)];
        // Skipping the letters not given leaves the text empty when there are none, which callers
        // test to word their messages.
        if (letter == 0) continue;
        text += (text.empty() ? "" : ", ") +
                std::string(selection::MechanicalCharacteristicAt(position).name) + " " +
                Cp437Glyphs(selection::MechanicalLetterMeaning(position, letter));
    }
    return text;
}

std::variant<std::vector<selection::SeriesHeader>, CommandResult> FittingSeries(
    const console::CatalogDir& catalog, const std::array<char, 8>& letters) {
    auto headers = selection::ReadSeriesHeaders(catalog);
    if (headers.empty()) return SeriesIndexFailure(catalog);
    // The cut comes before the filter, so a series past the limit is not found here, though
    // SeriesOfCode still finds it.
    if (headers.size() > static_cast<std::size_t>(selection::kMaxSeries)) {
        headers.resize(static_cast<std::size_t>(selection::kMaxSeries));
    }
    std::vector<selection::SeriesHeader> fitting;
    for (auto& header : headers) {
        const std::string& code = header.MechanicalCode;
        if (!HasLetters(code, letters) || !XAskedFor(code, letters)) continue;
        const bool seen = std::any_of(fitting.begin(), fitting.end(), [&](const auto& other) {
            return other.MechanicalCode == code;
        });
        // The move comes last because code refers into header.
        if (!seen) fitting.push_back(std::move(header));
    }
    if (fitting.empty()) {
        const std::string given = CharacteristicsText(letters);
        return NothingFound(given.empty() ? "no series is offered by its characteristics"
                                          : "no series is " + given);
    }
    return fitting;
}

}  // namespace kestravon::query
