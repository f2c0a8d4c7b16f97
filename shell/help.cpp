#include "shell/help.h"

#include <algorithm>
#include <optional>
#include <string>

#include "shell/screen_services.h"
#include "shell/startup_files.h"

namespace kestravon::shell {

namespace {

int helpTextWidth(const HelpPage& page) {
    int width = static_cast<int>(page.Title.size());
    const int count = std::min<int>(page.LineCount, kHelpLines);
    for (int i = 1; i <= count; ++i) width = std::max(width, static_cast<int>(page.line(i).size()));
    return width;
}

// A page wider than the screen takes with its shadow would be drawn wrapped.
std::optional<std::string> helpPageProblem(const HelpPage& page) {
    if (page.LineCount > kHelpLines) return std::string("has more than 12 lines");
    const int width = helpTextWidth(page);
    if (width > kHelpBoxTextWidth) {
        return "is " + std::to_string(width) + " characters wide (at most 74 fit)";
    }
    return std::nullopt;
}

}  // namespace

void LoadHelpPages(Shell& shell) {
    loadStartupRecords<HelpPage>(
        shell, "ts.hlp", kHelpPageCount, "holds no help page", [&shell](int k, HelpPage page) {
            if (auto problem = helpPageProblem(page)) {
                failStartup(shell, "ts.hlp",
                            "page " + std::to_string(k) + " " + *problem + kCheckHint);
            }
            shell.HelpPages.set(k, std::move(page));
        });
}

std::string fitCapacityForBox(std::string_view text) {
    return std::string(text.substr(0, std::min<std::size_t>(text.size(), kHelpBoxTextWidth)));
}

void drawHelpBox(Shell& shell, const HelpPage& page) {
    auto& screen = shell.screen();
    if (shell.mono()) screen.setAttribute(0x0F);
    const std::uint8_t attr = screen.attribute();
    const int count = std::min<int>(page.LineCount, kHelpLines);
    const int width = helpTextWidth(page);
    const int x = 38 - width / 2;
    const int y = 13 - count / 2;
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
