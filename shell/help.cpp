#include "shell/help.h"

#include <algorithm>
#include <optional>
#include <string>

#include "shell/catalog_files.h"
#include "shell/frame.h"
#include "shell/screen_services.h"
#include "shell/startup_files.h"

namespace kestravon::shell {

HelpBox helpBox(const HelpPage& page) {
    const int lines = std::min<int>(page.LineCount, kHelpLines);
    int width = static_cast<int>(page.Title.size());
    for (int i = 1; i <= lines; ++i) width = std::max(width, static_cast<int>(page.line(i).size()));
    return {kHelpBoxCentreColumn - width / 2, kHelpBoxCentreRow - lines / 2, width, lines};
}

void LoadHelpPages(Shell& shell) {
    StartupTables tables;
    readHelpFile(shell, tables);
    fillHelpPages(shell, tables);
}

std::string fitCapacityForBox(std::string_view text) {
    return std::string(text.substr(0, std::min<std::size_t>(text.size(), kHelpBoxTextWidth)));
}

void drawHelpBox(Shell& shell, const HelpPage& page) {
    auto& screen = shell.screen();
    if (const auto imposed = PaletteOf(shell).helpBox) screen.setAttribute(*imposed);
    const std::uint8_t attr = screen.attribute();
    const HelpBox box = helpBox(page);
    const Frame frame{.style = FrameStyle::kSingle,
                      .left = box.left,
                      .top = box.top,
                      .width = box.textWidth + 2,
                      .height = box.lines,
                      .shadow = true};
    frame.DrawTop(shell, attr, page.Title);
    frame.DrawBottom(shell, attr);
    for (int i = 1; i <= box.lines; ++i) frame.DrawRow(shell, i, attr, attr, page.line(i));
    frame.DrawShadowBelow(shell);
}

void showHelpUntilKey(Shell& shell, int page) {
    showHelpUntilKey(shell, page, PaletteOf(shell).helpWindow);
}

void showHelpUntilKey(Shell& shell, int page, std::uint8_t attribute) {
    const std::uint8_t slot = SaveScreen(shell);
    shell.screen().setAttribute(attribute);
    ShowHelp(shell, page);
    FlushKeys(shell);
    RestoreScreen(shell, slot);
}

void ShowHelp(Shell& shell, int page) {
    if (shell.HelpPages.has(page)) {
        drawHelpBox(shell, shell.HelpPages[page]);
    }
    // The attribute of the shadow stays, whatever the caller had set.
    shell.screen().setAttribute(PaletteOf(shell).shadow);
}

}  // namespace kestravon::shell
