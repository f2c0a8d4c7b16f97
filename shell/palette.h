#pragma once
// Every colour a screen draws in, by what it is used for: one table for the 16-colour set
// and one for the monochrome set, the same roles in both. An attribute is background x 16
// + foreground in the PC colour numbers (1 blue, 2 green, 4 red, 14 yellow, 15 white ...).
// Screens take their colours from here and from records that carry their own (the menus
// of ts.mnu); nothing else names a colour.

#include <cstdint>
#include <optional>

#include "shell/display_flags.h"

namespace kestravon::shell {

// The three colours of a panel: border and title, items and information lines, the
// selected item and every item's first letter.
struct PanelColours {
    std::uint8_t frame;
    std::uint8_t item;
    std::uint8_t highlight;
};

// A document: its text, an emphasised word, and the prompts at a page break and at the end.
struct DocumentColours {
    std::uint8_t normal;
    std::uint8_t emphasis;
    std::uint8_t breakPrompt;
    std::uint8_t afterBreak;  // the first word after a page break
    std::uint8_t closingPrompt;
};

// The electrical inquiry form: a limit the user narrowed, an editable limit, the cell
// under the cursor, and the frame with its texts (also the limits of a fixed row).
struct FormColours {
    std::uint8_t changed;
    std::uint8_t cell;
    std::uint8_t cursor;
    std::uint8_t frame;
};

// The mechanical inquiry: option texts and the hint line, the row being chosen, the frame,
// and the indicator between the two options of a row.
struct MechanicalColours {
    std::uint8_t option;
    std::uint8_t current;
    std::uint8_t frame;
    std::uint8_t indicator;
};

// The results list's part lines alternate in bands of three.
struct BandColours {
    std::uint8_t first;
    std::uint8_t second;
};

// The look-up browser: its frame, the hint line, a key text and the current one.
struct LookupColours {
    std::uint8_t frame;
    std::uint8_t hint;
    std::uint8_t cell;
    std::uint8_t current;
};

// A field of the information form: its underscores, an entry, and the current entry with
// the cursor block behind it.
struct FieldColours {
    std::uint8_t underscore;
    std::uint8_t entry;
    std::uint8_t current;
};

struct Palette {
    // The title line (row 1) and the copyright line (row 25).
    std::uint8_t titleLine;
    // The screen as the start and the quit clear it, and the rows around the top bar.
    std::uint8_t cleared;
    // The cells a box casts to its right and below it; also the attribute a help box
    // leaves behind.
    std::uint8_t shadow;
    // What a help box is drawn in whatever its caller chose; none: the caller's attribute.
    std::optional<std::uint8_t> helpBox;
    // What a help box is opened with by the screen that shows it.
    std::uint8_t helpWindow;  // F1 and the help items of the menus
    std::uint8_t welcomePage;
    std::uint8_t farewellPage;
    std::uint8_t messageBox;  // a file problem, a memory shortage
    std::uint8_t termsPrompt;
    std::uint8_t terminated;  // the last words after refused terms
    DocumentColours document;
    // What the drawing of a menu puts in place of the record's own colours, for the rest
    // of the run; none: the record's own.
    std::optional<PanelColours> boxedPanel;
    std::optional<PanelColours> menuBar;

    FormColours inquiryForm;
    std::uint8_t limitField;  // a limit being typed
    MechanicalColours mechanical;
    std::uint8_t wideningNotice;
    std::uint8_t wideningFigure;  // the per cent written into the notice
    std::uint8_t lowMemoryNotice;
    PanelColours resultsPanel;
    BandColours resultBands;
    PanelColours sortMenu;
    std::uint8_t sortWaitNotice;
    std::uint8_t sortProgressForeground;  // a colour number: the notice keeps its background

    LookupColours lookup;
    std::uint8_t searchNotice;
    std::uint8_t resultPanel;

