#include "shell/startup.h"

#include <cctype>
#include <cstdlib>

#include "shell/catalog_files.h"
#include "shell/document_viewer.h"
#include "shell/help.h"
#include "shell/menus.h"
#include "shell/pictures.h"
#include "shell/screen_layout.h"
#include "shell/screen_services.h"
#include "shell/startup_files.h"

namespace kestravon::shell {

bool isMonochromeArgument(std::string_view argument) {
    return !argument.empty() && std::toupper(static_cast<unsigned char>(argument.front())) == 'M';
}

void InitDisplayMode(Shell& shell, std::span<const std::string_view> arguments) {
    shell.display.MonoDisplay = shell.console.startupVideoMode() == console::VideoMode::kMonoText;
    shell.display.ForceMono = false;
    for (std::string_view argument : arguments) {
        if (isMonochromeArgument(argument)) shell.display.ForceMono = true;
    }
}

void OpeningSequence(Shell& shell) {
    auto& screen = shell.screen();
    LoadStartupFiles(shell);
    ShowPicture(shell, kManufacturerPicture);
    CursorOff(shell);
    WriteCopyrightLine(shell);
    ShowDocument(shell, kNoticeDocumentName);
    AcceptTerms(shell);
    const Palette& palette = PaletteOf(shell);
    screen.setAttribute(palette.cleared);
    screen.clearWindow();
    screen.setAttribute(palette.welcomePage);
    ShowHelp(shell, kWelcomeHelpPage);
    WriteCentredLine(shell, kTitleRow, palette.titleLine, kTitleLine);
    CursorOff(shell);
}

void runProgram(Shell& shell, std::span<const std::string_view> arguments) {
    InitDisplayMode(shell, arguments);
    OpeningSequence(shell);
    RunMenu(shell, 1);
    // The top menu cannot be closed; should it ever return, end as the quit path does.
    shell.console.endProgram(0);
}

}  // namespace kestravon::shell
