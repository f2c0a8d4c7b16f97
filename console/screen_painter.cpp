#include "console/screen_painter.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "console/cp437.h"
#include "console/sequence_text.h"

namespace kestravon::console {

namespace {

std::array<std::string, 256> BuildGlyphs() {
    std::array<std::string, 256> glyphs;
    for (int byte = 0; byte < 256; ++byte) {
        AppendUtf8(glyphs[static_cast<std::size_t>(byte)],
                   Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    }
    return glyphs;
}

// Cells of a row that may differ from a moved row's and still let it count as moved.
constexpr int kFewCells = kColumns / 8;

}  // namespace

const std::string& GlyphUtf8(std::uint8_t byte) {
    static const std::array<std::string, 256> kGlyphs = BuildGlyphs();
    return kGlyphs[byte];
}

bool ShowsSame(const Cell& a, const Cell& b, ColourDepth depth, bool faint) {
    if (a == b) return true;
    return (a.ch == b.ch || GlyphUtf8(a.ch) == GlyphUtf8(b.ch)) &&
           (a.attr == b.attr ||
            LookOfAttribute(a.attr, depth, faint) == LookOfAttribute(b.attr, depth, faint));
}

ScreenPainter::ScreenPainter(ColourDepth depth, CursorStrings cursor, bool scrollsLines,
                             GlyphSet glyphs, TerminalAbilities abilities)
    : depth_(depth),
      cursorStrings_(std::move(cursor)),
      scrollsLines_(scrollsLines),
      glyphs_(glyphs),
      abilities_(abilities) {}

ScreenPainter::ScreenPainter(ColourDepth depth, const TerminalDescription& terminal,
                             GlyphSet glyphs)
    : ScreenPainter(depth, CursorStrings{terminal.hideCursor, terminal.showCursor},
                    terminal.scrollsLines, glyphs, terminal.abilities) {}

const std::string& ScreenPainter::Glyph(std::uint8_t byte) const {
    return glyphs_ == GlyphSet::kAscii ? AsciiGlyphText(byte) : GlyphUtf8(byte);
}

int ScreenPainter::CellsNotShown(const ScreenModel& screen, int row, int shownRow) const {
    if (rowUnknown_[shownRow]) return kColumns;
    int differing = 0;
    for (int column = 1; column <= kColumns; ++column) {
        if (!(screen.CellAt(column, row) == shown_[CellIndex(column, shownRow)])) ++differing;
    }
    return differing;
}

// A screen that scrolled (a document running on, the working area scrolling out at quit,
// a list moving in its box) is moved on the terminal by deleting or inserting lines in a
// scroll region, and only the lines that came in are drawn. A terminal region spans whole
// rows, while a box scrolls only its own columns: a row still counts as moved when a few
// of its cells (what stands beside the box) differ; they are drawn afterwards. Taken only
// when it spares drawing at least two rows' worth of cells: the lines that come in are
// drawn whole.
void ScreenPainter::ScrollWhereItSaves(std::string& out, const ScreenModel& screen) {
    std::array<int, kRows + 1> toDraw{};  // cells of row r that differ from what is shown
    for (int row = 1; row <= kRows; ++row) {
        if (rowUnknown_[row]) {
            toDraw[static_cast<std::size_t>(row)] = kColumns;
            continue;
        }
        for (int column = 1; column <= kColumns; ++column) {
            if (!(screen.CellAt(column, row) == shown_[CellIndex(column, row)])) {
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
            // A run of rows r whose new contents the terminal shows, all but a few cells,
            // at r + direction * k.
            int runStart = 0;
            int runDiffering = 0;
            auto finish = [&](int runEnd) {
                if (runStart == 0) return;
                const Scroll candidate = direction > 0 ? Scroll{runStart, runEnd + k, k, 0}
                                                       : Scroll{runStart - k, runEnd, -k, 0};
                const int saved =
                    cellsToDraw(candidate.top, candidate.bottom) - k * kColumns - runDiffering;
                if (saved > best.saved)
                    best = Scroll{candidate.top, candidate.bottom, candidate.lines, saved};
                runStart = 0;
                runDiffering = 0;
            };
            const int first = direction > 0 ? 1 : 1 + k;
            const int last = direction > 0 ? kRows - k : kRows;
            for (int r = first; r <= last; ++r) {
                const int differing = CellsNotShown(screen, r, r + direction * k);
                if (differing <= kFewCells) {
                    if (runStart == 0) runStart = r;
                    runDiffering += differing;
                } else {
                    finish(r - 1);
                }
            }
            finish(last);
        }
    }
    if (best.saved < 2 * kColumns) return;

    const int distance = best.lines > 0 ? best.lines : -best.lines;
    // The lines that come in span the window; in a wider one, where the terminal gives
    // them the current background, they must come in blank in its own colours.
    if (placement_.wider && (!look_ || look_->background >= 0 || look_->reverse)) {
        SetLook(out, CellLook{});
    }
    const int top = best.top + placement_.rowOffset;
    const int bottom = best.bottom + placement_.rowOffset;
    out += "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
    // Deleting lines pulls the region up; inserting pushes it down.
    out += CursorPosition(1 + placement_.columnOffset, top);
    out += "\x1b[" + std::to_string(distance) + (best.lines > 0 ? "M" : "L");
    out += "\x1b[r";  // the whole screen again; the cursor is now at home
    at_.reset();

    const auto moveRow = [&](int to, int from) {
        for (int column = 1; column <= kColumns; ++column) {
            shown_[CellIndex(column, to)] = shown_[CellIndex(column, from)];
        }
        rowUnknown_[to] = rowUnknown_[from];
    };
    if (best.lines > 0) {
        for (int r = best.top; r <= best.bottom - distance; ++r) moveRow(r, r + distance);
        for (int r = best.bottom - distance + 1; r <= best.bottom; ++r) {
            rowUnknown_[r] = true;
        }
    } else {
        for (int r = best.bottom; r >= best.top + distance; --r) moveRow(r, r - distance);
        for (int r = best.top; r < best.top + distance; ++r) {
            rowUnknown_[r] = true;
        }
    }
}

void ScreenPainter::Invalidate() {
    valid_ = false;
    look_.reset();
    at_.reset();
    cursorVisible_.reset();
}

void ScreenPainter::FitTo(int columns, int rows) {
    const ScreenPlacement placement = PlacementIn(columns, rows);
    if (placement == placement_) return;
    placement_ = placement;
    Invalidate();
}

std::string ScreenPainter::Move(const std::optional<CellPosition>& from, CellPosition to) const {
    const auto onTerminal = [&](CellPosition at) {
        return CellPosition{at.first + placement_.columnOffset, at.second + placement_.rowOffset};
    };
    return CursorMove(from ? std::optional(onTerminal(*from)) : std::nullopt, onTerminal(to),
                      abilities_);
}

void ScreenPainter::SetLook(std::string& out, const CellLook& look) {
    out += SgrTransition(look_, look, depth_);
    look_ = look;
}

void ScreenPainter::ShownAs(int column, int row, const Cell& cell) {
    shown_[CellIndex(column, row)] = cell;
    pending_[CellIndex(column, row)] = false;
}

// Erasing leaves blanks in the current background. Reverse video and blink are not
// carried over the same way everywhere, and a blank shows them, so looks with them are
// not erased; bold or faint may be lost on the way, but a blank shows no foreground.
bool ScreenPainter::Erasable(const CellLook& look) const {
    if (look.reverse || look.blink) return false;
    return abilities_.backColourErase || (look.foreground < 0 && look.background < 0);
}

std::vector<ScreenPainter::Run> ScreenPainter::RunsToDraw(const ScreenModel& screen, bool whole) {
    std::vector<Run> runs;
    for (int row = 1; row <= kRows; ++row) {
        const bool rowWhole = whole || rowUnknown_[row];
        rowUnknown_[row] = false;
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& cell = screen.CellAt(column, row);
            const CellLook look = LookOf(cell.attr);
            // A cleared screen shows blanks in the default look already.
            const bool cleared = whole && Glyph(cell.ch) == " " && look == CellLook{};
            const bool draw = rowWhole ? !cleared
                                       : !ShowsSame(cell, shown_[CellIndex(column, row)], depth_,
                                                    abilities_.faint);
            pending_[CellIndex(column, row)] = draw;
            if (cleared) shown_[CellIndex(column, row)] = cell;
            if (!draw) continue;
            if (!runs.empty() && runs.back().row == row && runs.back().last == column - 1 &&
                runs.back().look == look) {
                runs.back().last = column;
            } else {
                runs.push_back(Run{row, column, column, look});
            }
        }
    }
    return runs;
}

// The cursor move from `from` to `to`, or writing again the cells in between when they
// are shown in `look` and that is shorter.
std::string ScreenPainter::MoveOver(const ScreenModel& screen,
                                    const std::optional<CellPosition>& from,
                                    const std::optional<CellLook>& look, CellPosition to) const {
    std::string move = Move(from, to);
    if (!from || !look || from->second != to.second || from->first < 1 || from->first >= to.first) {
        return move;
    }
    std::string cells;
    for (int column = from->first; column < to.first; ++column) {
        const Cell& cell = screen.CellAt(column, to.second);
        if (pending_[CellIndex(column, to.second)] || !(LookOf(cell.attr) == *look)) {
            return move;
        }
        cells += Glyph(cell.ch);
        if (cells.size() >= move.size()) return move;
    }
    return cells;
}

// What drawing a run sends once the cursor stands at its first cell in its look: the
// same wherever the cursor came from.
ScreenPainter::RunDrawing ScreenPainter::DrawingOf(const ScreenModel& screen,
                                                   const Run& run) const {
    RunDrawing drawing;
    drawing.shownTo = run.last;
    const int row = run.row;
    const bool erases = Erasable(run.look);
    int column = run.first;
    while (column <= run.last) {
        const Cell& cell = screen.CellAt(column, row);
        const std::string& text = Glyph(cell.ch);
        int same = column;  // the last cell of the stretch of this glyph
        while (same < run.last && screen.CellAt(same + 1, row).ch == cell.ch) ++same;
        if (erases && text == " ") {
            // Blanks up to the end of the line in this look: erase the rest of the line,
            // unless writing the few of them still to draw is as short.
            bool toEnd = true;
            for (int rest = same + 1; rest <= kColumns && toEnd; ++rest) {
                const Cell& after = screen.CellAt(rest, row);
                toEnd = Glyph(after.ch) == " " && LookOf(after.attr) == run.look;
            }
            if (abilities_.eraseToEndOfLine && toEnd && run.last - column + 1 > 3) {
                // In a wider window erasing in a colour would colour the cells beside the
                // screen too: erase the screen's columns only.
                const bool pastTheScreen = placement_.wider && run.look.background >= 0;
                if (!pastTheScreen || abilities_.eraseCharacters) {
                    drawing.bytes += pastTheScreen
                                         ? "\x1b[" + std::to_string(kColumns - column + 1) + "X"
                                         : std::string("\x1b[K");
                    drawing.shownTo = kColumns;
                    drawing.end = CellPosition{column, row};
                    return drawing;
                }
            }
            const int count = same - column + 1;
            // Bold blanks inside a line are written: erasing them leaves the cursor
            // elsewhere than writing does, and over the program's monochrome text pages
            // that cost more in moves than it saved.
            if (abilities_.eraseCharacters && !run.look.bold) {
                const std::string erase = "\x1b[" + std::to_string(count) + "X";
                const std::string past =
                    same < run.last ? Move(CellPosition{column, row}, CellPosition{same + 1, row})
                                    : std::string();
                if (erase.size() + past.size() < static_cast<std::size_t>(count)) {
                    drawing.bytes += erase + past;
                    drawing.end = CellPosition{same < run.last ? same + 1 : column, row};
                    column = same + 1;
                    continue;
                }
            }
        }
        drawing.bytes += text;
        const int repeats = same - column;
        if (repeats > 0) {
            const std::string repeat = "\x1b[" + std::to_string(repeats) + "b";
            if (abilities_.repeatCharacter &&
                repeat.size() < static_cast<std::size_t>(repeats) * text.size()) {
                drawing.bytes += repeat;
            } else {
                for (int r = 0; r < repeats; ++r) drawing.bytes += text;
            }
        }
        column = same + 1;
        // Auto-wrap is off; past the last column terminals disagree where the cursor is.
        if (column <= kColumns) {
            drawing.end = CellPosition{column, row};
        } else {
            drawing.end.reset();
        }
    }
    return drawing;
}

void ScreenPainter::DrawRun(std::string& out, const ScreenModel& screen, const Run& run) {
    out += MoveOver(screen, at_, look_, CellPosition{run.first, run.row});
    SetLook(out, run.look);
    const RunDrawing drawing = DrawingOf(screen, run);
    out += drawing.bytes;
    for (int column = run.first; column <= drawing.shownTo; ++column) {
        ShownAs(column, run.row, screen.CellAt(column, run.row));
    }
    at_ = drawing.end;
}

std::size_t ScreenPainter::CheapestRun(const ScreenModel& screen, const std::vector<Run>& runs,
                                       std::size_t first, int lookAhead) const {
    std::size_t best = first;
    std::size_t bestCost = SIZE_MAX;
    int looked = 0;
    for (std::size_t i = first; i < runs.size() && looked < lookAhead; ++i) {
        const Run& run = runs[i];
        if (!pending_[CellIndex(run.first, run.row)]) continue;
        ++looked;
        const std::size_t cost =
            MoveOver(screen, at_, look_, CellPosition{run.first, run.row}).size() +
            SgrTransition(look_, run.look, depth_).size();
        if (cost < bestCost) {
            bestCost = cost;
            best = i;
        }
        if (cost == 0) break;
    }
    return best;
}

void ScreenPainter::DrawNearestFirst(std::string& out, const ScreenModel& screen,
                                     const std::vector<Run>& runs) {
    // Runs are drawn in reading order, except that the next one is the cheapest to reach
    // (cursor move and colour change) of the few that come next: a box's shadow is then
    // drawn in one colour after the box instead of switching colours on every row.
    // A screen of many short runs (each cell another colour) looks less far ahead, so that
    // choosing costs no more than about 20,000 comparisons a frame.
    const int lookAheadRuns =
        std::clamp(static_cast<int>(20000 / std::max<std::size_t>(runs.size(), 1)), 4, 48);
    std::size_t first = 0;
    for (;;) {
        while (first < runs.size() && !pending_[CellIndex(runs[first].first, runs[first].row)]) {
            ++first;
        }
        if (first == runs.size()) break;
        // With the cursor lost every run costs a placement: start from the first.
        const std::size_t best = CheapestRun(screen, runs, first, at_ ? lookAheadRuns : 1);
        DrawRun(out, screen, runs[best]);
    }
}

// The order of the few runs of a small change that costs the least in cursor moves and
// colour changes altogether, the cursor's placement after them included: taking the
// cheapest next run each time can leave a colour to come back to later (the pick screens
// change three looks over two rows). Found over the subsets of runs drawn so far.
std::vector<std::size_t> ScreenPainter::LeastCostOrder(const ScreenModel& screen,
                                                       const std::vector<Run>& runs,
                                                       const CursorState& cursor) const {
    const std::size_t n = runs.size();
    std::vector<RunDrawing> drawings;
    drawings.reserve(n);
    for (const Run& run : runs) drawings.push_back(DrawingOf(screen, run));
    const auto reach = [&](const std::optional<CellPosition>& from,
                           const std::optional<CellLook>& look, const Run& to) {
        return MoveOver(screen, from, look, CellPosition{to.first, to.row}).size() +
               SgrTransition(look, to.look, depth_).size();
    };
    std::vector<std::size_t> between(n * n), finish(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (i != j) between[i * n + j] = reach(drawings[i].end, runs[i].look, runs[j]);
        }
        if (cursor.visible) {
            const CellPosition at{cursor.column, cursor.row};
            const CellLook look = LookOf(screen.CellAt(at.first, at.second).attr);
            finish[i] = MoveOver(screen, drawings[i].end, runs[i].look, at).size() +
                        SgrTransition(runs[i].look, look, depth_).size();
        }
    }
    const std::size_t subsets = std::size_t{1} << n;
    std::vector<std::size_t> cost(subsets * n, SIZE_MAX);
    std::vector<std::uint8_t> before(subsets * n, 0);
    for (std::size_t j = 0; j < n; ++j)
        cost[(std::size_t{1} << j) * n + j] = reach(at_, look_, runs[j]);
    for (std::size_t drawn = 1; drawn < subsets; ++drawn) {
        for (std::size_t last = 0; last < n; ++last) {
            const std::size_t so = cost[drawn * n + last];
            if (so == SIZE_MAX) continue;
            for (std::size_t next = 0; next < n; ++next) {
                if (drawn & (std::size_t{1} << next)) continue;
                const std::size_t with = drawn | (std::size_t{1} << next);
                const std::size_t total = so + between[last * n + next];
                if (total < cost[with * n + next]) {
                    cost[with * n + next] = total;
                    before[with * n + next] = static_cast<std::uint8_t>(last);
                }
            }
        }
    }
    const std::size_t all = subsets - 1;
    std::size_t last = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (cost[all * n + i] + finish[i] < cost[all * n + last] + finish[last]) last = i;
    }
    std::vector<std::size_t> order(n);
    std::size_t drawn = all;
    for (std::size_t k = n; k-- > 0;) {
        order[k] = last;
        const std::size_t previous = before[drawn * n + last];
        drawn &= ~(std::size_t{1} << last);
        last = previous;
    }
    return order;
}

