/*
 * Exercises the text screen behind the console: 80 by 25 cells, each a character and an attribute,
 * with a window that bounds the cursor, writing, scrolling and clearing. Two coordinate systems
 * meet here. GotoXy, WhereX and WhereY count from 1 inside the window, while CellAt, SetCell,
 * RowText, CursorColumn and CursorRow count from 1 on the whole screen. Each test builds its own
 * model, so no state passes between tests.
 */
#include "console/screen_model.h"

#include <gtest/gtest.h>

#include <string>

namespace kestravon::console {
namespace {

// A row of nothing but blanks gives an empty string: find_last_not_of returns npos, adding 1 wraps
// it to 0, and erase(0) removes everything.
std::string TrimmedRow(const ScreenModel& screen, int row) {
    std::string text = screen.RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

TEST(ScreenModelWindow, SetWindowIgnoresRectanglesThatDoNotFit) {
    struct Case {
        int left, top, right, bottom;
        bool accepted;
    };
    // The accepted rectangles include the full screen and a single cell. Of the rejected ones,
    // four step just outside one edge each, and two have left beyond right or top beyond bottom.
    const Case cases[] = {
        {1, 1, 80, 25, true},  {1, 1, 80, 24, true},  {10, 5, 20, 8, true},  {5, 5, 5, 5, true},
        {0, 1, 80, 25, false}, {1, 0, 80, 25, false}, {1, 1, 81, 25, false}, {1, 1, 80, 26, false},
        {20, 5, 10, 8, false}, {10, 8, 20, 5, false},
    };
    for (const auto& c : cases) {
        ScreenModel screen;
        // Starting from a smaller window with the cursor off its corner lets a refused call be
        // told from one that resets to the full screen or homes the cursor.
        screen.SetWindow(2, 2, 40, 12);
        screen.GotoXy(3, 3);
        screen.SetWindow(c.left, c.top, c.right, c.bottom);
        if (c.accepted) {
            EXPECT_EQ(screen.TextWindow(), (Window{c.left, c.top, c.right, c.bottom}));
            // An accepted window homes the cursor, so its screen position equals the top left
            // corner of the window.
            EXPECT_EQ(screen.CursorColumn(), c.left);
            EXPECT_EQ(screen.CursorRow(), c.top);
        } else {
            EXPECT_EQ(screen.TextWindow(), (Window{2, 2, 40, 12})) << c.left << "," << c.top;
            EXPECT_EQ(screen.WhereX(), 3);  // cursor untouched
            EXPECT_EQ(screen.WhereY(), 3);
        }
    }
}

TEST(ScreenModelWindow, CursorPositionsAreInsideTheWindow) {
    ScreenModel screen;
    screen.SetWindow(11, 6, 30, 10);
    screen.GotoXy(2, 3);
    // Window position 2,3 in a window starting at 11,6 is screen column 11 + 2 - 1 = 12 and row 6
    // + 3 - 1 = 8.
    EXPECT_EQ(screen.CursorColumn(), 12);
    EXPECT_EQ(screen.CursorRow(), 8);
    screen.GotoXy(21, 1);  // past the right edge: ignored
    screen.GotoXy(1, 6);   // past the bottom: ignored
    screen.GotoXy(0, 1);
    EXPECT_EQ(screen.WhereX(), 2);
    EXPECT_EQ(screen.WhereY(), 3);
}

TEST(ScreenModelAttribute, ForegroundKeepsBackgroundAndClearsBlink) {
    struct Case {
        std::uint8_t before, colour, after;
    };
    // Bits 4-6 stay and the low four bits are replaced. 0x9E loses its blink bit and becomes 0x10
    // | 0x03 = 0x13; from colour 0x1A only the 0x0A counts, so 0x4E becomes 0x4A.
    const Case cases[] = {{0x1B, 0x0F, 0x1F}, {0x9E, 0x03, 0x13}, {0x4E, 0x1A, 0x4A}};
    for (const auto& c : cases) {
        ScreenModel screen;
        screen.SetAttribute(c.before);
        screen.SetForeground(c.colour);
        EXPECT_EQ(screen.Attribute(), c.after);
    }
}

TEST(ScreenModelWriting, TeletypeControlsAndWrap) {
    struct Case {
        const char* name;
        std::string text;
        int column, row;  // cursor afterwards, window coordinates
        std::string row1, row2;
    };
    // The window is ten columns wide. In the line feed case the cursor stays in column 3 while
    // going down, so "cd" lands in columns 3 and 4 and the cursor ends at 5.
    const Case cases[] = {
        {"plain", "abc", 4, 1, "abc", ""},
        {"carriage return", "abc\rX", 2, 1, "Xbc", ""},
        {"line feed keeps column", "ab\ncd", 5, 2, "ab", "  cd"},
        {"backspace overwrites", "abc\b\bZ", 3, 1, "aZc", ""},
        {"backspace stops at left edge", "\b\b\bQ", 2, 1, "Q", ""},
        {"wrap past right edge", "0123456789X", 2, 2, "0123456789", "X"},
        {"bell writes nothing", "a\ab", 3, 1, "ab", ""},
    };
    for (const auto& c : cases) {
        ScreenModel screen;
        screen.SetWindow(1, 1, 10, 3);
        screen.Write(c.text);
        EXPECT_EQ(screen.WhereX(), c.column) << c.name;
        EXPECT_EQ(screen.WhereY(), c.row) << c.name;
        EXPECT_EQ(TrimmedRow(screen, 1).substr(0, 10), c.row1) << c.name;
        std::string second = screen.RowText(2).substr(0, 10);
        second.erase(second.find_last_not_of(' ') + 1);
        EXPECT_EQ(second, c.row2) << c.name;
    }
}

TEST(ScreenModelWriting, TheControlBytesNamedAreExactlyThoseWritingObeys) {
    // A byte is a control when writing it in a new attribute leaves every cell as it was.
    for (int byte = 0; byte < 256; ++byte) {
        ScreenModel screen;
        screen.Write("ab");
        // The new attribute must differ from the 0x07 of untouched cells; otherwise writing a
        // space over a blank would change nothing and pass for a control.
        screen.SetAttribute(0x1E);
        const ScreenBlock before = screen.ReadBlock();
        screen.Write(static_cast<std::uint8_t>(byte));
        EXPECT_EQ(screen.ReadBlock() == before, IsTeletypeControl(static_cast<std::uint8_t>(byte)))
            << "byte " << byte;
    }
}

// TakeBeeps hands over the count and clears it, so a second call without a new bell gives 0.
TEST(ScreenModelWriting, BellIsCountedForTheBackEnd) {
    ScreenModel screen;
    screen.Write("\a\a");
    EXPECT_EQ(screen.TakeBeeps(), 2);
    EXPECT_EQ(screen.TakeBeeps(), 0);
}

TEST(ScreenModelWriting, LineFeedAndWrapAtTheBottomScrollInTheCurrentAttribute) {
    ScreenModel screen;
    screen.SetWindow(3, 2, 6, 3);  // 4 x 2 window
    screen.SetAttribute(0x1E);
    screen.Write("abcdefgh");  // fills both rows; the wrap after h scrolls
    // The string counts from 0, so substr(2, 4) is screen columns 3 to 6, the width of the window.
    EXPECT_EQ(screen.RowText(2).substr(2, 4), "efgh");
    EXPECT_EQ(screen.RowText(3).substr(2, 4), "    ");
    EXPECT_EQ(screen.CellAt(3, 3).attr, 0x1E);
    EXPECT_EQ(screen.WhereX(), 1);
    EXPECT_EQ(screen.WhereY(), 2);
    screen.SetAttribute(0x4F);
    // The cursor is already on the bottom row, so the line feed scrolls: "ij" moves up to screen
    // row 2 and the fresh row 3 takes 0x4F.
    screen.Write("ij\n");
    EXPECT_EQ(screen.RowText(2).substr(2, 4), "ij  ");
    EXPECT_EQ(screen.CellAt(5, 3).attr, 0x4F);
    // Cells outside the window never move.
    EXPECT_EQ(screen.CellAt(1, 2).ch, ' ');
    EXPECT_EQ(screen.CellAt(7, 2).attr, 0x07);
}

TEST(ScreenModelLines, InsertAndDeleteMoveOnlyTheWindowBelowTheCursor) {
    ScreenModel screen;
    for (int row = 1; row <= 5; ++row) {
        screen.GotoXy(1, row);
        // Each row is its digit and eleven x, twelve columns in all, so columns 11 and 12 stick
        // out of the ten-column window set below.
        screen.Write(std::string(1, static_cast<char>('0' + row)) + "xxxxxxxxxxx");
    }
    screen.SetWindow(1, 2, 10, 4);  // rows 2-4, columns 1-10
    screen.SetAttribute(0x4F);
    screen.GotoXy(1, 1);
    // Rows 2, 3, 4 become 3, 4 and a blank row in the current attribute; row 5 lies below the
    // window and stays.
    screen.DeleteLine();
    EXPECT_EQ(screen.RowText(1).substr(0, 1), "1");
    EXPECT_EQ(screen.RowText(2).substr(0, 1), "3");
    EXPECT_EQ(screen.RowText(3).substr(0, 1), "4");
    EXPECT_EQ(screen.RowText(4).substr(0, 10), std::string(10, ' '));
    EXPECT_EQ(screen.CellAt(1, 4).attr, 0x4F);
    EXPECT_EQ(screen.CellAt(11, 4).ch, 'x');  // right of the window: kept
    EXPECT_EQ(screen.RowText(5).substr(0, 1), "5");

    screen.GotoXy(1, 2);
    // Window row 2 is screen row 3. The row starting with 4 is pushed down to screen row 4, and
    // the blank row that stood there drops out of the window.
    screen.InsertLine();
    EXPECT_EQ(screen.RowText(2).substr(0, 1), "3");
    EXPECT_EQ(screen.RowText(3).substr(0, 10), std::string(10, ' '));
    EXPECT_EQ(screen.RowText(4).substr(0, 1), "4");
}

TEST(ScreenModelClearing, ClearWindowAndClearToEndOfLine) {
    ScreenModel screen;
    for (int row = 1; row <= 25; ++row) {
        screen.GotoXy(1, row);
        // Stopping at 79 characters keeps the cursor from wrapping; an 80th on row 25 would scroll
        // the screen.
        screen.Write(std::string(79, '#'));
    }
    screen.SetWindow(5, 5, 10, 6);
    screen.SetAttribute(0x1F);
    screen.ClearWindow();
    EXPECT_EQ(screen.RowText(5).substr(3, 8), "#      #");
    EXPECT_EQ(screen.CellAt(5, 6).attr, 0x1F);
    EXPECT_EQ(screen.WhereX(), 1);
    EXPECT_EQ(screen.WhereY(), 1);

    screen.SetWindow(1, 1, 80, 25);
    screen.GotoXy(70, 7);
    screen.SetAttribute(0x0F);
    screen.ClearToEndOfLine();
    // substr(68) starts at column 69, the last one kept; the eleven blanks are columns 70 to 80,
    // so the cell under the cursor is cleared too.
    EXPECT_EQ(screen.RowText(7).substr(68), "#" + std::string(11, ' '));
    EXPECT_EQ(screen.CellAt(80, 7).attr, 0x0F);
    EXPECT_EQ(screen.WhereX(), 70);
}

TEST(ScreenModelBlock, ReadAndWriteTheWholeScreenAsFourThousandBytes) {
    ScreenModel screen;
    screen.SetAttribute(0x1E);
    screen.GotoXy(80, 25);
    // SetCell fills the last cell directly; writing a character there would wrap and scroll the
    // screen.
    screen.SetCell(80, 25, Cell{'Z', 0x4F});
    screen.GotoXy(1, 1);
    screen.Write("A");
    const ScreenBlock block = screen.ReadBlock();
    EXPECT_EQ(block[0], 'A');
    EXPECT_EQ(block[1], 0x1E);
    // Cells run row by row with the character before the attribute: column 80 of row 25 is cell 24
    // * 80 + 79 = 1999, at bytes 3998 and 3999.
    EXPECT_EQ(block[3998], 'Z');
    EXPECT_EQ(block[3999], 0x4F);

    ScreenModel other;
    other.WriteBlock(block);
    EXPECT_EQ(other.ReadBlock(), block);
    EXPECT_EQ(other.CellAt(80, 25), (Cell{'Z', 0x4F}));
}

}  // namespace
}  // namespace kestravon::console
