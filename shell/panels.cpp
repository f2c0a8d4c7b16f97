/*
 * Draws menu panels from their records: numbered boxes with frame, items and information lines,
 * and menu 1 as a bar across the top. The drawing functions settle the colours first and write
 * them into the record, then take every position from PanelWidth and the clamped counts, so a box
 * and a later redraw of its items line up. DrawPanel paints a whole box, while DrawPanelItems
 * repaints only the item rows and hands menu 1 to DrawMenuBar. A menu number without a record
 * draws nothing.
 */
#include "shell/panels.h"

#include <algorithm>
#include <string>

#include "console/text_helpers.h"
#include "shell/frame.h"
#include "shell/screen_layout.h"
#include "shell/screen_writing.h"

namespace kestravon::shell {

namespace {

// A colour set with colours of its own for panels (the monochrome one) overwrites the
// record's for the rest of the run.
void UseColours(PanelRecord& panel, const PanelColours& colours) {
    panel.FrameColor = colours.frame;
    panel.ItemColor = colours.item;
    panel.HighlightColor = colours.highlight;
}

// Where the palette has no replacement, this writes the record's own colours back unchanged, so it
// can run before every drawing.
void UseBoxedPanelColours(Program& program, PanelRecord& panel) {
    UseColours(panel, DrawnPanelColours(program, panel));
}

// The height counts the rows between top and bottom border, and the extra 1 is the separator. With
// 5 items and 2 information lines it is 8: items on rows 1-5, the separator on 6, information on 7
// and 8.
Frame PanelFrame(const PanelRecord& p, int lastRow) {
    return Frame{.style = FrameStyle::kDouble,
                 .left = p.Left,
                 .top = p.Top,
                 .width = PanelWidth(p),
                 .height = ItemCount(p) + InfoCount(p) + 1,
                 .shadow = true,
                 .shadowLastRow = lastRow};
}

// The box of a panel, drawn in the window as it stands. The shadow below the box is left
// off where it would fall past lastRow: a form of full height would put it on the copyright
// line.
void DrawBox(Program& program, PanelRecord& p, int sel, int lastRow) {
    // This must come first, because the calls below read the colours from the record.
    UseBoxedPanelColours(program, p);
    const int n = ItemCount(p);
    const int k = InfoCount(p);
    const Frame frame = PanelFrame(p, lastRow);

    frame.DrawTop(program, p.FrameColor, p.Title);
    frame.DrawBottom(program, p.FrameColor);
    frame.DrawSeparator(program, n + 1, p.FrameColor);
    frame.DrawShadowBelow(program);
    for (int i = 1; i <= k; ++i)
        frame.DrawRow(program, n + 1 + i, p.FrameColor, p.ItemColor, p.InfoLines[i]);
    for (int i = 1; i <= n; ++i) {
        frame.DrawRow(program, i, p.FrameColor, i == sel ? p.HighlightColor : p.ItemColor,
                      p.Items[i]);
    }
}

}  // namespace

PanelColours DrawnPanelColours(const Program& program, const PanelRecord& panel) {
    if (const auto& replacement = PaletteOf(program).boxedPanel) return *replacement;
    return {panel.FrameColor, panel.ItemColor, panel.HighlightColor};
}

int ItemCount(const PanelRecord& panel) { return std::min<int>(panel.ItemCount, kPanelLines); }
int InfoCount(const PanelRecord& panel) { return std::min<int>(panel.InfoCount, kPanelLines); }

// The 3 added to each edge covers the two borders and the shadow, which is two columns wide but
// one row deep; the bottom also has the separator. At Left 10 with width 20, the right border is
// in column 31 and the shadow ends in 33.
PanelBox PanelBoxOf(const PanelRecord& panel) {
    const int w = PanelWidth(panel);
    return {w, panel.Left + w + 3, panel.Top + panel.ItemCount + panel.InfoCount + 3};
}

int MenuBarColumns(const PanelRecord& panel) { return panel.ItemCount * PanelWidth(panel); }

int PanelWidth(const PanelRecord& panel) {
    std::size_t longest = panel.Title.size();
    for (int i = 1; i <= ItemCount(panel); ++i) longest = std::max(longest, panel.Items[i].size());
    for (int i = 1; i <= InfoCount(panel); ++i) {
        longest = std::max(longest, panel.InfoLines[i].size());
    }
    // The 2 leaves a blank on each side of the longest text: 14 characters give a width of 16, and
    // a panel without any text still gets 2.
    return 2 + static_cast<int>(longest);
}

void DrawPanel(Program& program, int m, int sel) {
    if (m == 1 || !program.Menus.Has(m)) return;
    // Read before DrawWithoutScrolling widens the window to the whole screen; inside the lambda
    // the bottom would be the screen's last row and no longer limit the shadow.
    const int lastRow = program.Screen().TextWindow().bottom;
    DrawWithoutScrolling(program, [&] { DrawBox(program, program.Menus[m], sel, lastRow); });
}

void DrawPanelItems(Program& program, int m, int sel) {
    if (m == 1) {
        DrawMenuBar(program, sel);
        return;
    }
    if (!program.Menus.Has(m)) return;
    PanelRecord& p = program.Menus[m];
    const int w = PanelWidth(p);
    UseBoxedPanelColours(program, p);
    for (int i = 1; i <= ItemCount(p); ++i) {
        const std::string& item = p.Items[i];
        // One blank plus the item padded to w - 1 fills the inner width exactly, so the previous
        // highlight is fully overwritten.
        WriteAt(program, p.Left + 1, p.Top + i, i == sel ? p.HighlightColor : p.ItemColor,
                " " + console::LeftAligned(item, w - 1));
        // An empty item has no first letter to paint over as its hotkey.
        if (!item.empty()) {
            WriteAt(program, p.Left + 2, p.Top + i, p.HighlightColor, item.substr(0, 1));
        }
    }
}

// Each item gets a slot as wide as the menu's PanelWidth. The selected one stands in a single-line
// box over rows 2-4, the others as plain text on row 3 with a highlighted first letter.
void DrawMenuBar(Program& program, int sel) {
    if (!program.Menus.Has(1)) return;
    PanelRecord& p = program.Menus[1];
    const int w = PanelWidth(p);
    if (const auto& barColours = PaletteOf(program).menuBar) UseColours(p, *barColours);
    auto& screen = program.Screen();
    // Rows 2 and 4 are wiped because the box of the previous selection left its borders there. Row
    // 3 needs no wipe: the blanks around an unselected item cover the box's sides.
    screen.SetAttribute(PaletteOf(program).cleared);
    screen.GotoXy(1, kMenuBarTop);
    screen.ClearToEndOfLine();
    screen.GotoXy(1, kMenuBarBottom);
    screen.ClearToEndOfLine();
    for (int i = 1; i <= ItemCount(p); ++i) {
        // With w = 12 the slots start in columns 1, 13 and 25. A box takes the item's length plus
        // 2 columns, which never exceeds w, so it stays inside its slot.
        const int slotStart = (i - 1) * w + 1;
        const std::string& item = p.Items[i];
        if (i == sel) {
            const Frame box{.style = FrameStyle::kSingle,
                            .left = slotStart,
                            .top = kMenuBarTop,
                            .width = static_cast<int>(item.size()),
                            .height = 1};
            box.DrawTopBorder(program, p.FrameColor);
            box.DrawRow(program, 1, p.FrameColor);
            box.DrawBottom(program, p.FrameColor);
            WriteAt(program, slotStart + 1, kMenuBarItemRow, p.HighlightColor, item);
        } else {
            WriteAt(program, slotStart, kMenuBarItemRow, p.ItemColor, " " + item + " ");
            if (!item.empty()) {
                WriteAt(program, slotStart + 1, kMenuBarItemRow, p.HighlightColor,
                        item.substr(0, 1));
            }
        }
    }
}

}  // namespace kestravon::shell
