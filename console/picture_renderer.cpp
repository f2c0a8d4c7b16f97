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

struct ChafaDeleter {
    void operator()(ChafaCanvasConfig* config) const { chafa_canvas_config_unref(config); }
    void operator()(ChafaCanvas* canvas) const { chafa_canvas_unref(canvas); }
    void operator()(ChafaSymbolMap* map) const { chafa_symbol_map_unref(map); }
    void operator()(ChafaTermInfo* info) const { chafa_term_info_unref(info); }
};
template <typename T>
using ChafaPtr = std::unique_ptr<T, ChafaDeleter>;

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

void AppendRgb(std::string& parameters, int packed, bool background) {
    const auto rgb = static_cast<unsigned>(packed);
    parameters += background ? ";48;2;" : ";38;2;";
    parameters += std::to_string((rgb >> 16) & 0xFF) + ";" + std::to_string((rgb >> 8) & 0xFF) +
                  ";" + std::to_string(rgb & 0xFF);
}

std::string BlockPicture(const CgaImage& image, const PictureTarget& target,
                         const PictureArea& area) {
    ChafaPtr<ChafaSymbolMap> symbols(chafa_symbol_map_new());
    // The Linux console's font has the code page 437 blocks; other fonts have quadrants
    // and eighths as well.
    const int tags = CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                     (target.basicGlyphs ? CHAFA_SYMBOL_TAG_HALF : CHAFA_SYMBOL_TAG_BLOCK);
    chafa_symbol_map_add_by_tags(symbols.get(), static_cast<ChafaSymbolTags>(tags));
    const ChafaCanvasMode mode = CanvasModeOf(target);
    ChafaPtr<ChafaCanvasConfig> config(chafa_canvas_config_new());
    chafa_canvas_config_set_geometry(config.get(), area.columns, area.rows);
    chafa_canvas_config_set_symbol_map(config.get(), symbols.get());
    chafa_canvas_config_set_canvas_mode(config.get(), mode);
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
            int foreground = -1;
            int background = -1;
            std::string parameters = "0";
            if (mode == CHAFA_CANVAS_MODE_TRUECOLOR) {
                chafa_canvas_get_colors_at(canvas.get(), x, y, &foreground, &background);
                if (foreground >= 0) AppendRgb(parameters, foreground, false);
                AppendRgb(parameters, background >= 0 ? background : 0, true);
            } else if (mode != CHAFA_CANVAS_MODE_FGBG) {
                chafa_canvas_get_raw_colors_at(canvas.get(), x, y, &foreground, &background);
                if (foreground >= 0) AppendIndexed(parameters, foreground, false, mode);
                const int black = mode == CHAFA_CANVAS_MODE_INDEXED_240 ? 16 : 0;
                AppendIndexed(parameters, background >= 0 ? background : black, true, mode);
            }
            const std::string sgr = "\x1b[" + parameters + "m";
            if (sgr != current) {
                out += sgr;
                current = sgr;
            }
            AppendUtf8(out, static_cast<char32_t>(chafa_canvas_get_char_at(canvas.get(), x, y)));
        }
    }
    return out;
}

// The SGR background of a cell of the given colour, at the terminal's depth: the colour
// itself in true colour, else the nearest of the colours the terminal has (8 colours have
// no bright backgrounds).
std::string BackgroundOf(Rgb colour, const PictureTarget& target) {
    std::string parameters;
    const ChafaCanvasMode mode = CanvasModeOf(target);
    switch (mode) {
        case CHAFA_CANVAS_MODE_FGBG:
            break;
        case CHAFA_CANVAS_MODE_TRUECOLOR:
            AppendRgb(parameters, colour.r << 16 | colour.g << 8 | colour.b, true);
            break;
        case CHAFA_CANVAS_MODE_INDEXED_16_8:
            AppendIndexed(parameters, NearestColour(colour, 8), true, mode);
            break;
        case CHAFA_CANVAS_MODE_INDEXED_240:
            AppendIndexed(parameters, NearestColour(colour, 256), true, mode);
            break;
        default:
            AppendIndexed(parameters, NearestColour(colour, 16), true, mode);
            break;
    }
    return parameters;
}

// Without block characters each cell is a space in the colour of the pixels it covers,
// mixed as light mixes: a thin white line on black is a grey cell.
std::string ColouredSpaces(const CgaImage& image, const PictureTarget& target,
                           const PictureArea& area) {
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
            const std::string sgr = "\x1b[0" + BackgroundOf(mean.Mean(), target) + "m";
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
        cellHeight = std::max(1, (kCgaHeight + area.rows - 1) / area.rows);
    }
    const int width = area.columns * cellWidth;
    const int height = area.rows * cellHeight;
    ChafaPtr<ChafaCanvasConfig> config(chafa_canvas_config_new());
    chafa_canvas_config_set_geometry(config.get(), area.columns, area.rows);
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

PictureArea PictureAreaOf(const PictureTarget& target) {
    // A sixel image that reaches the last row scrolls the screen: keep one row free.
    const int usableRows =
        target.protocol == PictureProtocol::kSixel ? std::max(1, target.rows - 1) : target.rows;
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
