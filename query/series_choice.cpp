/*
 * Turns letters given for the positions of a mechanical code into the series that carry them, or
 * into a failure result. FittingSeries reads the headers, cuts the list to kMaxSeries, and keeps a
 * header when two opposite tests pass: every letter given is in its code, and every X in its code
 * was given. CharacteristicsText puts the same letters into words for the failure message.
 */
#include "query/series_choice.h"

#include <algorithm>

#include "selection/mechanical_code.h"
#include "selection/series_files.h"

namespace kestravon::query {

namespace {

// A 0 matches anything, even past the end of the code, while a given letter there fails. With only
// 'C' at index 1, "AC" passes and "A" does not.
bool HasLetters(std::string_view code, const std::array<char, 8>& letters) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (letters[i] != 0 && (i >= code.size() || code[i] != letters[i])) return false;
    }
    return true;
}

// Each X of the code is asked for.
bool XAskedFor(std::string_view code, const std::array<char, 8>& letters) {
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == 'X' && (i >= letters.size() || letters[i] != 'X')) return false;
    }
    return true;
}

}  // namespace

bool OfferedByCharacteristics(std::string_view code) { return !selection::HasUpperX(code); }

std::string CharacteristicsText(const std::array<char, 8>& letters) {
    std::string text;
    for (int position = 1; position <= selection::kMechanicalCodeLength; ++position) {
        const char letter = letters[static_cast<std::size_t>(position - 1)];
        if (letter == 0) continue;
        text += (text.empty() ? "" : ", ") +
                std::string(selection::MechanicalCharacteristicAt(position).name) + " " +
                ShownText(selection::MechanicalLetterMeaning(position, letter));
    }
    return text;
}

std::variant<std::vector<selection::SeriesHeader>, CommandResult> FittingSeries(
    const console::CatalogDir& catalog, const std::array<char, 8>& letters) {
    auto headers = selection::ReadSeriesHeaders(catalog);
    if (headers.empty()) return SeriesIndexFailure(catalog);
    // The cut comes before the tests, so the limit counts records read and not series that fit.
    if (headers.size() > static_cast<std::size_t>(selection::kMaxSeries)) {
        headers.resize(static_cast<std::size_t>(selection::kMaxSeries));
    }
    std::vector<selection::SeriesHeader> fitting;
    for (auto& header : headers) {
        const std::string& code = header.MechanicalCode;
        if (!HasLetters(code, letters) || !XAskedFor(code, letters)) continue;
        // code refers into header, so this comparison has to finish before header is moved from.
        const bool seen = std::any_of(fitting.begin(), fitting.end(), [&](const auto& other) {
            return other.MechanicalCode == code;
        });
        if (!seen) fitting.push_back(std::move(header));
    }
    if (fitting.empty()) {
        // Empty when all letters are 0; then each code held was turned down for its X.
        const std::string given = CharacteristicsText(letters);
        return NothingFound(given.empty() ? "no series is offered by its characteristics"
                                          : "no series is " + given);
    }
    return fitting;
}

}  // namespace kestravon::query
