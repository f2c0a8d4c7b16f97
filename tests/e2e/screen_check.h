#pragma once
// What a screen model must look like in the emulator: each cell's glyph (code page 437 as
// Unicode, or its ASCII look-alike) and its DOS attribute as the colour depth renders it.

#include <gtest/gtest.h>

#include "console/screen_model.h"
#include "console/screen_placement.h"
#include "console/terminal_colours.h"
#include "tests/e2e/vterm_pty.h"

namespace kestravon::e2e {

// How the cell at column, row of the window must look for a code page 437 character and
// DOS attribute.
::testing::AssertionResult CellMatches(const VtermPty& terminal, int column, int row,
                                       console::Cell expected, console::ColourDepth depth,
                                       bool ascii = false);

// Where the program puts its screen in the emulator's window.
inline console::ScreenPlacement PlacementOf(const VtermPty& terminal) {
    return console::PlacementIn(terminal.Columns(), terminal.Rows());
}

// The first mismatch between the emulator and the screen model, where the program puts it
// in the window, or success.
::testing::AssertionResult ScreenMatches(const VtermPty& terminal,
                                         const console::ScreenModel& model,
                                         console::ColourDepth depth, bool ascii = false);

// Whether the terminal's settings are back to line editing, echo and signals.
bool TerminalSettingsRestored(int masterFd);

// The terminal as the program found it: main screen, cursor shown, line editing and echo
// on, bracketed paste off again, meta-sends-escape as it was.
::testing::AssertionResult TerminalLeftAsFound(VtermPty& terminal);

}  // namespace kestravon::e2e
