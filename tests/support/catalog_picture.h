#pragma once
// Whether the catalog's opening picture stands in a terminal of the test's.

#include "tests/e2e/vterm_pty.h"

namespace kestravon::testing {

// Many cells have a colour: the picture, in block characters or, without a UTF-8 locale,
// in coloured spaces. A key should wait for it: one typed while the program still asks the
// terminal what it can do is taken for part of the answer.
inline bool PictureShown(const e2e::VtermPty& terminal) {
    int coloured = 0;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const auto cell = terminal.CellAt(column, row);
            coloured += VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) ? 0 : 1;
        }
    }
    return coloured > 1000;
}

}  // namespace kestravon::testing
