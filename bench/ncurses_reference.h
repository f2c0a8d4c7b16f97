#pragma once
// The same change of the screen drawn through ncursesw, as a yardstick for the painter:
// the frames before it are drawn and refreshed on a terminal of the given type, then each
// frame after it is set whole (ncurses finds what differs) and refreshed, and what those
// refreshes write is what the change costs ncurses.
//
// Drawn as the painter draws: the same looks of the attributes (16 colours as colour
// pairs, or reverse video, bold and blink in monochrome), the same Unicode glyphs, the
// same cursor, on 80 by 25 cells. ncurses may scroll lines (idlok), as the painter may,
// and move down by line feed (nonl); it may not insert or delete characters (idcok off),
// which the painter never does. Pair 0 is the terminal's own colours (use_default_colors),
// which ncurses goes back to at the end of every refresh. Otherwise it uses what the
// terminal's entry offers, as it would for any program.

#include <optional>
#include <string>

#include "bench/screen_traffic.h"

namespace kestravon::bench {

// The bytes ncurses writes for the frames after the change; nullopt when it could not be
// set up (the terminal type unknown to terminfo, say).
std::optional<std::string> NcursesTraffic(const ScreenChange& change, const std::string& term,
                                          bool monochrome);

}  // namespace kestravon::bench
