#include "console/screen_painter.h"

#include <utility>

#include "console/cp437.h"
#include "console/sequence_text.h"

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

}  // namespace

const std::string& glyphUtf8(std::uint8_t byte) {
    static const std::array<std::string, 256> kGlyphs = buildGlyphs();
    return kGlyphs[byte];
}

ScreenPainter::ScreenPainter(ColourDepth depth, CursorStrings cursor, bool scrollsLines,
                             GlyphSet glyphs)
    : depth_(depth),
      cursorStrings_(std::move(cursor)),
      scrollsLines_(scrollsLines),
      glyphs_(glyphs) {}

const std::string& ScreenPainter::glyph(std::uint8_t byte) const {
    return glyphs_ == GlyphSet::kAscii ? asciiGlyphText(byte) : glyphUtf8(byte);
}

bool ScreenPainter::rowShown(const ScreenModel& screen, int row, int shownRow) const {
    if (rowUnknown_[static_cast<std::size_t>(shownRow - 1)]) return false;
    for (int column = 1; column <= kColumns; ++column) {
        if (!(screen.cell(column, row) == shown_[indexOf(column, shownRow)])) return false;
    }
    return true;
}

// A screen that scrolled (a document running on, the working area scrolling out at quit)
// is moved on the terminal by deleting or inserting lines in a scroll region, and only
// the lines that came in are drawn. Taken only when it spares drawing at least two rows'
// worth of cells: the lines that come in are drawn whole.
void ScreenPainter::scrollWhereItSaves(std::string& out, const ScreenModel& screen) {
    std::array<int, kRows + 1> toDraw{};  // cells of row r that differ from what is shown
    for (int row = 1; row <= kRows; ++row) {
        if (rowUnknown_[static_cast<std::size_t>(row - 1)]) {
            toDraw[static_cast<std::size_t>(row)] = kColumns;
            continue;
        }
        for (int column = 1; column <= kColumns; ++column) {
            if (!(screen.cell(column, row) == shown_[indexOf(column, row)])) {
                ++toDraw[static_cast<std::size_t>(row)];
            }
        }
    }
    auto cellsToDraw = [&](int top, int bottom) {
        int cells = 0;
        for (int row = top; row <= bottom; ++row) cells += toDraw[static_cast<std::size_t>(row)];
        return cells;
    };

    struct Scroll {
        int top = 0, bottom = 0, lines = 0;  // region and distance; lines < 0 scrolls down
        int saved = 0;                       // cells that need no drawing thanks to it
    } best;
    for (int k = 1; k < kRows; ++k) {
        for (int direction : {1, -1}) {
            // A run of rows r whose new contents the terminal shows at r + direction * k.
            int runStart = 0;
            auto finish = [&](int runEnd) {
                if (runStart == 0) return;
                const Scroll candidate = direction > 0 ? Scroll{runStart, runEnd + k, k, 0}
                                                       : Scroll{runStart - k, runEnd, -k, 0};
                const int saved = cellsToDraw(candidate.top, candidate.bottom) - k * kColumns;
                if (saved > best.saved)
                    best = Scroll{candidate.top, candidate.bottom, candidate.lines, saved};
                runStart = 0;
            };
            const int first = direction > 0 ? 1 : 1 + k;
            const int last = direction > 0 ? kRows - k : kRows;
            for (int r = first; r <= last; ++r) {
                if (rowShown(screen, r, r + direction * k)) {
                    if (runStart == 0) runStart = r;
                } else {
                    finish(r - 1);
                }
            }
            finish(last);
        }
    }
    if (best.saved < 2 * kColumns) return;

    const int distance = best.lines > 0 ? best.lines : -best.lines;
    out += "\x1b[" + std::to_string(best.top) + ";" + std::to_string(best.bottom) + "r";
    // Deleting lines pulls the region up; inserting pushes it down.
    out += cursorPosition(1, best.top);
    out += "\x1b[" + std::to_string(distance) + (best.lines > 0 ? "M" : "L");
    out += "\x1b[r";  // the whole screen again; the cursor is now at home
    at_.reset();

    const auto moveRow = [&](int to, int from) {
        for (int column = 1; column <= kColumns; ++column) {
            shown_[indexOf(column, to)] = shown_[indexOf(column, from)];
        }
        rowUnknown_[static_cast<std::size_t>(to - 1)] =
            rowUnknown_[static_cast<std::size_t>(from - 1)];
    };
    if (best.lines > 0) {
        for (int r = best.top; r <= best.bottom - distance; ++r) moveRow(r, r + distance);
        for (int r = best.bottom - distance + 1; r <= best.bottom; ++r) {
            rowUnknown_[static_cast<std::size_t>(r - 1)] = true;
        }
    } else {
        for (int r = best.bottom; r >= best.top + distance; --r) moveRow(r, r - distance);
        for (int r = best.top; r < best.top + distance; ++r) {
            rowUnknown_[static_cast<std::size_t>(r - 1)] = true;
        }
    }
}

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
    out += glyph(cell.ch);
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
        rowUnknown_.fill(false);
    } else if (scrollsLines_) {
        scrollWhereItSaves(out, screen);
    }
    for (int row = 1; row <= kRows; ++row) {
        const bool rowWhole = whole || rowUnknown_[static_cast<std::size_t>(row - 1)];
        rowUnknown_[static_cast<std::size_t>(row - 1)] = false;
        int column = 1;
        while (column <= kColumns) {
            const Cell& cell = screen.cell(column, row);
            if (!rowWhole && cell == shown_[indexOf(column, row)]) {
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
                    gap += glyph(same.ch);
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
