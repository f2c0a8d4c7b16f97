#pragma once
// Whether the catalog's opening picture, or a text, stands in a terminal of the test's.
// Without gtest, for the load driver too.

#include <string>
#include <string_view>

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

// Whether the text stands on one of the first rows of the screen.
inline bool ScreenShows(const e2e::VtermPty& terminal, std::string_view text, int rows = 25) {
    for (int row = 1; row <= rows; ++row) {
        if (terminal.RowText(row).find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace kestravon::testing
