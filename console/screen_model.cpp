/*
 * Keeps a text screen in memory. Writing and line editing work inside the window in the current
 * attribute, while cell and block access reach the whole screen. The cursor is held in screen
 * coordinates and stays inside the window, so the writing code indexes cells without checking. A
 * wrap or line feed on the bottom row scrolls through NewLine, ScrollUp and DeleteLine. Changing
 * cells raises the generation; moving the cursor alone does not.
 */
#include "console/screen_model.h"

#include <utility>

namespace kestravon::console {

ScreenModel::ScreenModel() { Reset(); }

void ScreenModel::Reset() {
    cells_.fill(Cell{' ', 0x07});
    attribute_ = 0x07;
    window_ = Window{};
    cursorX_ = 1;
    cursorY_ = 1;
    ++generation_;
}

void ScreenModel::SetForeground(std::uint8_t colour) {
    // The mask 0x70 keeps the background and drops bit 7: 0x9F with colour 4 becomes 0x14.
    attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | (colour & 0x0F));
}

void ScreenModel::SetWindow(int left, int top, int right, int bottom) {
    if (left < 1 || top < 1 || right > kColumns || bottom > kRows || left > right || top > bottom) {
        return;
    }
    window_ = Window{left, top, right, bottom};
    cursorX_ = left;
    cursorY_ = top;
}

void ScreenModel::GotoXy(int x, int y) {
    // In a window from column 10 to 20, x = 11 gives column 20 and is taken; x = 12 gives 21 and
    // is ignored.
    const int column = window_.left + x - 1;
    const int row = window_.top + y - 1;
    if (x < 1 || y < 1 || column > window_.right || row > window_.bottom) return;
    cursorX_ = column;
    cursorY_ = row;
}

// The range is not checked: column 81 of row 1 would give index 80, the first cell of row 2.
Cell& ScreenModel::At(int column, int row) { return cells_[CellIndex(column, row)]; }

const Cell& ScreenModel::CellAt(int column, int row) const {
    return cells_[CellIndex(column, row)];
}

void ScreenModel::SetCell(int column, int row, Cell cell) {
    At(column, row) = cell;
    ++generation_;
}

void ScreenModel::ClearWindow() {
    for (int row = window_.top; row <= window_.bottom; ++row) {
        for (int column = window_.left; column <= window_.right; ++column) {
            At(column, row) = Cell{' ', attribute_};
        }
    }
    cursorX_ = window_.left;
    cursorY_ = window_.top;
    ++generation_;
}

void ScreenModel::ClearToEndOfLine() {
    for (int column = cursorX_; column <= window_.right; ++column) {
        At(column, cursorY_) = Cell{' ', attribute_};
    }
    ++generation_;
}

void ScreenModel::DeleteLine() {
    // Runs downwards so that each row is read before it is overwritten; InsertLine runs upwards
    // for the same reason.
    for (int row = cursorY_; row < window_.bottom; ++row) {
        for (int column = window_.left; column <= window_.right; ++column) {
            At(column, row) = At(column, row + 1);
        }
    }
    for (int column = window_.left; column <= window_.right; ++column) {
        At(column, window_.bottom) = Cell{' ', attribute_};
    }
    ++generation_;
}

void ScreenModel::InsertLine() {
    for (int row = window_.bottom; row > cursorY_; --row) {
        for (int column = window_.left; column <= window_.right; ++column) {
            At(column, row) = At(column, row - 1);
        }
    }
    for (int column = window_.left; column <= window_.right; ++column) {
        At(column, cursorY_) = Cell{' ', attribute_};
    }
    ++generation_;
}

void ScreenModel::ScrollUp() {
    const int savedRow = cursorY_;
    // DeleteLine starts at the cursor's row, so the cursor is lent to the top row and put back
    // afterwards.
    cursorY_ = window_.top;
    DeleteLine();
    cursorY_ = savedRow;
}

void ScreenModel::NewLine() {
    if (cursorY_ < window_.bottom) {
        // The column stays: a line feed without a carriage return goes straight down.
        ++cursorY_;
    } else {
        ScrollUp();
    }
}

void ScreenModel::Write(std::uint8_t ch) {
    switch (ch) {
        case 13:
            cursorX_ = window_.left;
            return;
        case 10:
            NewLine();
            return;
        case 8:
            if (cursorX_ > window_.left) --cursorX_;
            return;
        case 7:
            ++beeps_;
            return;
        default:
            break;
    }
    At(cursorX_, cursorY_) = Cell{ch, attribute_};
    ++generation_;
    if (cursorX_ < window_.right) {
        ++cursorX_;
    } else {
        // The wrap comes at once, not with the next byte: filling the window's bottom right cell
        // already scrolls it.
        cursorX_ = window_.left;
        NewLine();
    }
}

void ScreenModel::Write(std::string_view text) {
    for (char ch : text) Write(static_cast<std::uint8_t>(ch));
}

int ScreenModel::TakeBeeps() { return std::exchange(beeps_, 0); }

ScreenBlock ScreenModel::ReadBlock() const {
    ScreenBlock block{};
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        // Character first, then attribute: the cell at column 2 of row 1 has index 1 and fills
        // bytes 2 and 3.
        block[2 * i] = cells_[i].ch;
        block[2 * i + 1] = cells_[i].attr;
    }
    return block;
}

void ScreenModel::WriteBlock(const ScreenBlock& block) {
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        cells_[i] = Cell{block[2 * i], block[2 * i + 1]};
    }
    ++generation_;
}

std::string ScreenModel::RowText(int row) const {
    std::string text(kColumns, ' ');
    for (int column = 1; column <= kColumns; ++column) {
        text[static_cast<std::size_t>(column - 1)] = static_cast<char>(CellAt(column, row).ch);
    }
    return text;
}

}  // namespace kestravon::console
