#include "console/cursor_moves.h"

#include "console/sequence_text.h"

namespace kestravon::console {

namespace {

// CSI with one count; a count of 1 is the default and is left out.
std::string counted(int count, char final) {
    std::string sequence = "\x1b[";
    if (count != 1) sequence += std::to_string(count);
    sequence += final;
    return sequence;
}

const std::string& shorter(const std::string& a, const std::string& b) {
    return b.size() < a.size() ? b : a;
}

std::string verticalMove(int fromRow, int toRow) {
    if (toRow == fromRow) return {};
    const std::string absolute = counted(toRow, 'd');  // VPA
    if (toRow < fromRow) return shorter(counted(fromRow - toRow, 'A'), absolute);
    // LF only moves down: output processing is off, and the bottom row is never passed.
    return shorter(shorter(std::string(static_cast<std::size_t>(toRow - fromRow), '\n'),
                           counted(toRow - fromRow, 'B')),
                   absolute);
}

std::string horizontalMove(int fromColumn, int toColumn) {
    if (toColumn == fromColumn) return {};
    std::string best = counted(toColumn, 'G');  // HPA
    best = shorter(best, toColumn == 1 ? std::string("\r") : "\r" + counted(toColumn - 1, 'C'));
    if (toColumn > fromColumn) return shorter(best, counted(toColumn - fromColumn, 'C'));
    const int back = fromColumn - toColumn;
    best = shorter(best, counted(back, 'D'));
    if (back <= 3) best = shorter(best, std::string(static_cast<std::size_t>(back), '\b'));
    return best;
}

}  // namespace

std::string cursorMove(const std::optional<CellPosition>& from, CellPosition to,
                       const TerminalAbilities& abilities) {
    if (from && *from == to) return {};
    std::string absolute = cursorPosition(to.first, to.second);
    if (!from || !abilities.relativeMoves) return absolute;
    std::string relative =
        verticalMove(from->second, to.second) + horizontalMove(from->first, to.first);
    return relative.size() < absolute.size() ? relative : absolute;
}

}  // namespace kestravon::console
