// The painter's shorter ways of bringing the terminal up to date (relative moves, writing
// over unchanged cells, erasing, repeating a character, drawing a colour's runs together)
// must leave the terminal showing exactly the screen model. libvterm plays the terminal.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/screen_model.h"
#include "console/screen_painter.h"
#include "console/terminfo.h"
#include "tests/console/painted_terminal.h"

namespace kestravon::console {
namespace {

// A double-lined box with the program's shadow: two columns right and one row below
// turn dark grey over what lies beneath.
void BoxWithShadow(ScreenModel& model, int left, int top, int right, int bottom, std::uint8_t frame,
                   std::uint8_t inside) {
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            const bool across = row == top || row == bottom;
            const bool side = column == left || column == right;
            model.SetCell(column, row,
                          Cell{across ? std::uint8_t{0xCD}
                               : side ? std::uint8_t{0xBA}
                                      : std::uint8_t{' '},
                               across || side ? frame : inside});
        }
    }
    const auto darken = [&](int column, int row) {
        if (column <= kColumns && row <= kRows) {
            model.SetCell(column, row, Cell{model.CellAt(column, row).ch, 0x08});
        }
    };
    for (int row = top + 1; row <= bottom + 1; ++row) {
        darken(right + 1, row);
        darken(right + 2, row);
    }
    for (int column = left + 2; column <= right; ++column) darken(column, bottom + 1);
}

void RandomText(ScreenModel& model, std::mt19937& random) {
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> attr(0, 255);
    for (int row = 2; row <= kRows; ++row) {
        model.SetAttribute(static_cast<std::uint8_t>(attr(random) & 0x7F));
        for (int column = 1; column <= kColumns; ++column) {
            model.SetCell(column, row,
                          Cell{static_cast<std::uint8_t>(letter(random)), model.Attribute()});
        }
    }
}

// Frames of the kinds the program shows: a text page, a box opened and closed over it,
// blanks to the ends of lines, long runs of one character, single cells, a typed field.
std::vector<std::pair<ScreenModel, CursorState>> Frames() {
    std::vector<std::pair<ScreenModel, CursorState>> out;
    const CursorState hidden{false, 1, 1};
    std::mt19937 random(5);
    ScreenModel model;
    RandomText(model, random);
    out.emplace_back(model, hidden);
    const ScreenModel page = model;
    BoxWithShadow(model, 3, 5, 40, 15, 0x1F, 0x1E);
    for (int row = 6; row <= 14; row += 2) {
        model.SetCell(5, row, Cell{'H', 0x4F});
        model.SetCell(6, row, Cell{'e', 0x1E});
    }
    out.emplace_back(model, hidden);
    out.emplace_back(page, hidden);
    // Blank rows and blank ends of rows in plain, coloured, reverse and bold looks.
    for (const int look : {0x07, 0x1F, 0x70, 0x0F, 0x87}) {
        const auto attr = static_cast<std::uint8_t>(look);
        model = page;
        for (int row = 3; row <= 20; ++row) {
            const int from = 1 + (row * 7 + attr) % 60;
            for (int column = from; column <= kColumns; ++column)
                model.SetCell(column, row, Cell{' ', attr});
            model.SetCell(from + 3, row, Cell{'x', attr});  // sometimes inside, sometimes not
        }
        for (int column = 1; column <= kColumns; ++column) {
            model.SetCell(column, 22, Cell{' ', attr});
            if (column >= 10 && column <= 40) model.SetCell(column, 23, Cell{' ', attr});
        }
        out.emplace_back(model, hidden);
    }
    // Long runs of one glyph (box lines, shades), some ending at the last column.
    for (int row = 2; row <= kRows; row += 3) {
        for (int column = 1 + row; column <= kColumns; ++column) {
            model.SetCell(column, row,
                          Cell{row % 2 ? std::uint8_t{0xC4} : std::uint8_t{0xB1}, 0x1B});
        }
    }
    out.emplace_back(model, hidden);
    // Scattered single cells, near and far, above and below one another.
    std::uniform_int_distribution<int> column(1, kColumns), row(1, kRows), attr(0, 127);
    for (int step = 0; step < 6; ++step) {
        for (int i = 0; i < 25; ++i) {
            model.SetCell(column(random), row(random),
                          Cell{static_cast<std::uint8_t>('0' + i % 10),
                               static_cast<std::uint8_t>(attr(random))});
        }
        out.emplace_back(model, CursorState{step % 2 == 0, column(random), row(random)});
    }
    // Typing into a field with the cursor shown, spaces over spaces included.
    for (int x = 0; x < 12; ++x) {
        model.SetCell(20 + x, 9, Cell{static_cast<std::uint8_t>(x % 4 == 3 ? ' ' : 'k'), 0x1E});
        out.emplace_back(model, CursorState{true, 21 + x, 9});
    }
    return out;
}

