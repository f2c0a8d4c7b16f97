#include "console/screen_model.h"

#include <gtest/gtest.h>

#include <string>

namespace kestravon::console {
namespace {

std::string TrimmedRow(const ScreenModel& screen, int row) {
    std::string text = screen.rowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

TEST(ScreenModelWindow, SetWindowIgnoresRectanglesThatDoNotFit) {
    struct Case {
        int left, top, right, bottom;
        bool accepted;
    };
    const Case cases[] = {
        {1, 1, 80, 25, true},  {1, 1, 80, 24, true},  {10, 5, 20, 8, true},  {5, 5, 5, 5, true},
        {0, 1, 80, 25, false}, {1, 0, 80, 25, false}, {1, 1, 81, 25, false}, {1, 1, 80, 26, false},
        {20, 5, 10, 8, false}, {10, 8, 20, 5, false},
    };
    for (const auto& c : cases) {
        ScreenModel screen;
        screen.setWindow(2, 2, 40, 12);
        screen.gotoXY(3, 3);
        screen.setWindow(c.left, c.top, c.right, c.bottom);
        if (c.accepted) {
            EXPECT_EQ(screen.textWindow(), (Window{c.left, c.top, c.right, c.bottom}));
            EXPECT_EQ(screen.cursorColumn(), c.left);
            EXPECT_EQ(screen.cursorRow(), c.top);
        } else {
            EXPECT_EQ(screen.textWindow(), (Window{2, 2, 40, 12})) << c.left << "," << c.top;
            EXPECT_EQ(screen.whereX(), 3);  // cursor untouched
            EXPECT_EQ(screen.whereY(), 3);
        }
    }
}

TEST(ScreenModelWindow, CursorPositionsAreInsideTheWindow) {
    ScreenModel screen;
    screen.setWindow(11, 6, 30, 10);
    screen.gotoXY(2, 3);
    EXPECT_EQ(screen.cursorColumn(), 12);
    EXPECT_EQ(screen.cursorRow(), 8);
    screen.gotoXY(21, 1);  // past the right edge: ignored
    screen.gotoXY(1, 6);   // past the bottom: ignored
    screen.gotoXY(0, 1);
    EXPECT_EQ(screen.whereX(), 2);
    EXPECT_EQ(screen.whereY(), 3);
}

TEST(ScreenModelAttribute, ForegroundKeepsBackgroundAndClearsBlink) {
    struct Case {
        std::uint8_t before, colour, after;
    };
    const Case cases[] = {{0x1B, 0x0F, 0x1F}, {0x9E, 0x03, 0x13}, {0x4E, 0x1A, 0x4A}};
    for (const auto& c : cases) {
        ScreenModel screen;
        screen.setAttribute(c.before);
        screen.setForeground(c.colour);
        EXPECT_EQ(screen.attribute(), c.after);
    }
}

TEST(ScreenModelWriting, TeletypeControlsAndWrap) {
    struct Case {
        const char* name;
        std::string text;
        int column, row;  // cursor afterwards, window coordinates
        std::string row1, row2;
    };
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
        screen.setWindow(1, 1, 10, 3);
        screen.write(c.text);
        EXPECT_EQ(screen.whereX(), c.column) << c.name;
        EXPECT_EQ(screen.whereY(), c.row) << c.name;
        EXPECT_EQ(TrimmedRow(screen, 1).substr(0, 10), c.row1) << c.name;
        std::string second = screen.rowText(2).substr(0, 10);
        second.erase(second.find_last_not_of(' ') + 1);
        EXPECT_EQ(second, c.row2) << c.name;
    }
}

TEST(ScreenModelWriting, TheControlBytesNamedAreExactlyThoseWritingObeys) {
    // A byte is a control when writing it in a new attribute leaves every cell as it was.
    for (int byte = 0; byte < 256; ++byte) {
        ScreenModel screen;
        screen.write("ab");
        screen.setAttribute(0x1E);
        const ScreenBlock before = screen.readBlock();
        screen.write(static_cast<std::uint8_t>(byte));
        EXPECT_EQ(screen.readBlock() == before, IsTeletypeControl(static_cast<std::uint8_t>(byte)))
            << "byte " << byte;
    }
}

TEST(ScreenModelWriting, BellIsCountedForTheBackEnd) {
    ScreenModel screen;
    screen.write("\a\a");
    EXPECT_EQ(screen.takeBeeps(), 2);
    EXPECT_EQ(screen.takeBeeps(), 0);
}

TEST(ScreenModelWriting, LineFeedAndWrapAtTheBottomScrollInTheCurrentAttribute) {
    ScreenModel screen;
    screen.setWindow(3, 2, 6, 3);  // 4 x 2 window
    screen.setAttribute(0x1E);
    screen.write("abcdefgh");  // fills both rows; the wrap after h scrolls
    EXPECT_EQ(screen.rowText(2).substr(2, 4), "efgh");
    EXPECT_EQ(screen.rowText(3).substr(2, 4), "    ");
    EXPECT_EQ(screen.cellAt(3, 3).attr, 0x1E);
    EXPECT_EQ(screen.whereX(), 1);
    EXPECT_EQ(screen.whereY(), 2);
    screen.setAttribute(0x4F);
    screen.write("ij\n");
    EXPECT_EQ(screen.rowText(2).substr(2, 4), "ij  ");
    EXPECT_EQ(screen.cellAt(5, 3).attr, 0x4F);
    // Cells outside the window never move.
    EXPECT_EQ(screen.cellAt(1, 2).ch, ' ');
    EXPECT_EQ(screen.cellAt(7, 2).attr, 0x07);
}

TEST(ScreenModelLines, InsertAndDeleteMoveOnlyTheWindowBelowTheCursor) {
    ScreenModel screen;
    for (int row = 1; row <= 5; ++row) {
        screen.gotoXY(1, row);
        screen.write(std::string(1, static_cast<char>('0' + row)) + "xxxxxxxxxxx");
    }
    screen.setWindow(1, 2, 10, 4);  // rows 2-4, columns 1-10
    screen.setAttribute(0x4F);
    screen.gotoXY(1, 1);
    screen.deleteLine();
    EXPECT_EQ(screen.rowText(1).substr(0, 1), "1");
    EXPECT_EQ(screen.rowText(2).substr(0, 1), "3");
    EXPECT_EQ(screen.rowText(3).substr(0, 1), "4");
    EXPECT_EQ(screen.rowText(4).substr(0, 10), std::string(10, ' '));
    EXPECT_EQ(screen.cellAt(1, 4).attr, 0x4F);
    EXPECT_EQ(screen.cellAt(11, 4).ch, 'x');  // right of the window: kept
    EXPECT_EQ(screen.rowText(5).substr(0, 1), "5");

    screen.gotoXY(1, 2);
    screen.insertLine();
    EXPECT_EQ(screen.rowText(2).substr(0, 1), "3");
    EXPECT_EQ(screen.rowText(3).substr(0, 10), std::string(10, ' '));
    EXPECT_EQ(screen.rowText(4).substr(0, 1), "4");
}

TEST(ScreenModelClearing, ClearWindowAndClearToEndOfLine) {
    ScreenModel screen;
    for (int row = 1; row <= 25; ++row) {
        screen.gotoXY(1, row);
        screen.write(std::string(79, '#'));
    }
    screen.setWindow(5, 5, 10, 6);
    screen.setAttribute(0x1F);
    screen.clearWindow();
    EXPECT_EQ(screen.rowText(5).substr(3, 8), "#      #");
    EXPECT_EQ(screen.cellAt(5, 6).attr, 0x1F);
    EXPECT_EQ(screen.whereX(), 1);
    EXPECT_EQ(screen.whereY(), 1);

    screen.setWindow(1, 1, 80, 25);
    screen.gotoXY(70, 7);
    screen.setAttribute(0x0F);
    screen.clearToEndOfLine();
    EXPECT_EQ(screen.rowText(7).substr(68), "#" + std::string(11, ' '));
    EXPECT_EQ(screen.cellAt(80, 7).attr, 0x0F);
    EXPECT_EQ(screen.whereX(), 70);
}

TEST(ScreenModelBlock, ReadAndWriteTheWholeScreenAsFourThousandBytes) {
    ScreenModel screen;
    screen.setAttribute(0x1E);
    screen.gotoXY(80, 25);
    screen.setCell(80, 25, Cell{'Z', 0x4F});
    screen.gotoXY(1, 1);
    screen.write("A");
    const ScreenBlock block = screen.readBlock();
    EXPECT_EQ(block[0], 'A');
    EXPECT_EQ(block[1], 0x1E);
    EXPECT_EQ(block[3998], 'Z');
    EXPECT_EQ(block[3999], 0x4F);

    ScreenModel other;
    other.writeBlock(block);
    EXPECT_EQ(other.readBlock(), block);
    EXPECT_EQ(other.cellAt(80, 25), (Cell{'Z', 0x4F}));
}

}  // namespace
}  // namespace kestravon::console
