#pragma once
// Help pages: short boxed texts from the help file, also the program's message boxes.

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/shell.h"

namespace kestravon::shell {

inline constexpr int kHelpBoxTextWidth = 74;  // wider pages do not fit with their shadow

// Fills HelpPages from ts.hlp. A missing or damaged file ends the program with a message.
void LoadHelpPages(Shell& shell);
// Draws page p centred in the current attribute (0x0F in the monochrome set) and returns
// at once; afterwards the attribute is 0x08. A page that is not loaded draws nothing.
void ShowHelp(Shell& shell, int page);
// The message-box pattern: the screen saved, page p drawn in the attribute, a key waited
// for, the screen put back.
void showHelpUntilKey(Shell& shell, int page, std::uint8_t attribute);
// Draws a page that is not in the table (message boxes built at run time).
void drawHelpBox(Shell& shell, const HelpPage& page);
// A text cut to what a help box shows.
std::string fitCapacityForBox(std::string_view text);

}  // namespace kestravon::shell
