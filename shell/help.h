#pragma once
// Help pages: short boxed texts from the help file, also the program's message boxes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/program.h"

namespace kestravon::shell {

inline constexpr int kHelpBoxTextWidth = 74;  // wider pages do not fit with their shadow

// Where a help page's box stands: centred on column 38 and row 13. The text of line i
// begins at column left + 2 of row top + i.
inline constexpr int kHelpBoxCentreColumn = 38;
inline constexpr int kHelpBoxCentreRow = 13;
struct HelpBox {
    int left;
    int top;
    int textWidth;  // the longest of the title and the lines shown
    int lines;      // the lines shown: LineCount, at most 12
};
HelpBox HelpBoxOf(const HelpPage& page);

// Fills HelpPages from ts.hlp. A missing or unreadable file ends the program with a
// message; the start-up rules are LoadStartupFiles'.
void LoadHelpPages(Program& program);
// Draws page p centred in the current attribute (the palette's helpBox where it has one)
// and returns at once; afterwards the attribute is the shadow's. A page that is not loaded
// draws nothing.
void ShowHelp(Program& program, int page);
// Help as every screen shows it on F1: the page over a saved screen in the palette's help
// window attribute, until a key is pressed; then the screen is put back.
void ShowHelpUntilKey(Program& program, int page);
// The same for a page that serves as a notice, in the attribute given.
void ShowHelpUntilKey(Program& program, int page, std::uint8_t attribute);
// Draws a page that is not in the table (message boxes built at run time).
void DrawHelpBox(Program& program, const HelpPage& page);
// A text cut to what a help box shows.
std::string FitCapacityForBox(std::string_view text);

}  // namespace kestravon::shell
