#include "console/picture_renderer.h"

#include <chafa.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "console/colour_match.h"
#include "console/cp437.h"
#include "console/sequence_text.h"

namespace kestravon::console {

namespace {

// libchafa's objects are reference counted: each overload drops the one reference its "new" call
// handed out, so an object goes with its ChafaPtr on every way out of a function.
struct ChafaDeleter {
    void operator()(ChafaCanvasConfig* config) const { chafa_canvas_config_unref(config); }
    void operator()(ChafaCanvas* canvas) const { chafa_canvas_unref(canvas); }
    void operator()(ChafaSymbolMap* map) const { chafa_symbol_map_unref(map); }
    void operator()(ChafaTermInfo* info) const { chafa_term_info_unref(info); }
};
template <typename T>
using ChafaPtr = std::unique_ptr<T, ChafaDeleter>;

// Every variant begins with 0, which drops whatever attributes were set before. Monochrome has no
// colour to add, so the reset is all of it.
std::string BlackBackground(const PictureTarget& target) {
    switch (target.depth) {
        case ColourDepth::kMonochrome:
            return "\x1b[0m";
        case ColourDepth::kTrueColour:
            return "\x1b[0;48;2;0;0;0m";
        default:
            return "\x1b[0;40m";
    }
}

// The colour count matters only at kAnsi16: 256 colours give the 240-colour mode, 16 to 255 the
// plain 16. The other depths return before it is looked at.
ChafaCanvasMode CanvasModeOf(const PictureTarget& target) {
    switch (target.depth) {
        case ColourDepth::kMonochrome:
            return CHAFA_CANVAS_MODE_FGBG;
        case ColourDepth::kTrueColour:
            return CHAFA_CANVAS_MODE_TRUECOLOR;
        case ColourDepth::kAnsi8:
            return CHAFA_CANVAS_MODE_INDEXED_16_8;
        case ColourDepth::kAnsi16:
            break;
    }
    // The colour cube does not follow the terminal's theme; the first 16 colours do.
    return target.colourCount >= 256 ? CHAFA_CANVAS_MODE_INDEXED_240 : CHAFA_CANVAS_MODE_INDEXED_16;
}

// Each piece starts with a semicolon, so the sequence must already be open with a first parameter.
// As foreground, index 12 becomes 38;5;12 in the 240-colour mode, 1;34 in the 16/8 mode (30 + 12 -
// 8) and 94 in the 16-colour mode; as a background there, 104.
void AppendIndexed(std::string& parameters, int index, bool background, ChafaCanvasMode mode) {
    const auto add = [&](const std::string& text) {
        parameters += ';';
        parameters += text;
    };
    if (mode == CHAFA_CANVAS_MODE_INDEXED_240) {
        add(std::string(background ? "48;5;" : "38;5;") + std::to_string(index));
    } else if (mode == CHAFA_CANVAS_MODE_INDEXED_16_8 && !background && index >= 8) {
        add("1;" + std::to_string(30 + index - 8));  // bright through bold on 8 colours
    } else if (index < 8) {
        add(std::to_string((background ? 40 : 30) + index));
    } else {
        add(std::to_string((background ? 100 : 90) + index - 8));
    }
}

// The colour is packed as 0xRRGGBB: 0x55FFFF as foreground gives ";38;2;85;255;255".
void AppendRgb(std::string& parameters, int packed, bool background) {
    const auto rgb = static_cast<unsigned>(packed);
    parameters += background ? ";48;2;" : ";38;2;";
    parameters += std::to_string((rgb >> 16) & 0xFF) + ";" + std::to_string((rgb >> 8) & 0xFF) +
                  ";" + std::to_string(rgb & 0xFF);
}

Rgb Unpacked(int packed) {
    const auto rgb = static_cast<unsigned>(packed);
    return Rgb{static_cast<std::uint8_t>((rgb >> 16) & 0xFF),
               static_cast<std::uint8_t>((rgb >> 8) & 0xFF), static_cast<std::uint8_t>(rgb & 0xFF)};
}

// The colours a cell of the picture may take: the picture's own as the terminal shows
// them at its depth, or a grey. A cell that blends two of them (an edge, a thin line)
// comes out as the nearer of the picture's colours or as a grey; left to pick from all
// the terminal's colours, a blend of white and cyan on black landed on yellow.
class PictureInks {
  public:
    PictureInks(const CgaImage& image, const PictureTarget& target) : mode_(CanvasModeOf(target)) {
        std::array<bool, 4> present{};
        for (int y = 0; y < kCgaHeight; ++y) {
            for (int x = 0; x < kCgaWidth; ++x)
                present[static_cast<std::size_t>(image.Pixel(x, y))] = true;
        }
        present[0] = true;  // the black around the picture
        for (std::size_t value = 0; value < present.size(); ++value) {
            if (present[value]) own_.push_back(value);
        }
        std::vector<Rgb> ownColours;
        for (const std::size_t value : own_) ownColours.push_back(kCgaPalette3[value]);
        ownColours_ = ColourChoice(std::move(ownColours));
        switch (mode_) {
            case CHAFA_CANVAS_MODE_INDEXED_240:
                foreground_ = Inks(256, GreyIndices(256));
                background_ = foreground_;
                break;
            case CHAFA_CANVAS_MODE_INDEXED_16_8:
                // Bright foregrounds through bold, but not dark grey: bold black stays
                // black where bold is not brightened.
                foreground_ = Inks(16, {0, 7, 15});
                background_ = Inks(8, GreyIndices(8));
                break;
            case CHAFA_CANVAS_MODE_INDEXED_16:
                foreground_ = Inks(16, GreyIndices(16));
                background_ = foreground_;
                break;
            default:
                break;
        }
    }

