#pragma once
// The shortest sequence that moves the terminal's cursor from one cell to another: an
// absolute placement, or relative moves (CR, LF, BS, CUF/CUB/CUU/CUD, HPA/VPA and their
// combinations) where the terminal has them.

#include <optional>
#include <string>
#include <utility>

#include "console/terminal_abilities.h"

namespace kestravon::console {

using CellPosition = std::pair<int, int>;  // column, row; counted from 1

// `from` nullopt: where the cursor is is not known, so only an absolute placement does.
std::string CursorMove(const std::optional<CellPosition>& from, CellPosition to,
                       const TerminalAbilities& abilities);

}  // namespace kestravon::console
