#pragma once
// Turns frames of the text screen into the bytes that bring a terminal from what it shows
// to the new frame: only cells that changed are sent. Pure: it produces bytes and keeps
// its own idea of what the terminal shows; writing them is the caller's business.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "console/ascii_glyphs.h"
#include "console/backend.h"
#include "console/cursor_moves.h"
#include "console/one_based.h"
#include "console/screen_model.h"
#include "console/screen_placement.h"
#include "console/terminal_abilities.h"
#include "console/terminal_colours.h"
#include "console/terminfo.h"

namespace kestravon::console {

// Cursor visibility strings; terminfo's where it has them (the Linux console's also set
// the cursor shape).
struct CursorStrings {
    std::string hide = "\x1b[?25l";
    std::string show = "\x1b[?25h";
};

class ScreenPainter {
  public:
    // scrollsLines: the terminal has scroll regions with line deletion and insertion.
    ScreenPainter(ColourDepth depth, CursorStrings cursor, bool scrollsLines = true,
                  GlyphSet glyphs = GlyphSet::kUnicode, TerminalAbilities abilities = {});
    // Everything the terminal's description offers.
    ScreenPainter(ColourDepth depth, const TerminalDescription& terminal,
                  GlyphSet glyphs = GlyphSet::kUnicode);

    ColourDepth Depth() const { return depth_; }

    // Bytes from the last frame to this one. After Invalidate() (and at first) the screen
    // is cleared and drawn whole.
    std::string Paint(const ScreenModel& screen, const CursorState& cursor);

    // The terminal's contents are no longer known (a picture, a notice, a resize).
    void Invalidate();

    // The terminal window's size: the screen stands where PlacementIn puts it, and nothing
    // sent colours the cells around it. A change draws the screen whole at the next paint.
    void FitTo(int columns, int rows);

  private:
    // Cells of one row to draw in one look.
    struct Run {
        int row, first, last;
        CellLook look;
    };

    // What drawing a run sends from its first cell in its look on, and where it leaves
    // the cursor (nullopt: past the last column).
    struct RunDrawing {
        std::string bytes;
        int shownTo = 0;  // the last cell it brings up to date (erasing may pass the run)
        std::optional<CellPosition> end;
    };
    // Changes of at most this many runs are drawn in the order found best over all orders.
    static constexpr std::size_t kPlannedRuns = 8;

    void ScrollWhereItSaves(std::string& out, const ScreenModel& screen);
    // Cells of the new row that the terminal's shownRow does not show (all when unknown).
    int CellsNotShown(const ScreenModel& screen, int row, int shownRow) const;
    std::vector<Run> RunsToDraw(const ScreenModel& screen, bool whole);
    // The cursor move between cells of the screen, wherever it stands in the window.
    std::string Move(const std::optional<CellPosition>& from, CellPosition to) const;
    std::string MoveOver(const ScreenModel& screen, const std::optional<CellPosition>& from,
                         const std::optional<CellLook>& look, CellPosition to) const;
    // Of the `lookAhead` pending runs from `first` on, the cheapest to reach.
    std::size_t CheapestRun(const ScreenModel& screen, const std::vector<Run>& runs,
                            std::size_t first, int lookAhead) const;
    void DrawNearestFirst(std::string& out, const ScreenModel& screen,
                          const std::vector<Run>& runs);
    std::vector<std::size_t> LeastCostOrder(const ScreenModel& screen, const std::vector<Run>& runs,
                                            const CursorState& cursor) const;
    RunDrawing DrawingOf(const ScreenModel& screen, const Run& run) const;
    void DrawRun(std::string& out, const ScreenModel& screen, const Run& run);
    void PlaceCursor(std::string& out, const ScreenModel& screen, const CursorState& cursor);
    bool Erasable(const CellLook& look) const;
    CellLook LookOf(std::uint8_t attribute) const {
        return LookOfAttribute(attribute, depth_, abilities_.faint);
    }
    void SetLook(std::string& out, const CellLook& look);
    void ShownAs(int column, int row, const Cell& cell);
    const std::string& Glyph(std::uint8_t byte) const;

    ColourDepth depth_;
    CursorStrings cursorStrings_;
    bool scrollsLines_;
    GlyphSet glyphs_;
    TerminalAbilities abilities_;
    ScreenPlacement placement_;
    // Cells that differ from what the terminal shows, during Paint().
    std::array<bool, kCells> pending_{};
    // Rows whose cells the terminal shows in a colour we do not know (blank lines a
    // scroll brought in): drawn whole next time.
    OneBasedArray<bool, kRows> rowUnknown_{};
    bool valid_ = false;
    std::array<Cell, kCells> shown_{};
    std::optional<CellLook> look_;
    // Where the terminal's cursor stands, in the screen's cells (outside them in a larger
    // window at home); nullopt when unknown (after the last column).
    std::optional<std::pair<int, int>> at_;
    std::optional<bool> cursorVisible_;
};

// UTF-8 of the glyph of a code page 437 byte.
const std::string& GlyphUtf8(std::uint8_t byte);

// The two cells show the same on the terminal: the same glyph in the same look (in
// monochrome, for one, dark grey is plain). faint: the terminal can dim text.
bool ShowsSame(const Cell& a, const Cell& b, ColourDepth depth, bool faint = false);

}  // namespace kestravon::console
