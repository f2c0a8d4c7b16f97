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

}  // namespace kestravon::console
