#include "shell/panels.h"

#include <algorithm>
#include <string>

#include "shell/screen_services.h"

namespace kestravon::shell {

namespace {

// The monochrome set overwrites the record's colours for the rest of the run.
void applyMonochromeOverride(Shell& shell, PanelRecord& panel, bool topBar) {
    if (!shell.mono()) return;
    if (topBar) {
        panel.FrameColor = 0x70;
        panel.ItemColor = 0x07;
        panel.HighlightColor = 0x70;
    } else {
        panel.FrameColor = 0x70;
        panel.ItemColor = 0x70;
        panel.HighlightColor = 0x0F;
    }
}

// The box of a panel, drawn in the window as it stands. The shadow below the box is left
// off where it would fall past lastRow: a form of full height would put it on the copyright
// line.
void drawBox(Shell& shell, PanelRecord& p, int sel, int lastRow) {
    const int w = PanelWidth(p);
    applyMonochromeOverride(shell, p, false);
    const int n = itemCount(p);
    const int k = infoCount(p);
    const int left = p.Left;
    const int top = p.Top;

    writeAt(shell, left, top, p.FrameColor, boxLine('\xC9', '\xCD', w, '\xBB'));
    writeAt(shell, left, top + n + k + 2, p.FrameColor, boxLine('\xC8', '\xC4', w, '\xBC'));
    DrawShadow(shell);
    writeAt(shell, left, top + n + 1, p.FrameColor, boxLine('\xCC', '\xC4', w, '\xB9'));
    DrawShadow(shell);
    writeAt(shell, left + w / 2 - static_cast<int>(p.Title.size()) / 2, top, p.FrameColor,
            " " + p.Title + " ");
    if (top + n + k + 3 <= lastRow) {
        writeAt(shell, left + 2, top + n + k + 3, 0x08, repeated('\xB1', w + 2));
    }
    const std::string side = boxLine('\xBA', ' ', w, '\xBA');
    for (int i = 1; i <= k; ++i) {
        writeAt(shell, left, top + n + 1 + i, p.FrameColor, side);
        DrawShadow(shell);
        writeAt(shell, left + 2, top + n + 1 + i, p.ItemColor, p.infoLine(i));
    }
    for (int i = 1; i <= n; ++i) {
        writeAt(shell, left, top + i, p.FrameColor, side);
        DrawShadow(shell);
        writeAt(shell, left + 2, top + i, i == sel ? p.HighlightColor : p.ItemColor, p.item(i));
    }
}

}  // namespace

int itemCount(const PanelRecord& panel) { return std::min<int>(panel.ItemCount, kPanelLines); }
int infoCount(const PanelRecord& panel) { return std::min<int>(panel.InfoCount, kPanelLines); }

PanelBox panelBox(const PanelRecord& panel) {
    const int w = PanelWidth(panel);
    return {w, panel.Left + w + 3, panel.Top + panel.ItemCount + panel.InfoCount + 3};
}

int menuBarColumns(const PanelRecord& panel) { return panel.ItemCount * PanelWidth(panel); }

int PanelWidth(const PanelRecord& panel) {
    std::size_t longest = panel.Title.size();
    for (int i = 1; i <= itemCount(panel); ++i) longest = std::max(longest, panel.item(i).size());
    for (int i = 1; i <= infoCount(panel); ++i) {
        longest = std::max(longest, panel.infoLine(i).size());
    }
    return 2 + static_cast<int>(longest);
}

void DrawPanel(Shell& shell, int m, int sel) {
    if (m == 1 || !shell.Menus.has(m)) return;
    const int lastRow = shell.screen().window().bottom;
    drawWithoutScrolling(shell, [&] { drawBox(shell, shell.Menus[m], sel, lastRow); });
}

void DrawPanelItems(Shell& shell, int m, int sel) {
    if (m == 1) {
        DrawMenuBar(shell, sel);
        return;
    }
    if (!shell.Menus.has(m)) return;
    PanelRecord& p = shell.Menus[m];
    const int w = PanelWidth(p);
    applyMonochromeOverride(shell, p, false);
    for (int i = 1; i <= itemCount(p); ++i) {
        const std::string& item = p.item(i);
        writeAt(shell, p.Left + 1, p.Top + i, i == sel ? p.HighlightColor : p.ItemColor,
                " " + item + repeated(' ', w - 1 - static_cast<int>(item.size())));
        if (!item.empty()) {
            writeAt(shell, p.Left + 2, p.Top + i, p.HighlightColor, item.substr(0, 1));
        }
    }
}

void DrawMenuBar(Shell& shell, int sel) {
    if (!shell.Menus.has(1)) return;
    PanelRecord& p = shell.Menus[1];
    const int w = PanelWidth(p);
    applyMonochromeOverride(shell, p, true);
    auto& screen = shell.screen();
    screen.setAttribute(0x0F);
    screen.gotoXY(1, 2);
    screen.clearToEndOfLine();
    screen.gotoXY(1, 4);
    screen.clearToEndOfLine();
    for (int i = 1; i <= itemCount(p); ++i) {
        const int slotStart = (i - 1) * w + 1;
        const std::string& item = p.item(i);
        if (i == sel) {
            const std::string dashes = repeated('\xC4', static_cast<int>(item.size()));
            writeAt(shell, slotStart, 2, p.FrameColor, "\xDA" + dashes + "\xBF");
            writeAt(shell, slotStart, 3, p.FrameColor, "\xB3" + item + "\xB3");
            writeAt(shell, slotStart, 4, p.FrameColor, "\xC0" + dashes + "\xD9");
            writeAt(shell, slotStart + 1, 3, p.HighlightColor, item);
        } else {
            writeAt(shell, slotStart, 3, p.ItemColor, " " + item + " ");
            if (!item.empty()) {
                writeAt(shell, slotStart + 1, 3, p.HighlightColor, item.substr(0, 1));
            }
        }
    }
}

}  // namespace kestravon::shell