    ChafaCanvasMode Mode() const { return mode_; }

    // The colour's ink is a bright one, which with 8 colours only text can have.
    bool OnlyInForeground(Rgb colour) const {
        return mode_ == CHAFA_CANVAS_MODE_INDEXED_16_8 &&
               foreground_.indices[foreground_.colours.NearestTo(colour)] >= 8;
    }

    // The SGR parameters (each after a ';') that show the colour as a foreground or a
    // background; none in monochrome.
    void Append(std::string& parameters, Rgb colour, bool background) const {
        switch (mode_) {
            case CHAFA_CANVAS_MODE_FGBG:
                return;
            case CHAFA_CANVAS_MODE_TRUECOLOR: {
                const Rgb ink = ownColours_.NearestOrGrey(colour);
                AppendRgb(parameters, ink.r << 16 | ink.g << 8 | ink.b, background);
                return;
            }
            default: {
                const Choice& choice = background ? background_ : foreground_;
                AppendIndexed(parameters, choice.indices[choice.colours.NearestTo(colour)],
                              background, mode_);
                return;
            }
        }
    }

  private:
    // Indices and the colours they stand for: the picture's own as the picture has them,
    // the greys as terminals show them.
    struct Choice {
        std::vector<int> indices;
        ColourChoice colours;
    };

    Choice Inks(int colours, const std::vector<int>& greys) const {
        // Palette 3 is the bright half of the text colours: light cyan, light magenta and
        // white are DOS colours 11, 13 and 15.
        static constexpr std::array<std::uint8_t, 4> kDosColours{0, 11, 13, 15};
        Choice choice;
        std::vector<Rgb> shown;
        for (const std::size_t value : own_) {
            const int ansi = AnsiIndexOfDos(kDosColours[value]);
            choice.indices.push_back(colours >= 256  ? NearestColour(kCgaPalette3[value], 256)
                                     : colours >= 16 ? ansi
                                                     : ansi & 7);
            shown.push_back(kCgaPalette3[value]);
        }
        for (const int grey : greys) {
            choice.indices.push_back(grey);
            shown.push_back(IndexColour(grey));
        }
        choice.colours = ColourChoice(std::move(shown));
        return choice;
    }

    ChafaCanvasMode mode_;
    std::vector<std::size_t> own_;  // the pixel values the picture has
    ColourChoice ownColours_;       // their colours, for a terminal of 24-bit colour
    Choice foreground_, background_;
};

std::string BlockPicture(const CgaImage& image, const PictureTarget& target,
                         const PictureArea& area) {
    ChafaPtr<ChafaSymbolMap> symbols(chafa_symbol_map_new());
    // The Linux console's font has the code page 437 blocks; other fonts have quadrants
    // and eighths as well.
    const int tags = CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                     (target.basicGlyphs ? CHAFA_SYMBOL_TAG_HALF : CHAFA_SYMBOL_TAG_BLOCK);
    chafa_symbol_map_add_by_tags(symbols.get(), static_cast<ChafaSymbolTags>(tags));
    const PictureInks inks(image, target);
    // The shapes are chosen in true colour, from the pixels as they are; each cell's two
    // colours are then brought to the inks the picture may use.
    const bool colours = inks.Mode() != CHAFA_CANVAS_MODE_FGBG;
    ChafaPtr<ChafaCanvasConfig> config(chafa_canvas_config_new());
    chafa_canvas_config_set_geometry(config.get(), area.columns, area.rows);
    chafa_canvas_config_set_symbol_map(config.get(), symbols.get());
    chafa_canvas_config_set_canvas_mode(config.get(),
                                        colours ? CHAFA_CANVAS_MODE_TRUECOLOR : inks.Mode());
    chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_work_factor(config.get(), 1.0f);
    ChafaPtr<ChafaCanvas> canvas(chafa_canvas_new(config.get()));
    const std::vector<std::uint8_t> pixels = ScaledRgba(image, kCgaWidth, kCgaHeight);
    chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, pixels.data(),
                                 kCgaWidth, kCgaHeight, kCgaWidth * 4);