    PanelColours mailForm;
    FieldColours formField;
    std::uint8_t fieldFullNotice;
    std::uint8_t printingNotice;  // also under the menu shown when the printer is not ready
};

inline constexpr Palette kColourPalette{
    .titleLine = 0x0F,
    .cleared = 0x0F,
    .shadow = 0x08,  // dark grey on black
    .helpBox = std::nullopt,
    .helpWindow = 0x2F,  // white on green
    .welcomePage = 0x1E,
    .farewellPage = 0x4F,
    .messageBox = 0x4F,           // white on red
    .termsPrompt = 0x4E,          // yellow on red
    .terminated = 0x0A,           // light green on black
    .document = {.normal = 0x1B,  // light cyan on blue
                 .emphasis = 0x1F,
                 .breakPrompt = 0x1F,
                 .afterBreak = 0x1B,
                 .closingPrompt = 0x1B},
    .boxedPanel = std::nullopt,
    .menuBar = std::nullopt,

    .inquiryForm = {.changed = 0x30, .cell = 0x4E, .cursor = 0x0E, .frame = 0x4F},
    .limitField = 0x0F,
    .mechanical = {.option = 0x1F, .current = 0x0B, .frame = 0x1B, .indicator = 0x17},
    .wideningNotice = 0x1E,  // yellow on blue
    .wideningFigure = 0x1F,
    .lowMemoryNotice = 0x4F,
    .resultsPanel = {.frame = 0x0E, .item = 0x0F, .highlight = 0x0C},
    .resultBands = {.first = 0x1B, .second = 0x0B},
    .sortMenu = {.frame = 0x4A, .item = 0x1B, .highlight = 0x5E},
    .sortWaitNotice = 0x4A,
    .sortProgressForeground = 15,

    .lookup = {.frame = 0x0E, .hint = 0x0F, .cell = 0x0E, .current = 0x0F},
    .searchNotice = 0x5E,  // yellow on magenta
    .resultPanel = 0x1B,

    .mailForm = {.frame = 0x5E, .item = 0x5E, .highlight = 0x0F},
    .formField = {.underscore = 0x05, .entry = 0x07, .current = 0x0F},
    .fieldFullNotice = 0x0F,
    .printingNotice = 0x4E,
};

// Light grey, white and reverse video on black. A help box is white whatever its caller
// chose, so the attributes that only open one matter no more here.
inline constexpr Palette kMonoPalette{
    .titleLine = 0x0F,
    .cleared = 0x0F,
    .shadow = 0x08,
    .helpBox = 0x0F,
    .helpWindow = 0x0F,
    .welcomePage = 0x70,
    .farewellPage = 0x0F,
    .messageBox = 0x0F,
    .termsPrompt = 0x70,
    .terminated = 0x0A,
    .document = {.normal = 0x07,
                 .emphasis = 0x0F,
                 .breakPrompt = 0x07,
                 .afterBreak = 0x0F,
                 .closingPrompt = 0x07},
    .boxedPanel = PanelColours{.frame = 0x70, .item = 0x70, .highlight = 0x0F},
    .menuBar = PanelColours{.frame = 0x70, .item = 0x07, .highlight = 0x70},

    .inquiryForm = {.changed = 0x07, .cell = 0x78, .cursor = 0x0F, .frame = 0x70},
    .limitField = 0x0F,
    .mechanical = {.option = 0x07, .current = 0x70, .frame = 0x70, .indicator = 0x07},
    .wideningNotice = 0x0F,
    .wideningFigure = 0x1F,
    .lowMemoryNotice = 0x0F,
    .resultsPanel = {.frame = 0x70, .item = 0x07, .highlight = 0x0F},
    .resultBands = {.first = 0x70, .second = 0x0F},
    // Drawn with the boxed panels' colours above.
    .sortMenu = {.frame = 0x4A, .item = 0x1B, .highlight = 0x5E},
    .sortWaitNotice = 0x0F,
    .sortProgressForeground = 15,

    .lookup = {.frame = 0x07, .hint = 0x07, .cell = 0x07, .current = 0x70},
    .searchNotice = 0x0F,
    .resultPanel = 0x0F,

    .mailForm = {.frame = 0x5E, .item = 0x5E, .highlight = 0x0F},
    .formField = {.underscore = 0x05, .entry = 0x07, .current = 0x0F},
    .fieldFullNotice = 0x0F,
    .printingNotice = 0x0F,
};

// The one place where the display flags choose the colour set.
inline const Palette& PaletteOf(const DisplayFlags& display) {
    return display.MonochromeSet() ? kMonoPalette : kColourPalette;
}

}  // namespace kestravon::shell
