#pragma once
// What the terminal back-end sends for a change of the screen, against the least it could:
// the UTF-8 text of the cells whose look changed, with nothing for cursor moves or colours.

#include <string>
#include <vector>

#include "console/headless_backend.h"
#include "console/screen_painter.h"

namespace kestravon::bench {

struct Traffic {
    std::size_t bytes = 0;       // what the painter sent
    std::size_t leastBytes = 0;  // the changed cells' characters
};

// Paints frames[0] whole as the terminal's starting point, then each later frame as the
// back-end would, and counts what the later ones cost.
Traffic trafficOf(console::ScreenPainter painter, const std::vector<console::Frame>& frames);

// Every text frame the program presents for the key script, run on the headless back-end
// with the sample catalog (monochrome: the monochrome attribute set).
std::vector<console::Frame> programFrames(const std::string& script, bool monochrome);

// The frames that `change` brings after `before` has been typed: the last frame of
// `before` first, then each frame the change presented.
std::vector<console::Frame> framesOfChange(const std::string& before, const std::string& change,
                                           bool monochrome);

console::Frame frameOf(const console::ScreenModel& screen, console::CursorState cursor);

}  // namespace kestravon::bench
