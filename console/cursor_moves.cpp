/*
 * Builds the candidate escape sequences for a cursor move and keeps the one with the fewest bytes.
 * CursorMove weighs an absolute placement against a vertical move followed by a horizontal one,
 * each of which is already the shortest of its own candidates.
 */
#include "console/cursor_moves.h"

#include "console/sequence_text.h"

namespace kestravon::console {

namespace {

// CSI with one count; a count of 1 is the default and is left out.
std::string Counted(int count, char final) {
    std::string sequence = "\x1b[";
    if (count != 1) sequence += std::to_string(count);
    sequence += final;
    return sequence;
}

// A tie keeps a, so the order of the arguments sets the preference.
const std::string& Shorter(const std::string& a, const std::string& b) {
    return b.size() < a.size() ? b : a;
}

// From row 5 to 7 two line feeds win with 2 bytes; from 5 to 10, CSI 5 B wins with 4 bytes over
// five line feeds and CSI 10 d.
std::string VerticalMove(int fromRow, int toRow) {
    if (toRow == fromRow) return {};
    const std::string absolute = Counted(toRow, 'd');  // VPA
    if (toRow < fromRow) return Shorter(Counted(fromRow - toRow, 'A'), absolute);
    // LF only moves down: output processing is off, and the bottom row is never passed.
    return Shorter(Shorter(std::string(static_cast<std::size_t>(toRow - fromRow), '\n'),
                           Counted(toRow - fromRow, 'B')),
                   absolute);
}

std::string HorizontalMove(int fromColumn, int toColumn) {
    if (toColumn == fromColumn) return {};
    std::string best = Counted(toColumn, 'G');  // HPA
    best = Shorter(best, toColumn == 1 ? std::string("\r") : "\r" + Counted(toColumn - 1, 'C'));
    if (toColumn > fromColumn) return Shorter(best, Counted(toColumn - fromColumn, 'C'));
    const int back = fromColumn - toColumn;
    best = Shorter(best, Counted(back, 'D'));
    // Four backspaces would only tie with the 4 bytes of CSI 4 D.
    if (back <= 3) best = Shorter(best, std::string(static_cast<std::size_t>(back), '\b'));
    return best;
}

}  // namespace

std::string CursorMove(const std::optional<CellPosition>& from, CellPosition to,
                       const TerminalAbilities& abilities) {
    if (from && *from == to) return {};
    std::string absolute = CursorPosition(to.first, to.second);
    if (!from || !abilities.relativeMoves) return absolute;
    std::string relative =
        VerticalMove(from->second, to.second) + HorizontalMove(from->first, to.first);
    return relative.size() < absolute.size() ? relative : absolute;
}

}  // namespace kestravon::console