    std::string out;
    std::string current;
    for (int y = 0; y < area.rows; ++y) {
        out += CursorPosition(area.column, area.row + y);
        for (int x = 0; x < area.columns; ++x) {
            auto glyph = static_cast<char32_t>(chafa_canvas_get_char_at(canvas.get(), x, y));
            std::string parameters = "0";
            if (colours) {
                int foreground = -1;
                int background = -1;
                chafa_canvas_get_colors_at(canvas.get(), x, y, &foreground, &background);
                const Rgb back = background >= 0 ? Unpacked(background) : Rgb{0, 0, 0};
                if (glyph == U' ' && inks.OnlyInForeground(back)) {
                    // A plain cell in a colour that 8 colours have only in bright text.
                    glyph = U'\u2588';
                    inks.Append(parameters, back, false);
                    inks.Append(parameters, Rgb{0, 0, 0}, true);
                } else {
                    if (foreground >= 0) inks.Append(parameters, Unpacked(foreground), false);
                    inks.Append(parameters, back, true);
                }
            }
            const std::string sgr = "\x1b[" + parameters + "m";
            if (sgr != current) {
                out += sgr;
                current = sgr;
            }
            AppendUtf8(out, glyph);
        }
    }
    return out;
}

// Without block characters each cell is a space in the colour of the pixels it covers,
// mixed as light mixes: a thin white line on black is a grey cell.
std::string ColouredSpaces(const CgaImage& image, const PictureTarget& target,
                           const PictureArea& area) {
    const PictureInks inks(image, target);
    std::string out;
    std::string current;
    for (int y = 0; y < area.rows; ++y) {
        out += CursorPosition(area.column, area.row + y);
        const int top = y * kCgaHeight / area.rows;
        const int bottom = std::max(top + 1, (y + 1) * kCgaHeight / area.rows);
        for (int x = 0; x < area.columns; ++x) {
            const int left = x * kCgaWidth / area.columns;
            const int right = std::max(left + 1, (x + 1) * kCgaWidth / area.columns);
            std::array<int, 4> counts{};
            for (int py = top; py < bottom; ++py) {
                for (int px = left; px < right; ++px)
                    ++counts[static_cast<std::size_t>(image.Pixel(px, py))];
            }
            ColourMean mean;
            for (std::size_t value = 0; value < counts.size(); ++value)
                mean.Add(kCgaPalette3[value], counts[value]);
            std::string parameters = "0";
            inks.Append(parameters, mean.Mean(), true);
            const std::string sgr = "\x1b[" + parameters + "m";
            if (sgr != current) {
                out += sgr;
                current = sgr;
            }
            out += ' ';
        }
    }
    return out;
}

std::string PixelPicture(const CgaImage& image, const PictureTarget& target,
                         const PictureArea& area) {
    int cellWidth = target.cellWidth;
    int cellHeight = target.cellHeight;
    if (target.protocol == PictureProtocol::kKitty) {
        // kitty scales the image to the cells itself: the picture's own pixels suffice.
        cellWidth = std::max(1, (kCgaWidth + area.columns - 1) / area.columns);
        // Both divisions round up, so the image is never smaller than the picture and no pixel row
        // or column is lost: 60 columns give 379 / 60 = 6 pixels each, 360 in all for the
        // picture's 320.
        cellHeight = std::max(1, (kCgaHeight + area.rows - 1) / area.rows);
    }
    const int width = area.columns * cellWidth;
    const int height = area.rows * cellHeight;
    ChafaPtr<ChafaCanvasConfig> config(chafa_canvas_config_new());
    chafa_canvas_config_set_geometry(config.get(), area.columns, area.rows);
    // Cells times cell size must equal the width and height of the buffer drawn below; otherwise
    // libchafa would resample it and blur the edges.
    chafa_canvas_config_set_cell_geometry(config.get(), cellWidth, cellHeight);
    chafa_canvas_config_set_canvas_mode(config.get(), CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_pixel_mode(config.get(), target.protocol == PictureProtocol::kKitty
                                                         ? CHAFA_PIXEL_MODE_KITTY
                                                         : CHAFA_PIXEL_MODE_SIXELS);
    ChafaPtr<ChafaCanvas> canvas(chafa_canvas_new(config.get()));
    // Scaled here, pixel for pixel, so the four colours stay four and edges stay sharp.
    const std::vector<std::uint8_t> pixels = ScaledRgba(image, width, height);
    chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, pixels.data(), width,
                                 height, width * 4);
    // The fallback entry carries both protocols' sequences; which one is used was settled
    // by asking the terminal.
    ChafaPtr<ChafaTermInfo> info(chafa_term_db_get_fallback_info(chafa_term_db_get_default()));
    // The caller owns the returned string: its bytes are copied by length, then it is freed
    // together with its buffer.
    GString* printed = chafa_canvas_print(canvas.get(), info.get());
    std::string out = CursorPosition(area.column, area.row);
    out.append(printed->str, printed->len);
    g_string_free(printed, TRUE);
    return out;
}

}  // namespace

