#include "shell/help.h"

#include <algorithm>
#include <optional>
#include <string>

#include "shell/catalog_files.h"
#include "shell/screen_services.h"
#include "shell/startup_files.h"

namespace kestravon::shell {

HelpBox helpBox(const HelpPage& page) {
    const int lines = std::min<int>(page.LineCount, kHelpLines);
    int width = static_cast<int>(page.Title.size());
    for (int i = 1; i <= lines; ++i) width = std::max(width, static_cast<int>(page.line(i).size()));
    return {38 - width / 2, 13 - lines / 2, width, lines};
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
    if (shell.mono()) screen.setAttribute(0x0F);
    const std::uint8_t attr = screen.attribute();
    const HelpBox box = helpBox(page);
    const int count = box.lines;
    const int width = box.textWidth;
    const int x = box.left;
    const int y = box.top;
    const std::string dashes(static_cast<std::size_t>(width + 2), '\xC4');

    writeAt(shell, x, y, attr, "\xDA" + dashes + "\xBF");
    writeAt(shell, x + 1 + width / 2 - static_cast<int>(page.Title.size()) / 2, y, attr,
            " " + page.Title + " ");
    writeAt(shell, x, y + count + 1, attr, "\xC0" + dashes + "\xD9");
    DrawShadow(shell);
    const std::string blank(static_cast<std::size_t>(width + 2), ' ');
    for (int i = 1; i <= count; ++i) {
        writeAt(shell, x, y + i, attr, "\xB3" + blank + "\xB3");
        DrawShadow(shell);
        writeAt(shell, x + 2, y + i, attr, page.line(i));
    }
    writeAt(shell, x + 2, y + count + 2, 0x08,
            std::string(static_cast<std::size_t>(width + 4), '\xB1'));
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
    shell.screen().setAttribute(0x08);
}

}  // namespace kestravon::shell
