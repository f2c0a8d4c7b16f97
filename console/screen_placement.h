#pragma once
// Where the 80 x 25 screen stands in the terminal's window. A larger window has it in the
// middle, as the pictures are, with the cells around it left blank in the terminal's own
// colours; a window of unknown size (or too small, where a notice stands instead) is taken
// for 80 x 25.

#include "console/screen_model.h"

namespace kestravon::console {

struct ScreenPlacement {
    int columnOffset = 0;  // columns of the window left of the screen
    int rowOffset = 0;     // rows above it
    // The window has columns right of the screen: erasing to the end of a line, or a line
    // that scrolling brings in, reaches them.
    bool wider = false;
    bool operator==(const ScreenPlacement&) const = default;
};

constexpr ScreenPlacement PlacementIn(int columns, int rows) {
    if (columns < kColumns || rows < kRows) return {};
    return ScreenPlacement{(columns - kColumns) / 2, (rows - kRows) / 2, columns > kColumns};
}

}  // namespace kestravon::console