struct AbilityCase {
    const char* name;
    TerminalAbilities abilities;
};

TEST(ScreenPainterMoves, EveryWayOfDrawingLeavesTheScreenExact) {
    const std::vector<AbilityCase> cases{
        {"placement only", {}},
        {"relative moves", {true, false, false, false, false}},
        {"everything", {true, true, true, true, true, true}},
        {"everything but back-colour erase", {true, true, true, true, false}},
        {"erasing without relative moves", {false, true, true, false, true}},
    };
    const auto all = Frames();
    for (const ColourDepth depth :
         {ColourDepth::kAnsi16, ColourDepth::kAnsi8, ColourDepth::kMonochrome}) {
        std::size_t plainBytes = 0;
        for (const AbilityCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", depth " +
                         std::to_string(static_cast<int>(depth)));
            ScreenPainter painter(depth, CursorStrings{}, true, GlyphSet::kUnicode, c.abilities);
            PaintedTerminal terminal;
            std::string sent;
            for (std::size_t i = 0; i < all.size(); ++i) {
                const std::string bytes = painter.Paint(all[i].first, all[i].second);
                terminal.Feed(bytes);
                sent += bytes;
                ASSERT_TRUE(ShowsModel(terminal, all[i].first, depth)) << "frame " << i;
            }
            // Each way was taken where it applies: without back-colour erase only the
            // plain look of monochrome can be erased.
            const bool erases = c.abilities.backColourErase || depth == ColourDepth::kMonochrome;
            if (c.abilities.eraseToEndOfLine && erases) {
                EXPECT_NE(sent.find("\x1b[K"), std::string::npos);
            }
            if (c.abilities.eraseCharacters && erases) {
                EXPECT_NE(sent.find('X'), std::string::npos);
            }
            if (c.abilities.repeatCharacter) {
                EXPECT_NE(sent.find('b'), std::string::npos);
            }
            if (c.abilities.relativeMoves) {
                EXPECT_NE(sent.find('\n'), std::string::npos);
            }
            if (plainBytes == 0) {
                plainBytes = sent.size();
            } else {
                EXPECT_LT(sent.size(), plainBytes);
            }
        }
    }
}

// In a window larger than the screen the screen stands in its middle, and whichever way
// the painter takes (erasing to the end of a line in a colour, lines scrolled in under a
// coloured look, the whole screen drawn after a resize), the cells around it stay blank in
// the terminal's own colours. libvterm erases in the current background, as terminals
// with back-colour erase do. The window grows and shrinks between frames, and each
// resize is followed by a whole drawing, as the terminal back-end does.
TEST(ScreenPainterMoves, InALargerWindowTheCellsAroundTheScreenStayBlank) {
    const std::vector<AbilityCase> cases{
        {"placement only", {}},
        {"everything", {true, true, true, true, true, true}},
        {"everything but back-colour erase", {true, true, true, true, false}},
        {"erasing to the end of lines only", {true, true, false, false, true}},
    };
    auto frames = Frames();
    // The quit path scrolling coloured lines out, and lines inserted in another colour.
    ScreenModel model = frames.back().first;
    model.SetWindow(1, 1, kColumns, kRows - 1);
    for (int step = 0; step < 3; ++step) {
        model.GotoXy(1, 5);
        model.SetAttribute(0x1F);
        model.DeleteLine();
        frames.emplace_back(model, CursorState{false, 1, 1});
    }
    model.GotoXy(1, 10);
    model.SetAttribute(0x4E);
    model.InsertLine();
    model.InsertLine();
    frames.emplace_back(model, CursorState{true, 3, 10});
    const std::vector<std::pair<int, int>> windows{{100, 30}, {81, 26},  {110, 28},
                                                   {80, 30},  {120, 25}, {80, 25}};
    for (const ColourDepth depth :
         {ColourDepth::kAnsi16, ColourDepth::kAnsi8, ColourDepth::kMonochrome}) {
        for (const AbilityCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", depth " +
                         std::to_string(static_cast<int>(depth)));
            ScreenPainter painter(depth, CursorStrings{}, true, GlyphSet::kUnicode, c.abilities);
            PaintedTerminal terminal(windows.front().first, windows.front().second);
            std::string sent;
            for (std::size_t i = 0; i < frames.size(); ++i) {
                const auto [columns, rows] = windows[i / 5 % windows.size()];
                if (columns != terminal.Columns() || rows != terminal.Rows() || i == 0) {
                    terminal.Resize(columns, rows);
                    painter.FitTo(columns, rows);
                    painter.Invalidate();
                }
                const std::string bytes = painter.Paint(frames[i].first, frames[i].second);
                terminal.Feed(bytes);
                if (columns == 100) sent += bytes;
                const ScreenPlacement placement = PlacementIn(columns, rows);
                ASSERT_TRUE(ShowsModel(terminal, frames[i].first, depth, placement))
                    << "frame " << i << " in " << columns << "x" << rows;
                ASSERT_TRUE(AroundTheScreenBlank(terminal, placement))
                    << "frame " << i << " in " << columns << "x" << rows;
                if (frames[i].second.visible) {
                    EXPECT_EQ(terminal.Cursor(),
                              CellPosition(frames[i].second.column + placement.columnOffset,
                                           frames[i].second.row + placement.rowOffset));
                }
            }
            // At 100 x 30 the screen's ends of lines are erased only as far as its last
            // column where the terminal erases in colour.
            if (c.abilities.eraseCharacters && c.abilities.backColourErase &&
                depth != ColourDepth::kMonochrome) {
                EXPECT_NE(sent.find('X'), std::string::npos);
            }
        }
    }
}

