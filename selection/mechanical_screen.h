#pragma once
// The mechanical inquiry's screen: eight rows of option pairs in a box, picked with the
// arrow keys, until a whole MechanicalCode is chosen or the user leaves.

#include <array>
#include <cstdint>
#include <string>

#include "console/one_based.h"
#include "selection/mechanical_inquiry.h"
#include "shell/program.h"

namespace kestravon::selection {

inline constexpr int kMechanicalHelpPage = 16;

struct MechanicalOptions {
    std::string left;
    std::string right;
};

struct MechanicalPanel {
    console::OneBasedArray<MechanicalOptions, 8> Options{};  // row r
    std::uint8_t Left = 10;
    std::uint8_t Top = 5;
    std::uint8_t OptionColor = shell::kColourPalette.mechanical.option;
    std::uint8_t CurrentColor = shell::kColourPalette.mechanical.current;
    std::uint8_t FrameColor = shell::kColourPalette.mechanical.frame;
    std::uint8_t InfoCount = 1;
    std::uint8_t RowCount = 8;
    console::OneBasedArray<std::string, 2> InfoLines{};
    std::string Title;
};

// The panel as the screen fills it.
MechanicalPanel FilledMechanicalPanel();

// Both take a copy, in the mechanical colours of the set in use: in the monochrome set
// their replacements stand in the copy.
void DrawMechanicalFrame(shell::Program& program, MechanicalPanel panel);
void DrawMechanicalRows(shell::Program& program, MechanicalPanel panel,
                        const MechanicalState& state, int currentRow);

// The key loop over a loaded table; returns the selection: eight letters, or empty when
// the user left with Esc.
std::string RunMechanicalScreen(shell::Program& program, MechanicalState& state);

// Loads the table and runs the screen, reopened at the last real choice of previous.
// A ts.hdr that cannot be used is reported and gives an empty result. Records left out of
// the table are reported in one message box when the selection starts (previous empty).
std::string MechanicalInquiry(shell::Program& program, const std::string& previous);

}  // namespace kestravon::selection