void ScreenPainter::PlaceCursor(std::string& out, const ScreenModel& screen,
                                const CursorState& cursor) {
    if (cursor.visible) {
        out += MoveOver(screen, at_, look_, CellPosition{cursor.column, cursor.row});
        at_ = CellPosition{cursor.column, cursor.row};
        // What is typed next is written here: have its look ready.
        SetLook(out, LookOf(screen.CellAt(cursor.column, cursor.row).attr));
        if (cursorVisible_ != true) out += cursorStrings_.show;
    } else if (cursorVisible_ != false) {
        out += cursorStrings_.hide;
    }
    cursorVisible_ = cursor.visible;
}

std::string ScreenPainter::Paint(const ScreenModel& screen, const CursorState& cursor) {
    std::string out;
    const bool whole = !valid_;
    if (whole) {
        // The whole window blank in the terminal's own colours, the margins included.
        out += "\x1b[0m\x1b[H\x1b[2J";
        look_.reset();
        at_ = CellPosition{1 - placement_.columnOffset, 1 - placement_.rowOffset};
        rowUnknown_.fill(false);
    } else if (scrollsLines_) {
        ScrollWhereItSaves(out, screen);
    }
    const std::vector<Run> runs = RunsToDraw(screen, whole);
    valid_ = true;
    if (runs.size() > 1 && runs.size() <= kPlannedRuns) {
        // Both ways, the shorter kept: the planned order writes over unchanged cells only,
        // while taking the nearest run first may also write over changed ones drawn by then.
        ScreenPainter planned = *this;
        std::string plannedOut;
        for (const std::size_t i : LeastCostOrder(screen, runs, cursor)) {
            if (planned.pending_[CellIndex(runs[i].first, runs[i].row)]) {
                planned.DrawRun(plannedOut, screen, runs[i]);
            }
        }
        planned.PlaceCursor(plannedOut, screen, cursor);
        std::string nearestOut;
        DrawNearestFirst(nearestOut, screen, runs);
        PlaceCursor(nearestOut, screen, cursor);
        if (plannedOut.size() < nearestOut.size()) {
            *this = std::move(planned);
            return out + plannedOut;
        }
        return out + nearestOut;
    }
    DrawNearestFirst(out, screen, runs);
    PlaceCursor(out, screen, cursor);
    return out;
}

}  // namespace kestravon::console
