/*
 * Draws boxes with optional shadows from a frame's position, width and style. The line functions
 * build the text of a border or row, and the Draw functions place it on the screen and add the
 * shadow at its right end. A whole box is drawn from the top down, with DrawShadowBelow adding the
 * strip under the bottom border. Row numbers count from the top border, which is row 0.
 */
#include "shell/frame.h"

#include "console/text_helpers.h"
#include "shell/screen_writing.h"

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

// The double style uses its double line \xCD across the top border; separators and the bottom
// border take the single \xC4 in both styles.
constexpr Borders kDoubleBorders{'\xC9', '\xCD', '\xBB', '\xBA', '\xCC',
                                 '\xB9', '\xC8', '\xBC', '\xC4'};
constexpr Borders kSingleBorders{'\xDA', '\xC4', '\xBF', '\xB3', '\xC3',
                                 '\xB4', '\xC0', '\xD9', '\xC4'};

// One line of a box: left, width times fill, right.
std::string BoxLine(char left, char fill, int width, char right) {
    // The width counts the cells between the borders, so the line is width + 2 characters long.
    return left + console::Repeated(fill, width) + right;
}

const Borders& BordersOf(FrameStyle style) {
    return style == FrameStyle::kSingle ? kSingleBorders : kDoubleBorders;
}

}  // namespace

// Writes two shade cells wherever the cursor stands, so it has to follow directly on the line it
// belongs to. The screen's attribute is put back afterwards.
void DrawShadow(Program& program) {
    auto& screen = program.Screen();
    const std::uint8_t saved = screen.Attribute();
    screen.SetAttribute(PaletteOf(program).shadow);
    screen.Write(console::Repeated(kShadeCell, 2));
    screen.SetAttribute(saved);
}

int Frame::TitleColumn(std::string_view title) const {
    // Both halves round down: left 10, width 40 and a title of 5 characters give 10 + 20 - 2 = 28.
    // DrawTop writes a space in that column, so the title itself starts at 29.
    return left + width / 2 - static_cast<int>(title.size()) / 2;
}

std::string Frame::TopLine() const {
    const Borders& b = BordersOf(style);
    return BoxLine(b.topLeft, b.topFill, width, b.topRight);
}

std::string Frame::SideLine() const {
    const Borders& b = BordersOf(style);
    return BoxLine(b.side, ' ', width, b.side);
}

std::string Frame::SeparatorLine() const {
    const Borders& b = BordersOf(style);
    return BoxLine(b.separatorLeft, b.fill, width, b.separatorRight);
}

std::string Frame::BottomLine() const {
    const Borders& b = BordersOf(style);
    return BoxLine(b.bottomLeft, b.fill, width, b.bottomRight);
}

void Frame::DrawTopBorder(Program& program, std::uint8_t attr) const {
    // The top border gets no shadow at its right, so the shadow starts one row lower and the box
    // seems lit from the upper left.
    WriteAt(program, left, top, attr, TopLine());
}

void Frame::DrawTop(Program& program, std::uint8_t attr, std::string_view title) const {
    DrawTopBorder(program, attr);
    WriteAt(program, TitleColumn(title), top, attr, " " + std::string(title) + " ");
}

void Frame::DrawRow(Program& program, int row, std::uint8_t attr) const {
    WriteAt(program, left, top + row, attr, SideLine());
    if (shadow) DrawShadow(program);
}

void Frame::DrawRow(Program& program, int row, std::uint8_t attr, std::uint8_t textAttr,
                    std::string_view text) const {
    // The blank row goes first and wipes what stood there; drawn after the text, it would erase
    // it. The text is not cut to the frame's width here.
    DrawRow(program, row, attr);
    WriteAt(program, TextColumn(), top + row, textAttr, text);
}

void Frame::DrawSeparator(Program& program, int row, std::uint8_t attr) const {
    WriteAt(program, left, top + row, attr, SeparatorLine());
    if (shadow) DrawShadow(program);
}

void Frame::DrawBottom(Program& program, std::uint8_t attr) const {
    WriteAt(program, left, Bottom(), attr, BottomLine());
    if (shadow) DrawShadow(program);
}

void Frame::DrawShadowBelow(Program& program) const {
    // The strip is left out when it would fall below the last row allowed for shadows.
    if (!shadow || Bottom() + 1 > shadowLastRow) return;
    // The strip starts two columns in and ends under the side shadow. With left 10 and width 40
    // the box covers columns 10 to 51, the side shadow 52 and 53, and the strip 12 to 53.
    WriteAt(program, left + 2, Bottom() + 1, PaletteOf(program).shadow,
            console::Repeated(kShadeCell, width + 2));
}

}  // namespace kestravon::shell
