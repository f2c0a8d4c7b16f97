#include "console/picture_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "tests/console/painted_terminal.h"

namespace kestravon::console {
namespace {

// Left half light cyan, right half light magenta, a white bar along the bottom.
CgaImage TestImage() {
    CgaImage image;
    for (int y = 0; y < kCgaHeight; ++y) {
        for (int x = 0; x < kCgaWidth; ++x) {
            // The row is tested first, so the bar runs under both halves. The values 1, 2 and 3
            // are indexes into kCgaPalette3.
            image.SetPixel(x, y, y >= 150 ? 3 : x < kCgaWidth / 2 ? 1 : 2);
        }
    }
    return image;
}

// An area is first column, first row, columns and rows, counted from 1. On the standard screen 25
// rows of 16 pixels are 400 high, 4:3 makes that 533 wide, or 67 columns of 8, and half of the 13
// columns left over puts the start at column 7.
TEST(PictureArea, KeepsTheScreensFourByThreeShapeCentred) {
    struct Case {
        PictureTarget target;
        PictureArea area;
    };
    PictureTarget standard;  // 80x25 cells of 8x16 pixels
    PictureTarget sixel = standard;
    // With 24 rows the height is 384 pixels, the width 512 and so 64 columns, starting at column
    // 9.
    sixel.protocol = PictureProtocol::kSixel;
    PictureTarget wide = standard;
    // Here the height sets the size: 50 rows of 20 pixels are 1000, which gives 1333 pixels or 133
    // columns of 10.
    wide.columns = 200;
    wide.rows = 50;
    wide.cellWidth = 10;
    wide.cellHeight = 20;
    PictureTarget tall = standard;
    // Here the width sets the size: 640 pixels across allow 480 down, which is 30 rows, with 15 of
    // the other 30 above them.
    tall.columns = 80;
    tall.rows = 60;
    const std::vector<Case> cases{
        {standard, {7, 1, 67, 25}},
        {sixel, {9, 1, 64, 24}},  // one row kept free, or the image would scroll
        {wide, {34, 1, 133, 50}},
        {tall, {1, 16, 80, 30}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PictureAreaOf(c.target), c.area) << c.target.columns << "x" << c.target.rows;
    }
}

TEST(PictureScaling, EveryPixelTakesThePictureColourItFallsOn) {
    const CgaImage image = TestImage();
    const auto pixels = ScaledRgba(image, 640, 400);
    ASSERT_EQ(pixels.size(), 640u * 400u * 4u);
    const auto at = [&](int x, int y) {
        // Four bytes a pixel, row after row with no padding; the fourth byte is left out of the
        // comparison.
        const std::size_t offset = (static_cast<std::size_t>(y) * 640 + x) * 4;
        return Rgb{pixels[offset], pixels[offset + 1], pixels[offset + 2]};
    };
    EXPECT_EQ(at(0, 0), kCgaPalette3[1]);
    // The last pixel of its block: halved, (319, 299) is (159, 149), just left of the middle and
    // just above the bar. One step right or down must already change the colour.
    EXPECT_EQ(at(319, 299), kCgaPalette3[1]);
    EXPECT_EQ(at(320, 0), kCgaPalette3[2]);
    EXPECT_EQ(at(639, 299), kCgaPalette3[2]);
    EXPECT_EQ(at(5, 300), kCgaPalette3[3]);
    EXPECT_EQ(at(639, 399), kCgaPalette3[3]);
}

// Two rows share the depth kAnsi16 and differ only in colourCount, which is what moves the output
// from the 90s and 100s codes to the 256-colour form. There 87 is 16 + 36*1 + 6*5 + 5, the cube's
// nearest to light cyan.
TEST(BlockPicture, DrawsThePictureColoursInTheTerminalsColours) {
    using Alternatives = std::vector<std::string>;  // as foreground or background
    struct Case {
        ColourDepth depth;
        int colours;
        std::vector<Alternatives> cyanMagentaWhite;
    };
    const std::vector<Case> cases{
        {ColourDepth::kTrueColour,
         16777216,
         {{"8;2;85;255;255"}, {"8;2;255;85;255"}, {"8;2;255;255;255"}}},
        {ColourDepth::kAnsi16, 16, {{";96m", ";106m"}, {";95m", ";105m"}, {";97m", ";107m"}}},
        {ColourDepth::kAnsi16, 256, {{"8;5;87m"}, {"8;5;207m"}, {"8;5;231m"}}},
        {ColourDepth::kAnsi8, 8, {{";1;36"}, {";1;35"}, {";1;37"}}},
    };
    for (const auto& c : cases) {
        PictureTarget target;
        target.depth = c.depth;
        target.colourCount = c.colours;
        const std::string out = RenderPicture(TestImage(), target);
        for (const auto& alternatives : c.cyanMagentaWhite) {
            bool found = false;
            // A cell may carry a colour as foreground or as background, so either form will do.
            // The patterns starting with 8; match both 38; and 48; for the same reason.
            for (const auto& sgr : alternatives)
                found = found || out.find(sgr) != std::string::npos;
            EXPECT_TRUE(found) << alternatives.front() << " with " << c.colours << " colours";
        }
        // The picture's rows are placed one by one inside its area.
        EXPECT_NE(out.find("\x1b[1;7H"), std::string::npos);
        // Row 25 is the last of the 25 rows of the standard area, and column 7 its left edge.
        EXPECT_NE(out.find("\x1b[25;7H"), std::string::npos);
    }
}

TEST(BlockPicture, ABlackPictureIsStillDrawnOnBlack) {
    PictureTarget target;
    target.depth = ColourDepth::kTrueColour;
    const std::string out = RenderPicture(CgaImage{}, target);
    EXPECT_EQ(out.find("85;255;255"), std::string::npos);
    // Black has to be sent as a colour of its own; leaving the cells alone would show the
    // terminal's default background instead.
    EXPECT_NE(out.find("48;2;0;0;0"), std::string::npos);
}

TEST(BlockPicture, TheLinuxConsoleGetsOnlyCodePage437Blocks) {
    CgaImage image;
    for (int y = 0; y < kCgaHeight; ++y) {
        // Checks of 3 by 5 pixels do not line up with the character cells, so many cells hold both
        // colours and need a block glyph rather than a plain space.
        for (int x = 0; x < kCgaWidth; ++x) image.SetPixel(x, y, ((x / 3) + (y / 5)) % 2 ? 3 : 0);
    }
    PictureTarget target;
    target.depth = ColourDepth::kAnsi8;
    target.colourCount = 8;
    target.basicGlyphs = true;
    const std::string out = RenderPicture(image, target);
    bool halfBlocks = false;
    // Upper, lower, left and right half, the four half blocks that code page 437 has. One of them
    // is enough to show that the picture was not reduced to whole cells.
    for (const char* glyph : {"\u2580", "\u2584", "\u258C", "\u2590"}) {
        halfBlocks = halfBlocks || out.find(glyph) != std::string::npos;
    }
    EXPECT_TRUE(halfBlocks);
    // Quadrants (U+2596..U+259F) and eighths are not in its font.
    for (const char* glyph : {"\u2596", "\u2597", "\u2598", "\u259D", "\u2581", "\u2589"}) {
        EXPECT_EQ(out.find(glyph), std::string::npos) << glyph;
    }
}

TEST(BlockPicture, AnAsciiTerminalGetsColouredSpacesInThePicturesColours) {
    PictureTarget target;
    target.depth = ColourDepth::kTrueColour;
    target.asciiOnly = true;
    const std::string out = RenderPicture(TestImage(), target);
    EXPECT_EQ(std::count_if(out.begin(), out.end(),
                            [](char c) { return static_cast<unsigned char>(c) >= 0x80; }),
              0);
    EXPECT_NE(out.find("48;2;85;255;255m "), std::string::npos);  // cyan as a background
}

// The sample catalog's manufacturer picture (black, light cyan, light magenta, white) as
// libvterm shows it.
class VorlanPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::filesystem::path path =
            std::filesystem::path(KESTRAVON_BINARY_DIR) / "catalog" / "Vorlan.pic";
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << path;
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
        // Seven bytes of header come before the picture memory. The exact size is checked before
        // the copy, which would otherwise run past the end of one buffer or the other.
        ASSERT_EQ(bytes.size(), 7 + kCgaMemoryBytes);
        std::copy(bytes.begin() + 7, bytes.end(), image_.memory.begin());
    }
    std::string Row(const PaintedTerminal& terminal, int rowNumber) const {
        std::string shown;
        for (int column = 1; column <= kColumns; ++column) {
            // One digit a cell, so the position in the string is the column less one. A background
            // that is not an indexed colour is -1 and becomes '/', which the check for allowed
            // digits also turns down.
            shown += static_cast<char>('0' + terminal.Background(column, rowNumber));
        }
        return shown;
    }
    CgaImage image_;
};

