#pragma once
// MechanicalCode: eight letters, one per mechanical characteristic, naming a series and
// its data file. "X" and "x" have a further role in the mechanical inquiry: a code with
// an upper-case X is never its result, and codes with a lower-case x are ordered last.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kestravon::selection {

inline constexpr int kMechanicalCodeLength = 8;

struct MechanicalLetter {
    char letter;
    std::string_view meaning;
};

struct MechanicalCharacteristic {
    std::string_view name;
    std::array<MechanicalLetter, 3> letters;  // unused entries have letter 0
};

// Position 1..8 (grade, element, mounting, sealing, turns, size, packaging, adjustment).
const MechanicalCharacteristic& MechanicalCharacteristicAt(int position);
// True when the letter is one of those the table gives for the position.
bool IsMechanicalLetter(int position, char letter);
// The meaning of a letter at a position ("commercial"); empty when it has none.
std::string_view MechanicalLetterMeaning(int position, char letter);

// A letter of a code that no table has for its position; X and x, which have their own
// role anywhere, are not such letters.
struct UnknownMechanicalLetter {
    int position;  // 1..8
    char letter;
    bool operator==(const UnknownMechanicalLetter&) const = default;
};
// The unknown letters among the first eight of a code, in order. No pick of the mechanical
// inquiry can lead to a series whose code has one.
std::vector<UnknownMechanicalLetter> UnknownMechanicalLetters(std::string_view code);

// Eight letters, each one the table gives for its position or X or x: a code a damaged
// ts.hdr record would not give, whose data file name can be shown.
bool IsMechanicalCode(std::string_view code);

bool HasUpperX(std::string_view code);
bool HasLowerX(std::string_view code);

// The order of the mechanical inquiry's table of codes: byte by byte, a proper prefix
// first, except that a code with a lower-case x comes after every code without one.
bool MechanicalCodeBefore(std::string_view a, std::string_view b);

// The data file of a series: the code + ".dat".
std::string SeriesDataFileName(std::string_view code);

}  // namespace kestravon::selection
