/*
 * Lays out a help page as a box, draws it, and can keep it over the current screen until a key is
 * pressed. The waiting form saves the screen, sets an attribute, draws through ShowHelp and
 * restores; ShowHelp looks the page up and passes it to DrawHelpBox, which takes its geometry from
 * HelpBoxOf. The screen's current attribute carries the colour between these steps, so it must be
 * set before the drawing.
 */
#include "shell/help.h"

#include <algorithm>
#include <optional>
#include <string>

#include "shell/flush_keys.h"
#include "shell/frame.h"
#include "shell/screen_slots.h"
#include "shell/startup_files.h"

namespace kestravon::shell {

// Halves are rounded down: a longest text of 41 and 6 lines give left 38 - 20 = 18 and top 13 - 3
// = 10.
HelpBox HelpBoxOf(const HelpPage& page) {
    const int lines = std::min<int>(page.LineCount, kHelpLines);
    int width = static_cast<int>(page.Title.size());
    for (int i = 1; i <= lines; ++i) width = std::max(width, static_cast<int>(page.Line(i).size()));
    return {kHelpBoxCentreColumn - width / 2, kHelpBoxCentreRow - lines / 2, width, lines};
}

void LoadHelpPages(Program& program) {
    StartupTables tables;
    ReadHelpFile(program, tables);
    FillHelpPages(program, tables);
}

// A text of 74 puts the left border in column 1, the right one in column 78 and the shadow in 79
// and 80.
std::string FitCapacityForBox(std::string_view text) {
    return std::string(text.substr(0, std::min<std::size_t>(text.size(), kHelpBoxTextWidth)));
}

void DrawHelpBox(Program& program, const HelpPage& page) {
    auto& screen = program.Screen();
    if (const auto imposed = PaletteOf(program).helpBox) screen.SetAttribute(*imposed);
    // Read once before drawing, because the frame calls leave behind the attribute of their last
    // write.
    const std::uint8_t attr = screen.Attribute();
    const HelpBox box = HelpBoxOf(page);
    const Frame frame{.style = FrameStyle::kSingle,
                      .left = box.left,
                      .top = box.top,
                      .width = box.textWidth + 2,
                      .height = box.lines,
                      .shadow = true};
    frame.DrawTop(program, attr, page.Title);
    frame.DrawBottom(program, attr);
    for (int i = 1; i <= box.lines; ++i) frame.DrawRow(program, i, attr, attr, page.Line(i));
    frame.DrawShadowBelow(program);
}

void ShowHelpUntilKey(Program& program, int page) {
    ShowHelpUntilKey(program, page, PaletteOf(program).helpWindow);
}

void ShowHelpUntilKey(Program& program, int page, std::uint8_t attribute) {
    const std::uint8_t slot = SaveScreen(program);
    program.Screen().SetAttribute(attribute);
    ShowHelp(program, page);
    FlushKeys(program);
    RestoreScreen(program, slot);
}

void ShowHelp(Program& program, int page) {
    if (program.HelpPages.Has(page)) {
        DrawHelpBox(program, program.HelpPages[page]);
    }
    // The attribute of the shadow stays, whatever the caller had set.
    program.Screen().SetAttribute(PaletteOf(program).shadow);
}

}  // namespace kestravon::shell