TEST_F(VorlanPicture, InSpacesGreysStayGreyWithEightColours) {
    PictureTarget target;
    target.depth = ColourDepth::kAnsi8;
    target.colourCount = 8;
    target.asciiOnly = true;
    const std::string out = RenderPicture(image_, target);
    PaintedTerminal terminal;
    terminal.Feed(out);
    std::string all;
    for (int r = 1; r <= kRows; ++r) all += Row(terminal, r) + "\n";
    // Black, cyan, magenta and white: nothing yellow (3) or blue (4), no bright background.
    EXPECT_EQ(all.find_first_not_of("0567\n"), std::string::npos) << all;
    // The bottom line "VORLAN, INCORPORATED ..." (row 24) and the trimmers' legs (rows 19
    // and 20, thin white lines) in grey.
    auto rowOfAll = [&all](int row) {
        return all.substr(static_cast<std::size_t>(row - 1) * 81, 81);
    };
    EXPECT_GE(std::ranges::count(rowOfAll(24), '7'), 30) << Row(terminal, 24);
    for (const int legs : {19, 20}) {
        EXPECT_GE(std::ranges::count(rowOfAll(legs), '7'), 6) << Row(terminal, legs);
    }
}

// Where a cell blends two of the picture's colours (an edge, the pins' tops, a thin line)
// it shows the nearer of them or a grey: at every depth, in blocks and in spaces, in
// terminals of several sizes (each scales the picture differently), no cell shows a
// colour the picture lacks.
TEST_F(VorlanPicture, EveryCellShowsThePicturesColoursOrAGrey) {
    struct DepthCase {
        const char* name;
        ColourDepth depth;
        int colours;
        std::set<int> foregrounds, backgrounds;  // libvterm's indices; empty: RGB is checked
    };
    // Black (the ANSI one around the picture), cyan, magenta, white, the cube's greys.
    std::set<int> extended{0, 16, 87, 207, 231, 59, 102, 145, 188};
    for (int grey = 232; grey <= 255; ++grey) extended.insert(grey);
    const std::vector<DepthCase> depths{
        // Bright foregrounds are bold there, which libvterm keeps apart from the index.
        {"8 colours", ColourDepth::kAnsi8, 8, {0, 5, 6, 7}, {0, 5, 6, 7}},
        {"16 colours", ColourDepth::kAnsi16, 16, {0, 7, 8, 13, 14, 15}, {0, 7, 8, 13, 14, 15}},
        {"256 colours", ColourDepth::kAnsi16, 256, extended, extended},
        {"true colour", ColourDepth::kTrueColour, 1 << 24, {}, {}},
    };
    const auto own = [](std::uint32_t rgb) {
        const std::uint32_t r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        return rgb == 0x000000 || rgb == 0x55FFFF || rgb == 0xFF55FF || (r == g && g == b);
    };
    for (const DepthCase& d : depths) {
        for (const auto& [columns, rows] : {std::pair{80, 25}, {100, 30}, {110, 28}, {132, 43}}) {
            for (const bool spaces : {false, true}) {
                PictureTarget target;
                target.depth = d.depth;
                target.colourCount = d.colours;
                target.columns = columns;
                target.rows = rows;
                target.asciiOnly = spaces;
                PaintedTerminal terminal(columns, rows);
                terminal.Feed(RenderPicture(image_, target));
                std::ostringstream wrong;
                int wrongCells = 0;
                std::set<int> seen;
                for (int row = 1; row <= rows; ++row) {
                    for (int column = 1; column <= columns; ++column) {
                        const VTermScreenCell cell = terminal.CellAt(column, row);
                        const char32_t glyph = terminal.Glyph(column, row);
                        // What shows of a cell: no foreground in a space, no background
                        // in a full block.
                        for (const bool background : {false, true}) {
                            if (glyph == (background ? U'\u2588' : U' ')) continue;
                            const VTermColor& colour = background ? cell.bg : cell.fg;
                            const std::set<int>& allowed =
                                background ? d.backgrounds : d.foregrounds;
                            const bool ok =
                                allowed.empty()
                                    ? VTERM_COLOR_IS_RGB(&colour) && own(terminal.RgbOf(colour))
                                    : allowed.contains(ColourIndex(colour, !background));
                            if (!allowed.empty()) seen.insert(ColourIndex(colour, !background));
                            if (!ok && ++wrongCells <= 12) {
                                wrong << " " << column << "," << row
                                      << (background ? " background " : " foreground ") << std::hex
                                      << ColourIndex(colour, !background) << "/#"
                                      << terminal.RgbOf(colour) << std::dec;
                            }
                        }
                    }
                }
                EXPECT_EQ(wrongCells, 0) << wrong.str() << " ... in " << d.name << ", " << columns
                                         << "x" << rows << (spaces ? " in spaces" : " in blocks");
                // The picture's own colours are all there.
                if (!d.backgrounds.empty() && d.colours == 16) {
                    for (const int index : {0, 13, 14, 15}) EXPECT_EQ(seen.count(index), 1u);
                }
            }
        }
    }
}

