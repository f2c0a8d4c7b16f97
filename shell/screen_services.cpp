#include "shell/screen_services.h"

#include <algorithm>

#include "shell/help.h"
#include "shell/shown_text.h"

namespace kestravon::shell {

void CursorOff(Shell& shell) {
    // The monochrome adapter has no hide bit: a start line below its 14-line cell hides it.
    if (shell.display.MonoDisplay) {
        shell.console.setCursorShape(14, 14);
    } else {
        shell.console.setCursorShape(0x26, 7);
    }
}

void CursorOn(Shell& shell) {
    if (shell.display.MonoDisplay) {
        shell.console.setCursorShape(11, 13);
    } else {
        shell.console.setCursorShape(6, 7);
    }
}

void FlushKeys(Shell& shell) {
    shell.console.readKey();
    shell.console.discardPendingKeys();
}

void DrawShadow(Shell& shell) {
    auto& screen = shell.screen();
    const std::uint8_t saved = screen.attribute();
    screen.setAttribute(PaletteOf(shell).shadow);
    screen.write("\xB1\xB1");
    screen.setAttribute(saved);
}

std::string repeated(char ch, int count) {
    return std::string(static_cast<std::size_t>(std::max(count, 0)), ch);
}

std::string rightAligned(const std::string& text, int width) {
    return repeated(' ', width - static_cast<int>(text.size())) + text;
}

std::string leftAligned(const std::string& text, int width) {
    return text + repeated(' ', width - static_cast<int>(text.size()));
}

void writeAt(Shell& shell, int column, int row, std::uint8_t attr, std::string_view text) {
    auto& screen = shell.screen();
    screen.gotoXY(column, row);
    screen.setAttribute(attr);
    screen.write(text);
}

void showMessage(Shell& shell, std::string_view title, std::string_view text) {
    showMessageLines(shell, title, {std::string(text)});
}

namespace {

// A message may quote a damaged file's bytes; those the screen takes as control codes
// would move the cursor out of the box, so they are shown as "?".
std::string shownInBox(std::string_view text) {
    std::string shown = fitCapacityForBox(text);
    for (char& c : shown) {
        if (isScreenControlByte(static_cast<unsigned char>(c))) c = '?';
    }
    return shown;
}

// A message line longer than the box is broken at its last space that fits (or, for a
// word longer than the box, inside the word), so that nothing of it is cut away.
std::vector<std::string> wrappedForBox(std::string_view text) {
    std::vector<std::string> lines;
    const std::size_t width = kHelpBoxTextWidth;
    while (text.size() > width) {
        std::size_t cut = text.rfind(' ', width);
        if (cut == std::string_view::npos || cut == 0) cut = width;
        lines.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
    lines.emplace_back(text);
    return lines;
}

}  // namespace

void showMessageLines(Shell& shell, std::string_view title, const std::vector<std::string>& lines) {
    HelpPage page;
    page.Title = shownInBox(title);
    std::size_t n = 0;
    for (const auto& line : lines) {
        for (const auto& part : wrappedForBox(line)) {
            if (n + 2 >= page.Lines.size()) break;
            page.Lines[n++] = shownInBox(part);
        }
    }
    page.Lines[n++] = "";
    page.Lines[n++] = "Press any key to go back.";
    page.LineCount = static_cast<std::uint8_t>(n);
    const std::uint8_t slot = SaveScreen(shell);
    shell.screen().setAttribute(PaletteOf(shell).messageBox);
    drawHelpBox(shell, page);
    FlushKeys(shell);
    RestoreScreen(shell, slot);
}

void showFileProblem(Shell& shell, std::string_view fileName, std::string_view problem) {
    showMessage(shell, "File problem", std::string(fileName) + ": " + std::string(problem));
}

}  // namespace kestravon::shell
