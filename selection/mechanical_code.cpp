#include "selection/mechanical_code.h"

namespace kestravon::selection {

namespace {

constexpr std::array<MechanicalCharacteristic, kMechanicalCodeLength> kCharacteristics{{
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
}};

}  // namespace

const MechanicalCharacteristic& mechanicalCharacteristic(int position) {
    return kCharacteristics[static_cast<std::size_t>(position - 1)];
}

std::string_view mechanicalLetterMeaning(int position, char letter) {
    if (position < 1 || position > kMechanicalCodeLength || letter == 0) return {};
    for (const auto& entry : mechanicalCharacteristic(position).letters) {
        if (entry.letter == letter) return entry.meaning;
    }
    return {};
}

bool isMechanicalLetter(int position, char letter) {
    return !mechanicalLetterMeaning(position, letter).empty();
}

bool hasUpperX(std::string_view code) { return code.find('X') != std::string_view::npos; }
bool hasLowerX(std::string_view code) { return code.find('x') != std::string_view::npos; }

std::string seriesDataFileName(std::string_view code) { return std::string(code) + ".dat"; }

}  // namespace kestravon::selection
