#pragma once
// The choice of a series by its mechanical letters: the table of codes from ts.hdr, the
// selection made so far, and the rules that fill in the rows offering no choice and take
// them back again.

#include <string>
#include <string_view>
#include <vector>

#include "console/files.h"
#include "console/one_based.h"
#include "selection/mechanical_code.h"

namespace kestravon::selection {

// A ts.hdr record left out of the table: a pick that led to its code would lead nowhere,
// and its letter would make rows that offer no choice look open.
struct LeftOutSeries {
    int record = 0;  // in ts.hdr, from 1
    std::string code;
    std::vector<UnknownMechanicalLetter> letters;  // at least one
};

struct MechanicalState {
    console::OneBasedVector<std::string> MechanicalCodes;  // table position i
    std::string MechanicalSelection;                       // letter r for row r
    int MechanicalRow = 1;                                 // 1..8; 9 when complete or left
    std::vector<LeftOutSeries> leftOut;                    // in record order

    int MechanicalCodeCount() const { return static_cast<int>(MechanicalCodes.size()); }
};

// Puts the codes in the inquiry's order: before every pass of exchanges, codes with an
// upper-case X are dropped from the end of the table.
void OrderMechanicalCodes(std::vector<std::string>& codes);

// Fills MechanicalCodes from ts.hdr: the codes of its first 50 records, each cut to 8
// characters, ordered; a code with a letter that no table has for its position is left
// out, into LeftOut. Returns what is wrong with ts.hdr when it is missing, unreadable, or
// holds no whole record or no series to offer (the table is then empty); an empty text
// when it is loaded.
std::string LoadMechanicalCodes(const console::CatalogDir& dir, MechanicalState& state);

// Fills the rows where every code matching the selection offers the same letter (X
// aside). False, and the state untouched, when a row can be neither filled nor chosen:
// no matching code offers a letter other than X there, or three letters do.
bool AutoAdvance(MechanicalState& state);

// Takes back the letters after the last row where the matching codes differ.
void BackUpSelection(MechanicalState& state);

// The pick of a letter at MechanicalRow: appended, then the rows without choice filled
// in. False, and nothing changed, when no code begins with the new selection or the rows
// after it cannot be filled.
bool PickMechanicalLetter(MechanicalState& state, char letter);

}  // namespace kestravon::selection
