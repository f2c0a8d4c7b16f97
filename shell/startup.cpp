/*
 * Sets the display flags, plays the opening screens and hands control to the top menu. RunProgram
 * fixes the order: flags first, then the opening sequence, which loads the start-up files before
 * it draws, then the menu. All the steps share one Program, which holds the flags, the tables and
 * the console.
 */
#include "shell/startup.h"

#include <cstdlib>

#include "console/text_helpers.h"
#include "shell/catalog_files.h"
#include "shell/cursor_shape.h"
#include "shell/document_viewer.h"
#include "shell/help.h"
#include "shell/menus.h"
#include "shell/pictures.h"
#include "shell/screen_layout.h"
#include "shell/startup_files.h"

namespace kestravon::shell {

bool IsMonochromeArgument(std::string_view argument) {
    // The empty test comes first because front() on an empty view is undefined. "mono" matches,
    // "/m" does not.
    return !argument.empty() && console::AsciiUpper(argument.front()) == 'M';
}

void InitDisplayMode(Program& program, std::span<const std::string_view> arguments) {
    program.display.MonoDisplay =
        program.console.StartupVideoMode() == console::VideoMode::kMonoText;
    program.display.ForceMono = false;
    for (std::string_view argument : arguments) {
        if (IsMonochromeArgument(argument)) program.display.ForceMono = true;
    }
}

void OpeningSequence(Program& program) {
    auto& screen = program.Screen();
    // Loading comes before any drawing, as a damaged file ends the program here. It also fills the
    // help pages that ShowHelp draws from below.
    LoadStartupFiles(program);
    ShowPicture(program, kManufacturerPicture);
    CursorOff(program);
    WriteCopyrightLine(program);
    ShowDocument(program, kNoticeDocumentName);
    AcceptTerms(program);
    const Palette& palette = PaletteOf(program);
    screen.SetAttribute(palette.cleared);
    screen.ClearWindow();
    screen.SetAttribute(palette.welcomePage);
    ShowHelp(program, kWelcomeHelpPage);
    WriteCentredLine(program, kTitleRow, palette.titleLine, kTitleLine);
    CursorOff(program);
}

void RunProgram(Program& program, std::span<const std::string_view> arguments) {
    InitDisplayMode(program, arguments);
    OpeningSequence(program);
    RunMenu(program, 1);
    // The top menu cannot be closed; should it ever return, end as the quit path does.
    program.console.EndProgram(0);
}

}  // namespace kestravon::shell
