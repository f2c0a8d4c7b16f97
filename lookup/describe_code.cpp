/*
 * Turns a construction code into readable text by matching each letter against a table for its own
 * position, so the same letter can mean different things in different places. ConstructionTexts
 * asks DescribeCode for each position and turns an empty answer into a message, which keeps all
 * lines filled.
 */
#include "lookup/describe_code.h"

namespace kestravon::lookup {

namespace {

struct LetterText {
    char letter;
    std::string_view text;
};

// "\xAC" is the character one quarter of code page 437; the inch mark is part of the text.
constexpr console::OneBasedArray<std::array<LetterText, 3>, kCodePositions> kTexts{{{
    {{{'C', "Commercial Grade"}, {'M', "Military Grade"}, {0, ""}}},
    {{{'W', "Wirewound"}, {'C', "Cermet"}, {'X', "Carbon"}}},
    {{{'L', "Leaded"}, {'S', "Surface Mount"}, {0, ""}}},
    {{{'S', "Sealed"}, {'O', "Open Frame"}, {0, ""}}},
    {{{'S', "Single Turn"}, {'M', "Multiturn"}, {0, ""}}},
    {{{'G', "Greater than \xAC\" Sq."}, {'L', "Less or = to \xAC\" Sq."}, {0, ""}}},
    {{{'B', "Tube or Bulk Pack"}, {'T', "Tape and Reel Pack"}, {0, ""}}},
    {{{'S', "Side Adjust"}, {'T', "Top Adjust"}, {0, ""}}},
}}};

}  // namespace

std::string_view DescribeCode(std::string_view code, int k) {
    if (k < 1 || k > kCodePositions || static_cast<std::size_t>(k) > code.size()) return {};
    const char letter = code[static_cast<std::size_t>(k - 1)];
    for (const auto& entry : kTexts[k]) {
        // Letter 0 marks an unused slot, so a zero byte in the code is not taken as a match.
        if (entry.letter != 0 && entry.letter == letter) return entry.text;
    }
    return {};
}

console::OneBasedArray<std::string, kCodePositions> ConstructionTexts(std::string_view code) {
    console::OneBasedArray<std::string, kCodePositions> texts;
    for (int k = 1; k <= kCodePositions; ++k) {
        std::string text(DescribeCode(code, k));
        if (text.empty()) {
            const auto index = static_cast<std::size_t>(k - 1);
            const auto letter = index < code.size() ? static_cast<unsigned char>(code[index]) : 0;
            // Only printable ASCII is echoed; a space, a control byte or a byte from 0x7F up gives
            // the bare message. With its letter the message has 17 characters, inside the 19 of
            // the column.
            if (letter > ' ' && letter < 0x7F) {
                text = std::string("Unknown letter: ") + static_cast<char>(letter);
            } else {
                text = index < code.size() ? "Unknown letter" : "No letter";
            }
        }
        texts[k] = std::move(text);
    }
    return texts;
}

}  // namespace kestravon::lookup
