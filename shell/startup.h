#pragma once
// Start-up: the display flags, the opening sequence and the top menu.

#include <span>
#include <string_view>

#include "shell/program.h"

namespace kestravon::shell {

// The welcome page of the opening sequence.
inline constexpr int kWelcomeHelpPage = 13;

inline constexpr std::string_view kTitleLine =
    "KESTRAVON Catalog          Vorlan, Incorporated          Spring 1990";

// The monochrome argument: any argument whose first character is M or m.
bool IsMonochromeArgument(std::string_view argument);

// MonoDisplay from the display, ForceMono from the arguments.
void InitDisplayMode(Program& program, std::span<const std::string_view> arguments);
void OpeningSequence(Program& program);
// The display flags, the opening sequence, then the top menu until the program ends.
[[noreturn]] void RunProgram(Program& program, std::span<const std::string_view> arguments);

}  // namespace kestravon::shell