// Changes of a few runs are drawn in the order that costs least over all orders; whatever
// order that is, and whichever cells erasing the end of a line takes with it, the screen
// comes out exact.
TEST(ScreenPainterMoves, SmallChangesInAnyOrderLeaveTheScreenExact) {
    const std::vector<TerminalAbilities> abilities{
        {}, {true, false, false, false, false}, {true, true, true, true, true}};
    const std::vector<std::uint8_t> looks{0x07, 0x0F, 0x1F, 0x17, 0x70, 0x0B, 0x4E};
    for (const ColourDepth depth : {ColourDepth::kAnsi16, ColourDepth::kMonochrome}) {
        for (const TerminalAbilities& able : abilities) {
            std::mt19937 random(11);
            ScreenPainter painter(depth, CursorStrings{}, true, GlyphSet::kUnicode, able);
            PaintedTerminal terminal;
            ScreenModel model;
            RandomText(model, random);
            terminal.Feed(painter.Paint(model, CursorState{false, 1, 1}));
            std::uniform_int_distribution<int> runs(1, 10), row(1, kRows), column(1, kColumns),
                length(1, 12), look(0, static_cast<int>(looks.size()) - 1), kind(0, 3);
            for (int step = 0; step < 60; ++step) {
                for (int run = runs(random); run > 0; --run) {
                    const int r = row(random);
                    const int from = column(random);
                    // Some stretches are blanks to the end of the line, some box lines.
                    const int k = kind(random);
                    const int to = k == 0 ? kColumns : std::min(kColumns, from + length(random));
                    const auto attr = looks[static_cast<std::size_t>(look(random))];
                    for (int c = from; c <= to; ++c) {
                        const int ch = k == 0 ? ' ' : k == 1 ? 0xCD : 'a' + c % 26;
                        model.SetCell(c, r, Cell{static_cast<std::uint8_t>(ch), attr});
                    }
                }
                const CursorState cursor{step % 3 == 0, column(random), row(random)};
                terminal.Feed(painter.Paint(model, cursor));
                ASSERT_TRUE(ShowsModel(terminal, model, depth))
                    << "step " << step << ", depth " << static_cast<int>(depth);
            }
        }
    }
}

// What a monochrome painter sends to go from `before` (drawn whole, the cursor as given)
// to `after` with the cursor hidden; the terminal must show `after` then.
std::string MonochromeChange(const TerminalAbilities& abilities, const ScreenModel& before,
                             const CursorState& cursorBefore, const ScreenModel& after) {
    ScreenPainter painter(ColourDepth::kMonochrome, CursorStrings{}, true, GlyphSet::kUnicode,
                          abilities);
    PaintedTerminal terminal;
    terminal.Feed(painter.Paint(before, cursorBefore));
    std::string bytes = painter.Paint(after, CursorState{false, 1, 1});
    terminal.Feed(bytes);
    EXPECT_TRUE(ShowsModel(terminal, after, ColourDepth::kMonochrome));
    return bytes;
}

TEST(ScreenPainterMoves, SmallChangesTakeTheCheapestOrder) {
    // Monochrome over a blank screen, the cursor at 1,1 in the plain look. Bold at 3,1 and
    // 3,2, reverse at 10,1. Nearest first would take bold (two blanks written over, then
    // ESC[1m: 6), the bold below (LF BS BS: 3), then reverse (ESC[A ESC[5C, ESC[0;7m:
    // 13): 22. Reverse first (ESC[9C ESC[7m: 8), back along the row to bold (ESC[3G
    // ESC[0;1m: 10), then below (3) is 21. With the six cells and hiding the cursor: 33.
    const TerminalAbilities relative{true, false, false, false, false};
    const ScreenModel blank;
    ScreenModel model;
    for (int column : {3, 4}) {
        model.SetCell(column, 1, Cell{'b', 0x0F});
        model.SetCell(column, 2, Cell{'B', 0x0F});
    }
    for (int column : {10, 11}) model.SetCell(column, 1, Cell{'r', 0x70});
    EXPECT_EQ(MonochromeChange(relative, blank, CursorState{true, 1, 1}, model),
              "\x1b[9C\x1b[7mrr\x1b[3G\x1b[0;1mbb\n\b\bBB\x1b[?25l");
}

