#include "shell/message_box.h"

#include "console/cp437.h"
#include "shell/flush_keys.h"
#include "shell/help.h"
#include "shell/message_text.h"
#include "shell/screen_slots.h"
#include "shell/startup_files.h"

namespace kestravon::shell {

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
