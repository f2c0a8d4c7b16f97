#pragma once
// What the terminal back-end sends for a change of the screen, against the least it could:
// the UTF-8 text of the cells whose look changed, with nothing for cursor moves or colours.

#include <string>
#include <vector>

#include "console/headless_backend.h"
#include "console/screen_painter.h"

namespace kestravon::bench {

struct Traffic {
    std::size_t bytes = 0;        // what the painter sent
    std::size_t leastBytes = 0;   // the changed cells' characters
    std::size_t changedRuns = 0;  // changed cells next to each other on a row, as one
};

// A change of the screen and the frames the terminal was shown before it, so that the
// painter stands where the terminal back-end would (its cursor, its colours).
struct ScreenChange {
    std::vector<console::Frame> before;  // at least one
    std::vector<console::Frame> after;
};

// Paints the frames before (the first whole) as the back-end would, then counts what the
// frames after cost.
Traffic TrafficOf(console::ScreenPainter painter, const ScreenChange& change);

// Every text frame the program presents for the key script, run on the headless back-end
// with the sample catalog (monochrome: the monochrome attribute set).
std::vector<console::Frame> ProgramFrames(const std::string& script, bool monochrome);

// What typing `change` after `before` presents.
ScreenChange ProgramChange(const std::string& before, const std::string& change, bool monochrome);

console::Frame FrameOf(const console::ScreenModel& screen, console::CursorState cursor);

}  // namespace kestravon::bench