// Blanks to the end of a row in bold are erased, as a blank shows no foreground, even
// where erasing takes the terminal's default colours (monochrome, no back-colour erase);
// blanks in reverse video are written.
TEST(ScreenPainterMoves, BoldBlanksAreErasedReversedOnesWritten) {
    const TerminalAbilities noBackColourErase{true, true, true, false, false};
    ScreenModel lines;
    for (int column = 1; column <= kColumns; ++column) {
        lines.SetCell(column, 3, Cell{'b', 0x0F});
        lines.SetCell(column, 5, Cell{'r', 0x70});
    }
    ScreenModel blanked = lines;
    for (int column = 11; column <= kColumns; ++column) {
        blanked.SetCell(column, 3, Cell{' ', 0x0F});
        blanked.SetCell(column, 5, Cell{' ', 0x70});
    }
    const std::string bytes =
        MonochromeChange(noBackColourErase, lines, CursorState{false, 1, 1}, blanked);
    EXPECT_NE(bytes.find("\x1b[0;1m\x1b[K"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(std::string(70, ' ')), std::string::npos) << bytes;
}

TEST(ScreenPainterMoves, MovesAreTheShortestTheTerminalOffers) {
    const TerminalAbilities relative{true, false, false, false, false};
    struct MoveCase {
        CellPosition from, to;
        std::string bytes;
    };
    const std::vector<MoveCase> cases{
        {{10, 5}, {10, 6}, "\n"},           {{10, 5}, {8, 6}, "\n\b\b"},
        {{40, 5}, {1, 6}, "\n\r"},          {{40, 12}, {2, 13}, "\n\x1b[2G"},
        {{40, 12}, {1, 14}, "\n\n\r"},      {{40, 5}, {3, 9}, "\x1b[9;3H"},
        {{40, 5}, {44, 5}, "\x1b[4C"},      {{40, 20}, {40, 5}, "\x1b[5d"},
        {{40, 20}, {40, 12}, "\x1b[8A"},    {{40, 20}, {41, 19}, "\x1b[A\x1b[C"},
        {{70, 3}, {12, 24}, "\x1b[24;12H"}, {{70, 3}, {5, 3}, "\x1b[5G"},

    };
    for (const MoveCase& c : cases) {
        EXPECT_EQ(CursorMove(c.from, c.to, relative), c.bytes)
            << c.from.first << "," << c.from.second << " to " << c.to.first << "," << c.to.second;
        EXPECT_EQ(CursorMove(c.from, c.to, TerminalAbilities{}),
                  "\x1b[" + std::to_string(c.to.second) + ";" + std::to_string(c.to.first) + "H");
    }
    EXPECT_EQ(CursorMove(std::nullopt, CellPosition{2, 3}, relative), "\x1b[3;2H");
    EXPECT_EQ(CursorMove(CellPosition{2, 3}, CellPosition{2, 3}, relative), "");
}

TEST(TerminalAbilities, TerminfoOffersOnlyTheFormsThePainterSends) {
    struct EntryCase {
        const char* name;
        TerminalAbilities abilities;  // moves, el, ech, rep, bce
    };
    const std::vector<EntryCase> cases{
        {"xterm-256color", {true, true, true, true, true}},
        {"tmux-256color", {true, true, false, false, false}},  // no rep, ech or bce
        {"linux", {true, true, true, false, true}},
        {"vt100", {false, true, false, false, false}},  // no hpa; el once padding is dropped
    };
    for (const EntryCase& c : cases) {
        const auto entry = LoadTerminfo(c.name);
        ASSERT_TRUE(entry) << c.name;
        const TerminalAbilities& got = entry->abilities;
        EXPECT_EQ(got.relativeMoves, c.abilities.relativeMoves) << c.name;
        EXPECT_EQ(got.eraseToEndOfLine, c.abilities.eraseToEndOfLine) << c.name;
        EXPECT_EQ(got.eraseCharacters, c.abilities.eraseCharacters) << c.name;
        EXPECT_EQ(got.repeatCharacter, c.abilities.repeatCharacter) << c.name;
        EXPECT_EQ(got.backColourErase, c.abilities.backColourErase) << c.name;
    }
}

}  // namespace
}  // namespace kestravon::console