std::vector<std::uint8_t> ScaledRgba(const CgaImage& image, int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        // Rounding down keeps the source inside the picture: at width 640, x = 0 and 1 both read
        // column 0 and x = 639 reads column 319. A width or height of 0 gives an empty result
        // without dividing by it.
        const int sourceY = y * kCgaHeight / height;
        for (int x = 0; x < width; ++x) {
            const Rgb colour =
                kCgaPalette3[static_cast<std::size_t>(image.Pixel(x * kCgaWidth / width, sourceY))];
            pixels[at++] = colour.r;
            pixels[at++] = colour.g;
            pixels[at++] = colour.b;
            pixels[at++] = 0xFF;
        }
    }
    return pixels;
}

// Tries the full width first and falls back to the full height if that is too tall. For blocks on
// 80x25 cells of 8x16, 640 pixels of width would need 480 of height but only 400 exist, so the
// width becomes 533: 67 columns by 25 rows, starting at column 7, row 1.
PictureArea PictureAreaOf(const PictureTarget& target) {
    // A sixel image that reaches the last row scrolls the screen: keep one row free.
    const int usableRows =
        target.protocol == PictureProtocol::kSixel ? std::max(1, target.rows - 1) : target.rows;
    // Only the ratio of the two sizes affects the result, so an assumed 8x16 serves where the size
    // is unknown.
    const double cellWidth = target.cellWidth > 0 ? target.cellWidth : 8;
    const double cellHeight = target.cellHeight > 0 ? target.cellHeight : 16;
    const double maxWidth = target.columns * cellWidth;
    const double maxHeight = usableRows * cellHeight;
    double width = maxWidth;
    double height = maxWidth * 3 / 4;
    if (height > maxHeight) {
        height = maxHeight;
        width = maxHeight * 4 / 3;
    }
    PictureArea area;
    // The painters divide by these counts, so neither may be 0. std::clamp itself needs
    // target.columns to be at least 1.
    area.columns = std::clamp(static_cast<int>(std::lround(width / cellWidth)), 1, target.columns);
    area.rows = std::clamp(static_cast<int>(std::lround(height / cellHeight)), 1, usableRows);
    area.column = 1 + (target.columns - area.columns) / 2;
    area.row = 1 + (usableRows - area.rows) / 2;
    return area;
}

std::string RenderPicture(const CgaImage& image, const PictureTarget& target) {
    // libchafa shares its work out to a pool as large as the machine's cores. A program
    // serves one visitor among hundreds on the same machine, and a small picture takes one
    // thread a few milliseconds: a pool in each of them only adds threads started, woken
    // and waited for.
    chafa_set_n_threads(1);
    std::string out = BlackBackground(target);
    const std::string blankRow(static_cast<std::size_t>(std::max(0, target.columns)), ' ');
    for (int row = 1; row <= target.rows; ++row) out += CursorPosition(1, row) + blankRow;
    const PictureArea area = PictureAreaOf(target);
    if (target.protocol == PictureProtocol::kBlocks && target.asciiOnly) {
        out += ColouredSpaces(image, target, area);
    } else if (target.protocol == PictureProtocol::kBlocks) {
        out += BlockPicture(image, target, area);
    } else {
        out += PixelPicture(image, target, area);
    }
    out += "\x1b[0m";
    return out;
}

}  // namespace kestravon::console
