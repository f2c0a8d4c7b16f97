#pragma once
// Drawing PanelRecords: boxed panels with a shadow, and menu 1 as the top bar.

#include <cstdint>
#include <optional>
#include <string>

#include "shell/program.h"

namespace kestravon::shell {

// Inner width: 2 + the longest of the title, the items and the information lines.
int PanelWidth(const PanelRecord& panel);

// The whole box of menu m (not for menu 1) with item sel highlighted (0: none). The shadow
// below it is drawn only within the text window's rows.
void DrawPanel(Program& program, int m, int sel);
// The item lines of menu m with the selection and hotkey letters; the top bar for menu 1.
void DrawPanelItems(Program& program, int m, int sel);
void DrawMenuBar(Program& program, int sel);

// The colours DrawPanel gives a boxed panel: the record's own, or what the colour set in
// use puts in their place.
PanelColours DrawnPanelColours(const Program& program, const PanelRecord& panel);

// The box of a panel: its inner width and the last column and row it reaches with its
// shadow.
struct PanelBox {
    int width;
    int right;
    int bottom;
};
PanelBox PanelBoxOf(const PanelRecord& panel);
// The columns the items of the top bar take.
int MenuBarColumns(const PanelRecord& panel);

// Counts as drawn: a damaged record cannot name more lines than a panel holds.
int ItemCount(const PanelRecord& panel);
int InfoCount(const PanelRecord& panel);

}  // namespace kestravon::shell
