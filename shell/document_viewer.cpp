#include "shell/document_viewer.h"

#include <optional>
#include <string>

#include "shell/document_format.h"
#include "shell/screen_layout.h"
#include "shell/screen_services.h"

namespace kestravon::shell {

namespace {

constexpr std::string_view kContinuePrompt = "\xAE Press any key to continue \xAF";
constexpr std::string_view kTermsPrompt =
    "Press [F7] if you accept these terms, or any other key to exit to DOS";
constexpr std::string_view kTerminated = "Program Terminated...  Returning to DOS.";

// The prompts stand centred on the working area's last row.
void writePrompt(Shell& shell, std::uint8_t attr, std::string_view prompt) {
    writeAt(shell, CentredColumn(prompt), kWorkingAreaLastRow, attr, prompt);
}

}  // namespace

void ShowDocument(Shell& shell, std::string_view name) {
    if (!shell.console.catalog().find(name)) return;
    auto file = console::TextFile::open(shell.console.catalog(), name);
    if (!file) {
        showFileProblem(shell, name, "the document cannot be opened");
        return;
    }
    auto& screen = shell.screen();
    const DocumentColours& attrs = PaletteOf(shell).document;
    SetWorkingWindow(shell);
    screen.setAttribute(attrs.normal);
    screen.clearWindow();

    bool endedByEsc = false;
    while (auto ch = file->readChar()) {
        if (*ch == document::kEnd) {
            // The end marker is not text: nothing is drawn for it.
            endedByEsc = true;
            break;
        }
        if (*ch == document::kPageBreak) {
            writePrompt(shell, attrs.breakPrompt, kContinuePrompt);
            FlushKeys(shell);
            screen.clearWindow();
            screen.setAttribute(attrs.afterBreak);
        } else if (*ch == document::kEmphasisOn) {
            screen.setAttribute(attrs.emphasis);
        } else if (*ch == ' ') {
            screen.setAttribute(attrs.normal);
            screen.write(' ');
        } else {
            screen.write(*ch);
        }
    }
    writePrompt(shell, attrs.closingPrompt, kContinuePrompt);
    if (!endedByEsc) shell.console.readKey();
    if (file->failed()) showFileProblem(shell, name, "the document could not be read to its end");
}

void AcceptTerms(Shell& shell) {
    auto& console = shell.console;
    writePrompt(shell, PaletteOf(shell).termsPrompt, kTermsPrompt);
    console.discardPendingKeys();
    const std::uint8_t first = console.readKey();
    std::optional<std::uint8_t> second;
    while (console.keyPressed()) {
        const std::uint8_t code = console.readKey();
        if (!second) second = code;
    }
    if (first == 0 && second == console::scan::kF7) {
        shell.screen().clearWindow();
        return;
    }
    console.discardPendingKeys();
    console.setTextMode(shell.display.MonoDisplay ? console::VideoMode::kMonoText
                                                  : console::VideoMode::kColourText);
    auto& screen = shell.screen();
    screen.setAttribute(PaletteOf(shell).terminated);
    screen.write(kTerminated);
    screen.write("\r\n");
    console.delay(2000);
    CursorOn(shell);
    console.endProgram(0);
}

void WriteCopyrightLine(Shell& shell) {
    WriteCentredLine(shell, kCopyrightRow, PaletteOf(shell).titleLine, kCopyrightLine);
}

}  // namespace kestravon::shell
