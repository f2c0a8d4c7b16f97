/*
 * Checks the letters of a code against one fixed table and puts codes in order. Lookups pass
 * through MechanicalLetterMeaning, so a letter counts as known exactly when the table gives it a
 * non-empty meaning. The whole-code checks build on that, with X and x accepted at any position.
 * Nothing here keeps state: the table is constant and the functions work only on their arguments.
 */
#include "selection/mechanical_code.h"

#include <algorithm>

#include "console/one_based.h"

namespace kestravon::selection {

namespace {

constexpr console::OneBasedArray<MechanicalCharacteristic, kMechanicalCodeLength> kCharacteristics{
    {{
        {"grade", {{{'C', "commercial"}, {'M', "military"}, {0, ""}}}},
        {"element", {{{'W', "wirewound"}, {'C', "cermet"}, {'X', "carbon"}}}},
        {"mounting", {{{'L', "leaded"}, {'S', "surface mount"}, {0, ""}}}},
        {"sealing", {{{'S', "sealed"}, {'O', "open frame"}, {0, ""}}}},
        {"turns", {{{'S', "single turn"}, {'M', "multiturn"}, {0, ""}}}},
        {"size",
         {{{'L', "less than or equal to \xAC inch square"},
           {'G', "greater than \xAC inch square"},
           {0, ""}}}},
        {"packaging", {{{'B', "tube or bulk pack"}, {'T', "tape and reel pack"}, {0, ""}}}},
        {"adjustment", {{{'S', "side adjust"}, {'T', "top adjust"}, {0, ""}}}},
    }}};

}  // namespace

const MechanicalCharacteristic& MechanicalCharacteristicAt(int position) {
    return kCharacteristics[position];
}

std::string_view MechanicalLetterMeaning(int position, char letter) {
    // Stops a 0 letter from matching an unused entry, and a position outside 1 to 8 from reaching
    // the table.
    if (position < 1 || position > kMechanicalCodeLength || letter == 0) return {};
    for (const auto& entry : MechanicalCharacteristicAt(position).letters) {
        if (entry.letter == letter) return entry.meaning;
    }
    return {};
}

bool IsMechanicalLetter(int position, char letter) {
    return !MechanicalLetterMeaning(position, letter).empty();
}

std::vector<UnknownMechanicalLetter> UnknownMechanicalLetters(std::string_view code) {
    std::vector<UnknownMechanicalLetter> unknown;
    // Letters behind the eighth are ignored and a short code is checked as far as it goes;
    // IsMechanicalCode tests the length itself.
    const auto count = std::min(code.size(), static_cast<std::size_t>(kMechanicalCodeLength));
    for (std::size_t p = 0; p < count; ++p) {
        const char letter = code[p];
        const int position = static_cast<int>(p + 1);
        if (letter != 'X' && letter != 'x' && !IsMechanicalLetter(position, letter)) {
            unknown.push_back({position, letter});
        }
    }
    return unknown;
}

bool IsMechanicalCode(std::string_view code) {
    return code.size() == static_cast<std::size_t>(kMechanicalCodeLength) &&
           UnknownMechanicalLetters(code).empty();
}

bool HasUpperX(std::string_view code) { return code.find('X') != std::string_view::npos; }
bool HasLowerX(std::string_view code) { return code.find('x') != std::string_view::npos; }

bool MechanicalCodeBefore(std::string_view a, std::string_view b) {
    const bool ax = HasLowerX(a);
    const bool bx = HasLowerX(b);
    // CWLSSLBS comes before CCLSSLBx although C sorts below W, since only the second has an x.
    if (ax != bx) return bx;
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Unsigned, so that bytes from 128 up sort after the letters whether char is signed or
        // not.
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

std::string SeriesDataFileName(std::string_view code) { return std::string(code) + ".dat"; }

}  // namespace kestravon::selection
