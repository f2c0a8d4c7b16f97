#include "console/screen_model.h"

#include <utility>

namespace kestravon::console {

ScreenModel::ScreenModel() { reset(); }

void ScreenModel::reset() {
    cells_.fill(Cell{' ', 0x07});
    attribute_ = 0x07;
    window_ = Window{};
    cursorX_ = 1;
    cursorY_ = 1;
    ++generation_;
}

void ScreenModel::setForeground(std::uint8_t colour) {
    attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | (colour & 0x0F));
}

void ScreenModel::setWindow(int left, int top, int right, int bottom) {
    if (left < 1 || top < 1 || right > kColumns || bottom > kRows || left > right || top > bottom) {
        return;
    }
    window_ = Window{left, top, right, bottom};
    cursorX_ = left;
    cursorY_ = top;
}

void ScreenModel::gotoXY(int x, int y) {
    const int column = window_.left + x - 1;
    const int row = window_.top + y - 1;
    if (x < 1 || y < 1 || column > window_.right || row > window_.bottom) return;
    cursorX_ = column;
    cursorY_ = row;
}

Cell& ScreenModel::at(int column, int row) {
    return cells_[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
}

const Cell& ScreenModel::cellAt(int column, int row) const {
    return cells_[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
}

void ScreenModel::setCell(int column, int row, Cell value) {
    at(column, row) = value;
    ++generation_;
}

void ScreenModel::clearWindow() {
    for (int row = window_.top; row <= window_.bottom; ++row) {
        for (int column = window_.left; column <= window_.right; ++column) {
            at(column, row) = Cell{' ', attribute_};
        }
    }
    cursorX_ = window_.left;
    cursorY_ = window_.top;
    ++generation_;
}

void ScreenModel::clearToEndOfLine() {
    for (int column = cursorX_; column <= window_.right; ++column) {
        at(column, cursorY_) = Cell{' ', attribute_};
    }
    ++generation_;
}

void ScreenModel::deleteLine() {
    for (int row = cursorY_; row < window_.bottom; ++row) {
        for (int column = window_.left; column <= window_.right; ++column) {
            at(column, row) = at(column, row + 1);
        }
    }
    for (int column = window_.left; column <= window_.right; ++column) {
        at(column, window_.bottom) = Cell{' ', attribute_};
    }
    ++generation_;
}

void ScreenModel::insertLine() {
    for (int row = window_.bottom; row > cursorY_; --row) {
        for (int column = window_.left; column <= window_.right; ++column) {
            at(column, row) = at(column, row - 1);
        }
    }
    for (int column = window_.left; column <= window_.right; ++column) {
        at(column, cursorY_) = Cell{' ', attribute_};
    }
    ++generation_;
}

void ScreenModel::scrollUp() {
    const int savedRow = cursorY_;
    cursorY_ = window_.top;
    deleteLine();
    cursorY_ = savedRow;
}

void ScreenModel::newLine() {
    if (cursorY_ < window_.bottom) {
        ++cursorY_;
    } else {
        scrollUp();
    }
}

void ScreenModel::write(std::uint8_t ch) {
    switch (ch) {
        case 13:
            cursorX_ = window_.left;
            return;
        case 10:
            newLine();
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
    at(cursorX_, cursorY_) = Cell{ch, attribute_};
    ++generation_;
    if (cursorX_ < window_.right) {
        ++cursorX_;
    } else {
        cursorX_ = window_.left;
        newLine();
    }
}

void ScreenModel::write(std::string_view text) {
    for (char ch : text) write(static_cast<std::uint8_t>(ch));
}

int ScreenModel::takeBeeps() { return std::exchange(beeps_, 0); }

ScreenBlock ScreenModel::readBlock() const {
    ScreenBlock block{};
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        block[2 * i] = cells_[i].ch;
        block[2 * i + 1] = cells_[i].attr;
    }
    return block;
}

void ScreenModel::writeBlock(const ScreenBlock& block) {
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        cells_[i] = Cell{block[2 * i], block[2 * i + 1]};
    }
    ++generation_;
}

std::string ScreenModel::rowText(int row) const {
    std::string text(kColumns, ' ');
    for (int column = 1; column <= kColumns; ++column) {
        text[static_cast<std::size_t>(column - 1)] = static_cast<char>(cellAt(column, row).ch);
    }
    return text;
}

}  // namespace kestravon::console
