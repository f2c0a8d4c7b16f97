#pragma once
// The information form over a fixture catalog: menus 7 and 8 as the sample catalog has
// them, numbered help pages, and a printer that appends to a file in the catalog folder.

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "mailform/mail_form.h"
#include "tests/shell/shell_harness.h"
#include "tests/support/temp_dir.h"

namespace kestravon::testing {

inline console::PrinterSettings PrinterFile(const std::filesystem::path& path) {
    return console::PrinterSettings{console::PrinterSettings::Kind::kFile, path.string(), {}};
}

// Made before the shell, whose console is given the printer.
struct PrinterFolder {
    TempDir printerDir;
    std::filesystem::path PrintoutPath() const { return printerDir.Path() / "printout.prn"; }
};

struct FormHarness : PrinterFolder, ShellHarness {
    explicit FormHarness(bool mono = false,
                         const std::optional<console::PrinterSettings>& printer = {})
        : ShellHarness(mono, false, printer.value_or(PrinterFile(PrintoutPath()))) {
        program.Menus.Set(mailform::kFormMenu, Panel("Information Form", 48, 6,
                                                     {{"Print the Form", 151},
                                                      {"Edit the Form Again", 152},
                                                      {"Leave the Form", 153}}));
        program.Menus.Set(
            mailform::kPrinterErrorMenu,
            Panel("Printer Not Ready", 20, 16, {{"Try Again", 152}, {"Cancel Printing", 151}}));
        const auto pages = NumberedHelpPages(25);
        for (int k = 1; k <= 25; ++k)
            program.HelpPages.Set(k, pages[static_cast<std::size_t>(k - 1)]);
    }

    std::string Printout() const {
        std::ifstream in(PrintoutPath(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Runs the form with a key script; false when the script ran dry first.
    bool RunForm(std::string_view keys) {
        backend.Type(keys);
        try {
            mailform::RunMailForm(program);
        } catch (const console::ProgramExit& exit) {
            ADD_FAILURE() << "the form did not end: " << (exit.outOfKeys ? "out of keys" : "exit");
            return false;
        }
        return true;
    }

    static bool FrameShows(const console::Frame& frame, std::string_view text) {
        for (int r = 1; r <= console::kRows; ++r) {
            if (frame.RowText(r).find(text) != std::string::npos) return true;
        }
        return false;
    }
    // True when some presented frame showed the text on some row.
    bool Shown(std::string_view text) const { return FramesShowing(text) > 0; }
    int FramesShowing(std::string_view text) const {
        int count = 0;
        for (const auto& frame : backend.Frames()) count += FrameShows(frame, text) ? 1 : 0;
        return count;
    }
    // How often the text came onto the screen: a run of frames showing it counts once.
    int Appearances(std::string_view text) const {
        int count = 0;
        bool before = false;
        for (const auto& frame : backend.Frames()) {
            const bool now = FrameShows(frame, text);
            if (now && !before) ++count;
            before = now;
        }
        return count;
    }
};

}  // namespace kestravon::testing
