#pragma once
// What a terminal can do beyond placing the cursor, as its terminfo entry says. Each is
// set only when the entry's string is the ANSI form the painter sends, so the painter
// never has to expand terminfo strings. Nothing set: cursor placement (CUP) only.

namespace kestravon::console {

struct TerminalAbilities {
    // cr, cud1 (LF), cub1 (BS), cuf, cub, cuu, cud, hpa and vpa.
    bool relativeMoves = false;
    bool eraseToEndOfLine = false;  // el
    bool eraseCharacters = false;   // ech
    bool repeatCharacter = false;   // rep
    // bce: erased cells take the current background; without it they take the
    // terminal's default colours, so only plain cells can be erased.
    bool backColourErase = false;
    bool faint = false;  // dim: SGR 2 shows text dimmed
};

// What is left behind tmux or GNU screen, whatever entry TERM names (a pane's TERM is often
// left at xterm-256color): tmux 3.3a repeats no character outside ASCII, so box lines
// went missing, and GNU screen repeats none; erasing characters or in colour is left to
// cursor moves and spaces as well.
constexpr TerminalAbilities BehindMultiplexer(TerminalAbilities abilities) {
    abilities.repeatCharacter = false;
    abilities.eraseCharacters = false;
    abilities.backColourErase = false;
    return abilities;
}

}  // namespace kestravon::console
