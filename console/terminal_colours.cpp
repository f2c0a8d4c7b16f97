/*
 * Turns DOS attribute bytes into the SGR sequences that make a terminal show them. LookOfAttribute
 * reduces an attribute to a CellLook, which still holds DOS colour numbers; SgrTransition compares
 * two looks and has AppendColour map the changed colours to ANSI codes or palette values. Nothing
 * is remembered between calls: the caller supplies the look the terminal has now. Both steps need
 * the same depth, since the bright half sits in bold at 8 colours and in the colour number above
 * that.
 */
#include "console/terminal_colours.h"

namespace kestravon::console {

namespace {

// The separator depends on the text being empty, so the 0 that SgrTransition puts first gets its
// semicolon here: "0" and 97 give "0;97".
void AppendParameter(std::string& parameters, int value) {
    if (!parameters.empty()) parameters.push_back(';');
    parameters += std::to_string(value);
}

void AppendColour(std::string& parameters, int dos, bool background, ColourDepth depth) {
    const auto colour = static_cast<std::uint8_t>(dos);
    switch (depth) {
        case ColourDepth::kMonochrome:
            return;
        case ColourDepth::kTrueColour: {
            const Rgb rgb = kVgaPalette[colour & 15];
            AppendParameter(parameters, background ? 48 : 38);
            AppendParameter(parameters, 2);
            AppendParameter(parameters, rgb.r);
            AppendParameter(parameters, rgb.g);
            AppendParameter(parameters, rgb.b);
            return;
        }
        case ColourDepth::kAnsi8:
            // Drops the bright bit, which LookOfAttribute has already turned into bold: yellow,
            // DOS 14, arrives as 6 and gives 33.
            AppendParameter(parameters, (background ? 40 : 30) + kDosToAnsi[colour & 7]);
            return;
        case ColourDepth::kAnsi16: {
            // Indices 8 to 15 have code ranges of their own, 90 to 97 and 100 to 107: DOS 12 is
            // ANSI 9, so 91 as a foreground.
            const int ansi = AnsiIndexOfDos(colour);
            if (background) {
                AppendParameter(parameters, ansi < 8 ? 40 + ansi : 100 + ansi - 8);
            } else {
                AppendParameter(parameters, ansi < 8 ? 30 + ansi : 90 + ansi - 8);
            }
            return;
        }
    }
}

}  // namespace

CellLook LookOfAttribute(std::uint8_t attribute, ColourDepth depth, bool faint) {
    const int foreground = attribute & 0x0F;
    // Bit 7 is blink, not brightness, so backgrounds run from 0 to 7: 0x9E is blinking yellow on
    // blue.
    const int background = (attribute >> 4) & 0x07;
    CellLook look;
    look.blink = (attribute & 0x80) != 0;
    switch (depth) {
        case ColourDepth::kMonochrome:
            // As a monochrome adapter shows them: a lit background is reverse video, a
            // bright foreground is bold; dark grey (the shadow) stays plain.
            look.reverse = background != 0;
            look.bold = (foreground & 8) != 0 && foreground != 8;
            break;
        case ColourDepth::kAnsi8:
            look.background = background;
            if (foreground == 8 && background == 0) {
                look.foreground = 7;
                look.faint = faint;
            } else {
                // Dark grey on a background other than black ends here as bold black: 0x18 gives
                // foreground 0, background 1, bold.
                look.foreground = foreground & 7;
                look.bold = (foreground & 8) != 0;
            }
            break;
        case ColourDepth::kAnsi16:
        case ColourDepth::kTrueColour:
            look.foreground = foreground;
            look.background = background;
            break;
    }
    return look;
}

std::string SgrTransition(const std::optional<CellLook>& from, const CellLook& to,
                          ColourDepth depth) {
    if (from && *from == to) return {};
    std::string parameters;
    // Switching a rendition off has no code every terminal knows: start again from 0.
    const bool reset = !from || (from->bold && !to.bold) || (from->faint && !to.faint) ||
                       (from->reverse && !to.reverse) || (from->blink && !to.blink) ||
                       (from->foreground >= 0 && to.foreground < 0) ||
                       (from->background >= 0 && to.background < 0);
    if (reset) parameters.push_back('0');
    // After the 0 the terminal is back at its defaults, so the comparison starts from an empty
    // look and resends even what did not change: at 8 colours, bold yellow to light grey, both on
    // blue, gives "0;37;44".
    const CellLook before = reset ? CellLook{} : *from;
    if (to.bold && !before.bold) AppendParameter(parameters, 1);
    if (to.faint && !before.faint) AppendParameter(parameters, 2);
    if (to.blink && !before.blink) AppendParameter(parameters, 5);
    if (to.reverse && !before.reverse) AppendParameter(parameters, 7);
    if (to.foreground >= 0 && to.foreground != before.foreground) {
        AppendColour(parameters, to.foreground, false, depth);
    }
    if (to.background >= 0 && to.background != before.background) {
        AppendColour(parameters, to.background, true, depth);
    }
    std::string sequence = "\x1b[";
    sequence += parameters;
    sequence += 'm';
    return sequence;
}

std::string_view ColourDepthName(ColourDepth depth) {
    switch (depth) {
        case ColourDepth::kMonochrome:
            return "monochrome";
        case ColourDepth::kAnsi8:
            return "8 colours";
        case ColourDepth::kAnsi16:
            break;
        case ColourDepth::kTrueColour:
            return "24-bit colour";
    }
    return "16 colours";
}

}  // namespace kestravon::console
