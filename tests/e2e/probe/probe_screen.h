#pragma once
// The screen the terminal probe draws, shared with the test that compares the terminal
// emulator's cells against it.

#include "console/cga_image.h"
#include "console/screen_model.h"

namespace kestravon::probe {

using console::Cell;
using console::ScreenModel;

inline void DrawBox(ScreenModel& screen, int left, int top, int right, int bottom,
                    std::uint8_t attr, const char* frame /* 6 bytes: corners tl tr bl br, h, v */) {
    const auto f = [&](int i) { return static_cast<std::uint8_t>(frame[i]); };
    for (int column = left; column <= right; ++column) {
        screen.SetCell(column, top, Cell{f(4), attr});
        screen.SetCell(column, bottom, Cell{f(4), attr});
    }
    for (int row = top; row <= bottom; ++row) {
        screen.SetCell(left, row, Cell{f(5), attr});
        screen.SetCell(right, row, Cell{f(5), attr});
    }
    screen.SetCell(left, top, Cell{f(0), attr});
    screen.SetCell(right, top, Cell{f(1), attr});
    screen.SetCell(left, bottom, Cell{f(2), attr});
    screen.SetCell(right, bottom, Cell{f(3), attr});
}

inline void WriteAt(ScreenModel& screen, int column, int row, const char* text, std::uint8_t attr) {
    for (; *text; ++text, ++column) {
        screen.SetCell(column, row, Cell{static_cast<std::uint8_t>(*text), attr});
    }
}

inline void DrawProbeScreen(ScreenModel& screen) {
    screen.Reset();
    WriteAt(screen, 1, 1, " KESTRAVON terminal probe ", 0x0F);
    // A menu panel: double frame, white on blue, a highlighted item between the triangles
    // and the drop shadow.
    for (int row = 3; row <= 9; ++row) {
        for (int column = 5; column <= 40; ++column) screen.SetCell(column, row, Cell{' ', 0x1F});
    }
    DrawBox(screen, 5, 3, 40, 9, 0x1F, "\xC9\xBB\xC8\xBC\xCD\xBA");
    WriteAt(screen, 8, 4, "Parametric selection", 0x1E);
    screen.SetCell(7, 6, Cell{0x10, 0x70});
    WriteAt(screen, 8, 6, "Look-ups", 0x70);
    screen.SetCell(16, 6, Cell{0x11, 0x70});
    WriteAt(screen, 8, 8, "Quit", 0x1F);
    for (int row = 4; row <= 10; ++row) {
        screen.SetCell(41, row, Cell{0xB1, 0x08});
        screen.SetCell(42, row, Cell{0xB1, 0x08});
    }
    for (int column = 7; column <= 42; ++column) screen.SetCell(column, 10, Cell{0xB1, 0x08});
    // A single-line box with tees and a cross.
    DrawBox(screen, 45, 3, 60, 7, 0x4E, "\xDA\xBF\xC0\xD9\xC4\xB3");
    screen.SetCell(45, 5, Cell{0xC3, 0x4E});
    screen.SetCell(60, 5, Cell{0xB4, 0x4E});
    screen.SetCell(52, 5, Cell{0xC5, 0x4E});
    WriteAt(screen, 47, 4, "warning", 0x4E);
    WriteAt(screen, 47, 6, "ok", 0x2F);
    WriteAt(screen, 62, 4, "brown", 0x36);
    WriteAt(screen, 62, 5, "magenta", 0x5D);
    WriteAt(screen, 62, 6, "blink", 0x87);
    // Every foreground on black, every background under white.
    for (int colour = 0; colour < 16; ++colour) {
        screen.SetCell(
            2 + colour, 12,
            Cell{static_cast<std::uint8_t>('A' + colour), static_cast<std::uint8_t>(colour)});
    }
    for (int colour = 0; colour < 8; ++colour) {
        screen.SetCell(20 + colour, 12, Cell{'#', static_cast<std::uint8_t>(colour << 4 | 0x0F)});
    }
    // All 256 glyphs of code page 437, the control range included.
    for (int byte = 0; byte < 256; ++byte) {
        screen.SetCell(9 + byte % 64, 14 + byte / 64, Cell{static_cast<std::uint8_t>(byte), 0x07});
    }
    WriteAt(screen, 1, 25, " (c) KESTRAVON probe screen ", 0x0F);
    screen.SetCell(80, 25, Cell{'*', 0x0F});
}

// Left half light cyan, right half light magenta, a white band along the bottom.
inline console::CgaImage ProbePicture() {
    console::CgaImage image;
    for (int y = 0; y < console::kCgaHeight; ++y) {
        for (int x = 0; x < console::kCgaWidth; ++x) {
            image.SetPixel(x, y, y >= 160 ? 3 : x < console::kCgaWidth / 2 ? 1 : 2);
        }
    }
    return image;
}

}  // namespace kestravon::probe
