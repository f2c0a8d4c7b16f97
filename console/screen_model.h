#pragma once
// The 80x25 text screen as the program sees it: cells of a code page 437 byte and an
// attribute, the current attribute, the text window and the cursor. Pure: no I/O.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestravon::console {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr std::size_t kCells = std::size_t{kColumns} * kRows;
inline constexpr std::size_t kScreenBytes = kCells * 2;  // 4000

// Where a cell (column and row from 1) stands among the screen's cells, row by row.
constexpr std::size_t CellIndex(int column, int row) {
    return static_cast<std::size_t>(row - 1) * kColumns + static_cast<std::size_t>(column - 1);
}

using ScreenBlock = std::array<std::uint8_t, kScreenBytes>;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

// The bytes that teletype writing obeys instead of showing: bell, backspace, line feed
// and carriage return. Every other byte is a glyph.
constexpr bool IsTeletypeControl(std::uint8_t byte) {
    return byte == 7 || byte == 8 || byte == 10 || byte == 13;
}

// Screen coordinates, counted from 1.
struct Window {
    int left = 1;
    int top = 1;
    int right = kColumns;
    int bottom = kRows;
    bool operator==(const Window&) const = default;
};

class ScreenModel {
  public:
    ScreenModel();

    // Clears every cell to a space in 0x07, window to the whole screen, cursor top-left,
    // attribute 0x07: what a text-mode reset leaves behind.
    void Reset();

    std::uint8_t Attribute() const { return attribute_; }
    void SetAttribute(std::uint8_t attr) { attribute_ = attr; }
    // Foreground := colour, background kept, blink cleared.
    void SetForeground(std::uint8_t colour);

    const Window& TextWindow() const { return window_; }
    // A rectangle that does not fit the screen is ignored; otherwise the cursor goes to
    // the window's top-left cell.
    void SetWindow(int left, int top, int right, int bottom);

    // Cursor, counted from 1 inside the window. A position outside the window is ignored.
    void GotoXy(int x, int y);
    int WhereX() const { return cursorX_ - window_.left + 1; }
    int WhereY() const { return cursorY_ - window_.top + 1; }
    // The cursor in screen coordinates.
    int CursorColumn() const { return cursorX_; }
    int CursorRow() const { return cursorY_; }

    void ClearWindow();
    void ClearToEndOfLine();
    void InsertLine();
    void DeleteLine();

    // Teletype writing in the current attribute: CR, LF, BS, BEL, wrap and scroll.
    void Write(std::uint8_t ch);
    void Write(std::string_view text);

    // Beeps written since the last call; the back-end sounds them.
    int TakeBeeps();

    ScreenBlock ReadBlock() const;
    void WriteBlock(const ScreenBlock& block);

    // Screen coordinates, counted from 1.
    const Cell& CellAt(int column, int row) const;
    void SetCell(int column, int row, Cell cell);
    // The bytes of one screen row, 80 characters.
    std::string RowText(int row) const;

    // Increases on every change of the cells, so a back-end can tell whether there is
    // anything new to show.
    std::uint64_t Generation() const { return generation_; }

  private:
    Cell& At(int column, int row);
    void ScrollUp();
    void NewLine();

    std::array<Cell, kCells> cells_{};
    std::uint8_t attribute_ = 0x07;
    Window window_{};
    int cursorX_ = 1;
    int cursorY_ = 1;
    int beeps_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace kestravon::console
