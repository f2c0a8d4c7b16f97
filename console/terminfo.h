#pragma once
// What the terminfo database says about a terminal, read once at start-up through
// ncurses' low-level interface and kept as plain strings.

#include <optional>
#include <string>

#include "console/key_parser.h"
#include "console/terminal_abilities.h"

namespace kestravon::console {

struct TerminalDescription {
    std::string name;
    int colours = 8;
    bool addressable = true;  // can place the cursor (cup)
    // Has a scroll region and line deletion and insertion (csr, dl, il), so a scrolled
    // screen can be moved on the terminal instead of drawn again.
    bool scrollsLines = true;
    TerminalAbilities abilities;
    std::string enterAlternateScreen;
    std::string leaveAlternateScreen;
    std::string hideCursor = "\x1b[?25l";
    std::string showCursor = "\x1b[?25h";
    // Bracketed paste on and off: the entry's BE and BD, else xterm's where the terminal
    // may have it; empty for the Linux console and the DEC terminals.
    std::string pasteOn;
    std::string pasteOff;
    KeyStrings keys;
};

// The entry of the named terminal; nullopt when terminfo does not know it.
std::optional<TerminalDescription> LoadTerminfo(const std::string& name);

// What to assume of a terminal terminfo does not know: an ANSI terminal like xterm.
TerminalDescription AssumedAnsiTerminal(const std::string& name);

}  // namespace kestravon::console
