#include "shell/frame.h"

#include "shell/screen_services.h"

namespace kestravon::shell {

namespace {

// The characters of a style, code page 437.
struct Borders {
    char topLeft, topFill, topRight;
    char side;
    char separatorLeft, separatorRight;
    char bottomLeft, bottomRight;
    char fill;  // separators and the bottom border
};

constexpr Borders kDoubleBorders{'\xC9', '\xCD', '\xBB', '\xBA', '\xCC',
                                 '\xB9', '\xC8', '\xBC', '\xC4'};
constexpr Borders kSingleBorders{'\xDA', '\xC4', '\xBF', '\xB3', '\xC3',
                                 '\xB4', '\xC0', '\xD9', '\xC4'};
constexpr char kShadeCell = '\xB1';  // "▒"

// One line of a box: left, width times fill, right.
std::string boxLine(char left, char fill, int width, char right) {
    return left + repeated(fill, width) + right;
}

const Borders& bordersOf(FrameStyle style) {
    return style == FrameStyle::kSingle ? kSingleBorders : kDoubleBorders;
}

}  // namespace

int Frame::TitleColumn(std::string_view title) const {
    return left + width / 2 - static_cast<int>(title.size()) / 2;
}

std::string Frame::TopLine() const {
    const Borders& b = bordersOf(style);
    return boxLine(b.topLeft, b.topFill, width, b.topRight);
}

std::string Frame::SideLine() const {
    const Borders& b = bordersOf(style);
    return boxLine(b.side, ' ', width, b.side);
}

std::string Frame::SeparatorLine() const {
    const Borders& b = bordersOf(style);
    return boxLine(b.separatorLeft, b.fill, width, b.separatorRight);
}

std::string Frame::BottomLine() const {
    const Borders& b = bordersOf(style);
    return boxLine(b.bottomLeft, b.fill, width, b.bottomRight);
}

void Frame::DrawTopBorder(Shell& shell, std::uint8_t attr) const {
    writeAt(shell, left, top, attr, TopLine());
}

void Frame::DrawTop(Shell& shell, std::uint8_t attr, std::string_view title) const {
    DrawTopBorder(shell, attr);
    writeAt(shell, TitleColumn(title), top, attr, " " + std::string(title) + " ");
}

void Frame::DrawRow(Shell& shell, int row, std::uint8_t attr) const {
    writeAt(shell, left, top + row, attr, SideLine());
    if (shadow) DrawShadow(shell);
}

void Frame::DrawRow(Shell& shell, int row, std::uint8_t attr, std::uint8_t textAttr,
                    std::string_view text) const {
    DrawRow(shell, row, attr);
    writeAt(shell, textColumn(), top + row, textAttr, text);
}

void Frame::DrawSeparator(Shell& shell, int row, std::uint8_t attr) const {
    writeAt(shell, left, top + row, attr, SeparatorLine());
    if (shadow) DrawShadow(shell);
}

void Frame::DrawBottom(Shell& shell, std::uint8_t attr) const {
    writeAt(shell, left, bottom(), attr, BottomLine());
    if (shadow) DrawShadow(shell);
}

void Frame::DrawShadowBelow(Shell& shell) const {
    if (!shadow || bottom() + 1 > shadowLastRow) return;
    writeAt(shell, left + 2, bottom() + 1, PaletteOf(shell).shadow,
            repeated(kShadeCell, width + 2));
}

}  // namespace kestravon::shell
