// The real program's own ways out, on a real terminal emulator: the refused terms and a
// start-up that fails on a missing file both hand the terminal back as it was found, and
// what the program has to say stands on the user's screen afterwards.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/e2e/vterm_pty.h"

namespace kestravon::e2e {
namespace {

// Both tests run the built program as a child on an emulated terminal and judge it from outside,
// by its exit status, the terminal's modes and the text left in its rows. Where keys are needed,
// each is sent only once the screen it answers is showing. The exit status is collected before the
// terminal is inspected, so the checks see its final state.
const std::filesystem::path kBinary = KESTRAVON_BINARY_DIR;

std::unique_ptr<VtermPty> startProgram(const std::filesystem::path& catalog) {
    return std::make_unique<VtermPty>(
        std::vector<std::string>{(kBinary / "kestravon").string(), "--catalog=" + catalog.string()},
        terminalEnvironment("xterm-256color"));
}

// Searches row by row, counting rows from 1, so a text that wraps onto the next row is not found.
bool showing(const VtermPty& terminal, const std::string& text) {
    for (int row = 1; row <= 25; ++row) {
        if (terminal.rowText(row).find(text) != std::string::npos) return true;
    }
    return false;
}

::testing::AssertionResult leftAsFound(VtermPty& terminal) {
    termios settings{};
    // Raw mode clears these three flags, so one still missing means line editing, echo or signal
    // keys were not given back.
    if (tcgetattr(terminal.masterFd(), &settings) != 0 || !(settings.c_lflag & ICANON) ||
        !(settings.c_lflag & ECHO) || !(settings.c_lflag & ISIG)) {
        return ::testing::AssertionFailure() << "terminal still in raw mode";
    }
    if (terminal.altScreen()) return ::testing::AssertionFailure() << "alternate screen";
    if (!terminal.cursorVisible()) return ::testing::AssertionFailure() << "cursor hidden";
    return ::testing::AssertionSuccess();
}

TEST(ProgramExit, RefusedTermsEndWithTheTerminalAsFound) {
    auto terminal = startProgram(kBinary / "catalog");
    // These are the first two bytes of UTF-8 block glyphs, such as U+2588 (E2 96 88), so any of
    // them counts as the picture.
    ASSERT_TRUE(terminal->waitFor([&] { return showing(*terminal, "\xe2\x96"); }));
    terminal->character('x');  // ends the picture
    ASSERT_TRUE(terminal->waitFor([&] { return showing(*terminal, "NOTICE"); }));
    terminal->character(' ');
    ASSERT_TRUE(terminal->waitFor([&] { return showing(*terminal, "Press [F7]"); }));
    terminal->character('n');
    ASSERT_TRUE(terminal->waitFor([&] { return showing(*terminal, "Program Terminated"); }));
    const auto status = terminal->waitForExit(5000);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(leftAsFound(*terminal));
}

TEST(ProgramExit, AFailedStartUpIsReportedOnTheRestoredTerminal) {
    const std::filesystem::path catalog =
        std::filesystem::path(::testing::TempDir()) / ("no_help_" + std::to_string(getpid()));
    // A leftover directory would make the copy fail, since by default it refuses to overwrite
    // existing files.
    std::filesystem::remove_all(catalog);
    std::filesystem::copy(kBinary / "catalog", catalog);
    std::filesystem::remove(catalog / "ts.hlp");
    auto terminal = startProgram(catalog);
    const auto status = terminal->waitForExit(5000);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
    EXPECT_TRUE(leftAsFound(*terminal));
    EXPECT_TRUE(showing(*terminal, "kestravon: ts.hlp")) << terminal->rowText(1);
    std::filesystem::remove_all(catalog);
}

}  // namespace
}  // namespace kestravon::e2e
