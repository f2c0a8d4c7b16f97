#include "shell/panels.h"

#include <algorithm>
#include <string>

#include "shell/frame.h"
#include "shell/screen_layout.h"
#include "shell/screen_services.h"

namespace kestravon::shell {

namespace {

// The monochrome set overwrites the record's colours for the rest of the run.
void applyMonochromeOverride(Shell& shell, PanelRecord& panel, bool topBar) {
    const Palette& palette = PaletteOf(shell);
    const auto& replacement = topBar ? palette.menuBar : palette.boxedPanel;
    if (!replacement) return;
    panel.FrameColor = replacement->frame;
    panel.ItemColor = replacement->item;
    panel.HighlightColor = replacement->highlight;
}

Frame panelFrame(const PanelRecord& p, int lastRow) {
    return Frame{.style = FrameStyle::kDouble,
                 .left = p.Left,
                 .top = p.Top,
                 .width = PanelWidth(p),
                 .height = itemCount(p) + infoCount(p) + 1,
                 .shadow = true,
                 .shadowLastRow = lastRow};
}

// The box of a panel, drawn in the window as it stands. The shadow below the box is left
// off where it would fall past lastRow: a form of full height would put it on the copyright
// line.
void drawBox(Shell& shell, PanelRecord& p, int sel, int lastRow) {
    applyMonochromeOverride(shell, p, false);
    const int n = itemCount(p);
    const int k = infoCount(p);
    const Frame frame = panelFrame(p, lastRow);

    frame.DrawTop(shell, p.FrameColor, p.Title);
    frame.DrawBottom(shell, p.FrameColor);
    frame.DrawSeparator(shell, n + 1, p.FrameColor);
    frame.DrawShadowBelow(shell);
    for (int i = 1; i <= k; ++i)
        frame.DrawRow(shell, n + 1 + i, p.FrameColor, p.ItemColor, p.infoLine(i));
    for (int i = 1; i <= n; ++i) {
        frame.DrawRow(shell, i, p.FrameColor, i == sel ? p.HighlightColor : p.ItemColor, p.item(i));
    }
}

}  // namespace

PanelColours DrawnPanelColours(const Shell& shell, const PanelRecord& panel) {
    if (const auto& replacement = PaletteOf(shell).boxedPanel) return *replacement;
    return {panel.FrameColor, panel.ItemColor, panel.HighlightColor};
}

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
    screen.setAttribute(PaletteOf(shell).cleared);
    screen.gotoXY(1, kMenuBarTop);
    screen.clearToEndOfLine();
    screen.gotoXY(1, kMenuBarBottom);
    screen.clearToEndOfLine();
    for (int i = 1; i <= itemCount(p); ++i) {
        const int slotStart = (i - 1) * w + 1;
        const std::string& item = p.item(i);
        if (i == sel) {
            const Frame box{.style = FrameStyle::kSingle,
                            .left = slotStart,
                            .top = kMenuBarTop,
                            .width = static_cast<int>(item.size()),
                            .height = 1};
            box.DrawTopBorder(shell, p.FrameColor);
            box.DrawRow(shell, 1, p.FrameColor);
            box.DrawBottom(shell, p.FrameColor);
            writeAt(shell, slotStart + 1, kMenuBarItemRow, p.HighlightColor, item);
        } else {
            writeAt(shell, slotStart, kMenuBarItemRow, p.ItemColor, " " + item + " ");
            if (!item.empty()) {
                writeAt(shell, slotStart + 1, kMenuBarItemRow, p.HighlightColor, item.substr(0, 1));
            }
        }
    }
}

}  // namespace kestravon::shell
