/*
 * Loops over three steps: draw the inputs so far, wait for the next one, describe it. Described
 * turns a console::SeenInput into a ShownInput, and the screen, the record line and the test for
 * leaving all read that one description, so they cannot disagree. InitDisplayMode runs before the
 * first Draw, which takes its colours from the program. The loop has no exit of its own: it ends
 * through the back-end's EndProgram.
 */
#include "app/key_tester.h"

#include <deque>
#include <string>

#include "app/catalog_actions.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/key_names.h"
#include "console/terminal_colours.h"
#include "shell/cursor_shape.h"
#include "shell/frame.h"
#include "shell/program.h"
#include "shell/screen_layout.h"
#include "shell/screen_writing.h"
#include "shell/startup.h"

namespace kestravon::app {

namespace {

// The marks a terminal puts around pasted text in bracketed paste mode. Described compares them
// with the whole of an input's bytes, so each mark has to arrive as an input of its own.
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

struct ShownInput {
    std::string bytes;
    std::string codes;
    std::string name;
    int decidedAfterMs;
};

// The codes start as "-" and change only for a real key, so bytes that are no key can never match
// the codes that Leaves looks for.
ShownInput Described(const console::SeenInput& input) {
    const console::ParsedKey& parsed = input.parsed;
    ShownInput shown{parsed.bytes, "-", "", input.decidedAfterMs};
    if (parsed.kind == console::ParsedKey::Kind::kKey) {
        shown.codes = console::DosCodes(parsed.key);
        shown.name = console::KeyName(parsed.key);
        if (input.pasted) shown.name += " (pasted)";
    } else if (parsed.bytes == kPasteStart) {
        shown.name = "a paste begins";
    } else if (parsed.bytes == kPasteEnd) {
        shown.name = "the paste ends";
    } else {
        shown.name = input.pasted ? "not a key (pasted)" : "not a key";
    }
    return shown;
}

// What the catalog makes of this terminal, in one line of the screen's width.
std::string TerminalLine(const console::TerminalBackend& backend) {
    const auto& environment = backend.Environment();
    const auto size = backend.Size();
    std::string line =
        "TERM=" + environment.term + "  " + std::to_string(size.columns) + " x " +
        std::to_string(size.rows) + "  " +
        std::string(console::ColourDepthName(backend.ColourDepthInUse())) +
        "  pictures: " + std::string(console::PictureProtocolName(backend.PictureProtocolInUse()));
    if (!environment.utf8) line += "  ASCII only";
    // Cut at the screen's width because TERM can be of any length; what is lost is the tail, the
    // picture protocol first.
    return line.substr(0, console::kColumns);
}

// Does nothing without a record. Each line is flushed at once, so a reader can follow the file
// while the tester still runs.
void Record(std::FILE* record, const std::string& line) {
    if (!record) return;
    std::fputs((line + "\n").c_str(), record);
    std::fflush(record);
}

// Screen columns counted from 1. A field is as wide as the distance to the next column less one
// blank: the bytes get 42 - 4 - 1 = 37 characters.
constexpr int kColumnBytes = 4;
constexpr int kColumnCodes = 42;
constexpr int kColumnName = 52;
constexpr int kColumnMs = 72;

void Draw(shell::Program& program, const std::string& terminalLine,
          const std::deque<ShownInput>& shown, int rows) {
    const shell::Palette& palette = shell::PaletteOf(program);
    const std::uint8_t box = palette.document.normal;
    const std::uint8_t heading = palette.document.emphasis;
    auto& screen = program.Screen();
    screen.SetWindow(1, 1, console::kColumns, console::kRows);
    screen.SetAttribute(palette.cleared);
    screen.ClearWindow();
    shell::WriteCentredLine(program, shell::kTitleRow, palette.titleLine,
                            "KESTRAVON key tester: what the catalog receives");
    const shell::Frame frame{
        .left = 1, .top = 2, .width = console::kColumns - 2, .height = rows + 2};
    frame.DrawTopBorder(program, box);
    for (int row = 1; row <= frame.height; ++row) frame.DrawRow(program, row, box);
    frame.DrawBottom(program, box);
    shell::WriteAt(program, kColumnBytes, 3, heading, "Bytes received");
    shell::WriteAt(program, kColumnCodes, 3, heading, "DOS code");
    shell::WriteAt(program, kColumnName, 3, heading, "Taken for");
    shell::WriteAt(program, kColumnMs, 3, heading, "after");
    // Fills the list from the bottom. With 17 rows and 3 inputs the first goes to row 5 + 17 - 3 =
    // 19 and the newest to row 21; a full list starts at row 5, below the headings. More inputs
    // than rows would run up into the headings.
    int row = 5 + rows - static_cast<int>(shown.size());
    for (const ShownInput& input : shown) {
        std::string bytes = console::ShownBytes(input.bytes);
        constexpr std::size_t kBytesWidth = kColumnCodes - kColumnBytes - 1;
        // Text over 37 characters keeps its first 34 and gets three dots, which fills the field
        // exactly.
        if (bytes.size() > kBytesWidth) bytes = bytes.substr(0, kBytesWidth - 3) + "...";
        shell::WriteAt(program, kColumnBytes, row, box, bytes);
        shell::WriteAt(program, kColumnCodes, row, box, input.codes);
        // Converted before it is cut: CP437 has one byte per character, while a cut in UTF-8 could
        // split a character. The name gets 72 - 52 - 1 = 19 characters.
        shell::WriteAt(program, kColumnName, row, box,
                       console::Utf8ToCp437(input.name).substr(0, kColumnMs - kColumnName - 1));
        shell::WriteAt(program, kColumnMs, row, box, std::to_string(input.decidedAfterMs) + " ms");
        ++row;
    }
    shell::WriteCentredLine(program, console::kRows - 1, palette.cleared,
                            std::string("Press keys to see what they send.  ") + kKeyTesterLeaving);
    shell::WriteCentredLine(program, console::kRows, palette.titleLine, terminalLine);
    shell::CursorOff(program);
    program.console.Present();
}

// before is null for the first input, so a single Esc at the start does not leave. Any other input
// between two Escs starts the count again.
bool Leaves(const ShownInput& input, const ShownInput* before) {
    if (input.codes == "3") return true;  // Ctrl+C
    return input.codes == "27" && before && before->codes == "27";
}

}  // namespace

void RunKeyTester(console::TerminalBackend& backend, std::FILE* record) {
    console::Console console(backend, console::CatalogDir("."));
    CatalogActions actions;
    shell::Program program(console, actions);
    shell::InitDisplayMode(program, {});
    // The rows of the box that list inputs, the newest at the bottom.
    constexpr int kListedRows = 17;
    const std::string terminalLine = TerminalLine(backend);
    const auto& environment = backend.Environment();
    Record(record, "# " + terminalLine + "  COLORTERM=" + environment.colorTerm);
    std::deque<ShownInput> shown;
    for (;;) {
        // The terminal line is made afresh for each drawing, so a changed size shows up; the
        // record keeps the one taken at the start.
        Draw(program, TerminalLine(backend), shown, kListedRows);
        const auto input = backend.NextInput(true);
        if (!input) continue;
        const ShownInput described = Described(*input);
        Record(record, console::HexBytes(described.bytes) + "\t" +
                           console::ShownBytes(described.bytes) + "\t" + described.codes + "\t" +
                           described.name + "\t" + std::to_string(described.decidedAfterMs));
        // Decided before the input joins the list: afterwards back() would be this same input, and
        // one Esc would count as two. Pasted input never leaves, even if it holds Ctrl+C.
        const bool leaving =
            !input->pasted && Leaves(described, shown.empty() ? nullptr : &shown.back());
        shown.push_back(described);
        // Keeps the list within the rows that Draw counts on.
        if (shown.size() > static_cast<std::size_t>(kListedRows)) shown.pop_front();
        if (leaving) {
            // Closed first, because EndProgram is the end of the run and nothing after it would
            // close the record.
            if (record) std::fclose(record);
            backend.EndProgram(0, "");
        }
    }
}

}  // namespace kestravon::app
