#include "console/screen_painter.h"

#include <utility>

#include "console/cp437.h"

namespace kestravon::console {

namespace {

std::array<std::string, 256> buildGlyphs() {
    std::array<std::string, 256> glyphs;
    for (int byte = 0; byte < 256; ++byte) {
        appendUtf8(glyphs[static_cast<std::size_t>(byte)],
                   cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    }
    return glyphs;
}

std::size_t indexOf(int column, int row) {
    return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
}

std::string cursorPosition(int column, int row) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

const std::string& glyphUtf8(std::uint8_t byte) {
    static const std::array<std::string, 256> kGlyphs = buildGlyphs();
    return kGlyphs[byte];
}

ScreenPainter::ScreenPainter(ColourDepth depth, CursorStrings cursor)
    : depth_(depth), cursorStrings_(std::move(cursor)) {}

void ScreenPainter::invalidate() {
    valid_ = false;
    look_.reset();
    at_.reset();
    cursorVisible_.reset();
}

void ScreenPainter::moveTo(std::string& out, int column, int row) {
    if (at_ && *at_ == std::pair{column, row}) return;
    out += cursorPosition(column, row);
    at_ = std::pair{column, row};
}

void ScreenPainter::putCell(std::string& out, int column, int row, const Cell& cell) {
    moveTo(out, column, row);
    const CellLook look = lookOfAttribute(cell.attr, depth_);
    out += sgrTransition(look_, look, depth_);
    look_ = look;
    out += glyphUtf8(cell.ch);
    shown_[indexOf(column, row)] = cell;
    // Auto-wrap is off; past the last column terminals disagree where the cursor is.
    if (column < kColumns) {
        at_ = std::pair{column + 1, row};
    } else {
        at_.reset();
    }
}

std::string ScreenPainter::paint(const ScreenModel& screen, const CursorState& cursor) {
    std::string out;
    const bool whole = !valid_;
    if (whole) {
        out += "\x1b[0m\x1b[H\x1b[2J";
        look_.reset();
        at_ = std::pair{1, 1};
    }
    for (int row = 1; row <= kRows; ++row) {
        int column = 1;
        while (column <= kColumns) {
            const Cell& cell = screen.cell(column, row);
            if (!whole && cell == shown_[indexOf(column, row)]) {
                ++column;
                continue;
            }
            // A short run of unchanged cells in the current look costs less to write again
            // than a cursor move past it.
            if (at_ && at_->second == row && at_->first < column && look_) {
                std::string gap;
                bool cheap = true;
                for (int skipped = at_->first; skipped < column && cheap; ++skipped) {
                    const Cell& same = screen.cell(skipped, row);
                    cheap = lookOfAttribute(same.attr, depth_) == *look_;
                    gap += glyphUtf8(same.ch);
                }
                if (cheap && gap.size() < cursorPosition(column, row).size()) {
                    out += gap;
                    at_ = std::pair{column, row};
                }
            }
            putCell(out, column, row, cell);
            ++column;
        }
    }
    valid_ = true;
    if (cursor.visible) {
        moveTo(out, cursor.column, cursor.row);
        if (cursorVisible_ != true) out += cursorStrings_.show;
    } else if (cursorVisible_ != false) {
        out += cursorStrings_.hide;
    }
    cursorVisible_ = cursor.visible;
    return out;
}

}  // namespace kestravon::console
