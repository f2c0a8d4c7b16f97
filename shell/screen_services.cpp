#include "shell/screen_services.h"

#include <algorithm>

#include "console/cp437.h"
#include "shell/help.h"
#include "shell/shown_text.h"
#include "shell/startup_files.h"

namespace kestravon::shell {

void CursorOff(Program& program) {
    // The monochrome adapter has no hide bit: a start line below its 14-line cell hides it.
    if (program.display.MonoDisplay) {
        program.console.SetCursorShape(14, 14);
    } else {
        program.console.SetCursorShape(0x26, 7);
    }
}

void CursorOn(Program& program) {
    if (program.display.MonoDisplay) {
        program.console.SetCursorShape(11, 13);
    } else {
        program.console.SetCursorShape(6, 7);
    }
}

void FlushKeys(Program& program) {
    program.console.ReadKey();
    program.console.DiscardPendingKeys();
}

void DrawShadow(Program& program) {
    auto& screen = program.Screen();
    const std::uint8_t saved = screen.Attribute();
    screen.SetAttribute(PaletteOf(program).shadow);
    screen.Write(Repeated(kShadeCell, 2));
    screen.SetAttribute(saved);
}

std::string Repeated(char ch, int count) {
    return std::string(static_cast<std::size_t>(std::max(count, 0)), ch);
}

std::string RightAligned(const std::string& text, int width) {
    return Repeated(' ', width - static_cast<int>(text.size())) + text;
}

std::string LeftAligned(const std::string& text, int width) {
    return text + Repeated(' ', width - static_cast<int>(text.size()));
}

void WriteAt(Program& program, int column, int row, std::uint8_t attr, std::string_view text) {
    auto& screen = program.Screen();
    screen.GotoXy(column, row);
    screen.SetAttribute(attr);
    screen.Write(text);
}

void ShowMessage(Program& program, std::string_view title, std::string_view text) {
    ShowMessageLines(program, title, {std::string(text)});
}

namespace {

// A message may quote a damaged file's bytes; those the screen takes as control codes
// would move the cursor out of the box, so they are shown as "?".
std::string ShownInBox(std::string_view text) {
    std::string shown = FitCapacityForBox(text);
    for (char& c : shown) {
        if (IsScreenControlByte(static_cast<unsigned char>(c))) c = '?';
    }
    return shown;
}

// A message line longer than the box is broken at its last space that fits (or, for a
// word longer than the box, inside the word), so that nothing of it is cut away.
std::vector<std::string> WrappedForBox(std::string_view text) {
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

void ShowMessageLines(Program& program, std::string_view title,
                      const std::vector<std::string>& lines) {
    HelpPage page;
    page.Title = ShownInBox(title);
    int n = 0;  // the lines filled
    for (const auto& line : lines) {
        for (const auto& part : WrappedForBox(line)) {
            if (n + 2 >= kHelpLines) break;
            page.Lines[++n] = ShownInBox(part);
        }
    }
    page.Lines[++n] = "";
    page.Lines[++n] = "Press any key to go back.";
    page.LineCount = static_cast<std::uint8_t>(n);
    const std::uint8_t slot = SaveScreen(program);
    program.Screen().SetAttribute(PaletteOf(program).messageBox);
    DrawHelpBox(program, page);
    FlushKeys(program);
    RestoreScreen(program, slot);
}

void ShowFileProblem(Program& program, std::string_view fileName, std::string_view problem) {
    LogFileProblem(program, fileName, problem);
    ShowMessage(program, "File problem", std::string(fileName) + ": " + std::string(problem));
}

void LogFileProblem(Program& program, std::string_view fileName, std::string_view problem) {
    program.console.Log().Write(
        console::LogLevel::kError,
        "file problem: " + FileProblemText(program.console.CatalogRealPath(),
                                           console::Cp437GlyphsToUtf8(fileName),
                                           console::Cp437GlyphsToUtf8(problem)));
}

}  // namespace kestravon::shell
