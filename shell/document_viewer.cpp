/*
 * Streams a document character by character into the working window, acting on marker bytes as
 * they arrive, and asks for acceptance of the terms. The text colour is state held by the screen:
 * a marker or a space changes it for whatever is written next. AcceptTerms returns to its caller
 * on F7 and otherwise takes the program down through a last message.
 */
#include "shell/document_viewer.h"

#include <optional>
#include <string>

#include "shell/cursor_shape.h"
#include "shell/document_format.h"
#include "shell/flush_keys.h"
#include "shell/message_box.h"
#include "shell/screen_layout.h"
#include "shell/screen_writing.h"

namespace kestravon::shell {

namespace {

constexpr std::string_view kContinuePrompt = "\xAE Press any key to continue \xAF";
constexpr std::string_view kTermsPrompt =
    "Press [F7] if you accept these terms, or any other key to exit to DOS";
constexpr std::string_view kTerminated = "Program Terminated...  Returning to DOS.";

// The prompts stand centred on the working area's last row.
void WritePrompt(Program& program, std::uint8_t attr, std::string_view prompt) {
    WriteAt(program, CentredColumn(prompt), kWorkingAreaLastRow, attr, prompt);
}

}  // namespace

void ShowDocument(Program& program, std::string_view name) {
    // A name the catalog does not have leaves the screen untouched and says nothing; a file that
    // is found but cannot be opened gets a message box.
    if (!program.console.Catalog().Find(name)) return;
    auto file = console::TextFile::Open(program.console.Catalog(), name);
    if (!file) {
        ShowFileProblem(program, name, "the document cannot be opened");
        return;
    }
    auto& screen = program.Screen();
    const DocumentColours& attrs = PaletteOf(program).document;
    SetWorkingWindow(program);
    screen.SetAttribute(attrs.normal);
    screen.ClearWindow();

    bool endedByEsc = false;
    while (auto ch = file->ReadChar()) {
        if (*ch == document::kEnd) {
            // The end marker is not text: nothing is drawn for it.
            endedByEsc = true;
            break;
        }
        if (*ch == document::kPageBreak) {
            WritePrompt(program, attrs.breakPrompt, kContinuePrompt);
            FlushKeys(program);
            screen.ClearWindow();
            // This colour lasts until the first space or emphasis marker of the new page, since
            // both set another one.
            screen.SetAttribute(attrs.afterBreak);
        } else if (*ch == document::kEmphasisOn) {
            screen.SetAttribute(attrs.emphasis);
        } else if (*ch == ' ') {
            // The colour changes before the space is written, so emphasis covers one word and the
            // space behind it is already normal. A phrase needs a marker before each of its words.
            screen.SetAttribute(attrs.normal);
            screen.Write(' ');
        } else {
            screen.Write(*ch);
        }
    }
    // The prompt is drawn after an end marker too, but then the function returns without waiting,
    // leaving the prompt on the screen.
    WritePrompt(program, attrs.closingPrompt, kContinuePrompt);
    if (!endedByEsc) program.console.ReadKey();
    // A read error and the end of the file both end the loop, so the two are told apart here, once
    // the text that could be read has been shown.
    if (file->Failed()) ShowFileProblem(program, name, "the document could not be read to its end");
}

void AcceptTerms(Program& program) {
    auto& console = program.console;
    WritePrompt(program, PaletteOf(program).termsPrompt, kTermsPrompt);
    // Keys typed ahead while the notice was showing must not answer the terms.
    console.DiscardPendingKeys();
    const std::uint8_t first = console.ReadKey();
    std::optional<std::uint8_t> second;
    // A function key arrives as two codes, 0 and then its scan code. The loop empties the queue
    // but keeps just the first code after the 0, so F7 is recognised even when more keys follow
    // it.
    while (console.KeyPressed()) {
        const std::uint8_t code = console.ReadKey();
        if (!second) second = code;
    }
    if (first == 0 && second == console::scan::kF7) {
        program.Screen().ClearWindow();
        return;
    }
    console.DiscardPendingKeys();
    console.SetTextMode(program.display.MonoDisplay ? console::VideoMode::kMonoText
                                                    : console::VideoMode::kColourText);
    auto& screen = program.Screen();
    screen.SetAttribute(PaletteOf(program).terminated);
    screen.Write(kTerminated);
    screen.Write("\r\n");
    console.Delay(2000);
    // The cursor shape is put back before the program ends, so that the user has a visible cursor
    // afterwards.
    CursorOn(program);
    console.EndProgram(0);
}

void WriteCopyrightLine(Program& program) {
    WriteCentredLine(program, kCopyrightRow, PaletteOf(program).titleLine, kCopyrightLine);
}

}  // namespace kestravon::shell
