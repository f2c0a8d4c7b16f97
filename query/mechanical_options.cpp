/*
 * Matches what a user types for a mechanical characteristic to its position in the code and to the
 * letter standing there. MechanicalPosition resolves the option's name, and MechanicalValueOf then
 * resolves the value at that position. Both accept shortened words but refuse an ambiguous one,
 * and a refused value comes back with the choices from MechanicalChoicesText.
 */
#include "query/mechanical_options.h"

#include <array>
#include <vector>

#include "console/cp437.h"
#include "console/text_helpers.h"
#include "selection/mechanical_code.h"

namespace kestravon::query {

namespace {

using selection::kMechanicalCodeLength;
using selection::MechanicalCharacteristicAt;

constexpr std::size_t kShortestNamePrefix = 3;

struct Abbreviation {
    int position;
    std::string_view text;
    char letter;
};

// What people write that no word of the meanings starts with.
constexpr std::array kAbbreviations{
    Abbreviation{3, "smd", 'S'},   Abbreviation{3, "smt", 'S'},
    Abbreviation{3, "tht", 'L'},   Abbreviation{3, "through-hole", 'L'},
    Abbreviation{6, "small", 'L'}, Abbreviation{6, "large", 'G'},
};

// The value must already be in lower case, since only the meaning is lowered here. It fits as the
// whole meaning or as the start of one of its space-separated words: "film" and "carb" would both
// fit "carbon film". An empty value would begin every word, so the caller keeps it out.
bool FitsMeaning(std::string_view value, std::string_view meaning) {
    const std::string lower = console::AsciiLower(meaning);
    if (lower == value) return true;
    std::size_t start = 0;
    while (start < lower.size()) {
        std::size_t end = lower.find(' ', start);
        if (end == std::string::npos) end = lower.size();
        if (std::string_view(lower).substr(start, end - start).starts_with(value)) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

std::optional<int> MechanicalPosition(std::string_view optionName) {
    if (optionName.size() < kShortestNamePrefix) return std::nullopt;
    std::optional<int> found;
    for (int position = 1; position <= kMechanicalCodeLength; ++position) {
        if (!MechanicalCharacteristicAt(position).name.starts_with(optionName)) continue;
        // A second name with the same beginning makes the option ambiguous, and the answer is the
        // same nullopt as for no match.
        if (found) return std::nullopt;
        found = position;
    }
    return found;
}

MechanicalValue MechanicalValueOf(int position, std::string_view value) {
    const std::string lower = console::AsciiLower(value);
    const auto& characteristic = MechanicalCharacteristicAt(position);
    std::vector<char> fits;
    for (const auto& entry : characteristic.letters) {
        // A letter of 0 marks an entry that is no choice; it would also be confused with the 0
        // that reports a refusal.
        if (entry.letter == 0) continue;
        // The code letter itself wins over the words that begin with it ("C" is cermet,
        // not carbon).
        if (lower.size() == 1 && console::AsciiUpper(lower[0]) == entry.letter) {
            return MechanicalValue{entry.letter, {}};
        }
        if (!lower.empty() && FitsMeaning(lower, entry.meaning)) fits.push_back(entry.letter);
    }
    for (const auto& abbreviation : kAbbreviations) {
        if (abbreviation.position == position && abbreviation.text == lower) {
            // An abbreviation replaces whatever the meanings gave, so "small" at position 6 is 'L'
            // even if several meanings fit it. The position has to agree too: "smd" counts at
            // position 3 alone.
            fits.assign(1, abbreviation.letter);
        }
    }
    // Only a single candidate is an answer; none and several both give letter 0, told apart by the
    // message.
    if (fits.size() == 1) return MechanicalValue{fits.front(), {}};
    return MechanicalValue{0, "--" + std::string(characteristic.name) + "=" + std::string(value) +
                                  (fits.empty() ? " is not one of " : " is more than one of ") +
                                  MechanicalChoicesText(position)};
}

std::string MechanicalChoicesText(int position) {
    const auto& characteristic = MechanicalCharacteristicAt(position);
    std::string text = std::string(characteristic.name) + ":";
    // The first choice follows the colon after a space, later ones after a comma, giving a text
    // shaped like "name: A first, B second".
    const char* separator = " ";
    for (const auto& entry : characteristic.letters) {
        if (entry.letter == 0) continue;
        text += separator;
        text += entry.letter;
        text += " " + console::Cp437ToUtf8(entry.meaning);
        separator = ", ";
    }
    return text;
}

}  // namespace kestravon::query