TEST(PixelPicture, SixelAtTheTerminalsResolution) {
    PictureTarget target;
    target.protocol = PictureProtocol::kSixel;
    target.depth = ColourDepth::kTrueColour;
    const std::string out = RenderPicture(TestImage(), target);
    // The cursor goes to the top left cell of the sixel area, column 9, directly before the image
    // begins.
    const auto start = out.find("\x1b[1;9H\x1bP");
    ASSERT_NE(start, std::string::npos);
    // 64x24 cells of 8x16 pixels, and the palette in percent: 0x55 is 33 %.
    EXPECT_NE(out.find("\"1;1;512;384", start), std::string::npos);
    EXPECT_NE(out.find(";2;33;100;100"), std::string::npos);
    EXPECT_NE(out.find(";2;100;33;100"), std::string::npos);
    EXPECT_NE(out.find("\x1b\\", start), std::string::npos);
}

TEST(PixelPicture, KittyGetsThePicturesOwnPixelsAndScalesThemToTheArea) {
    PictureTarget target;
    target.protocol = PictureProtocol::kKitty;
    const std::string out = RenderPicture(TestImage(), target);
    // The kitty keys give RGBA pixels (f=32), the size of the data in pixels (s, v) and the cells
    // to fill (c, r). The terminal does the scaling, so the data is not blown up to the area's 536
    // by 400 pixels.
    EXPECT_NE(out.find("\x1b[1;7H\x1b_Ga=T,f=32,s=335,v=200,c=67,r=25"), std::string::npos);
    // The data goes in several chunks, and m=0 marks the last one; without it the terminal would
    // go on waiting for more.
    EXPECT_NE(out.find("\x1b_Gm=0"), std::string::npos);
}

}  // namespace
}  // namespace kestravon::console
