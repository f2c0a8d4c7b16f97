// The real program with the sample catalog on a real terminal emulator: its own ways out
// (the refused terms, a start-up that fails on a missing file) hand the terminal back as
// it was found, with what the program has to say on the user's screen afterwards; and
// what a terminal sends besides keys (late answers, pastes, bursts) never acts as keys.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/daemons/proc_status.h"
#include "tests/e2e/screen_check.h"
#include "tests/e2e/vterm_pty.h"
#include "tests/support/catalog_picture.h"

namespace kestravon::e2e {
namespace {

const std::filesystem::path kBinary = KESTRAVON_BINARY_DIR;

std::unique_ptr<VtermPty> StartProgram(const std::filesystem::path& catalog,
                                       const std::string& term = "xterm-256color",
                                       EmulatedTerminal emulated = {}) {
    return std::make_unique<VtermPty>(
        std::vector<std::string>{(kBinary / "kestravon").string(), "--catalog=" + catalog.string()},
        TerminalEnvironment(term), 80, 25, emulated);
}

bool Showing(const VtermPty& terminal, const std::string& text) {
    return testing::ScreenShows(terminal, text);
}

// Through the picture, the notice and the terms to the top menu, then into the Mail/Fax
// submenu.
void OpenMailFaxMenu(VtermPty& terminal) {
    ASSERT_TRUE(terminal.WaitFor([&] { return Showing(terminal, "Press [F7]"); }));
    ASSERT_TRUE(terminal.WaitUntilIdle());  // the terms throw away what was typed ahead
    terminal.FunctionKey(7);
    ASSERT_TRUE(terminal.WaitFor([&] { return Showing(terminal, "Spring 1990"); }));
    terminal.Character('m');
    terminal.Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(terminal.WaitFor([&] { return Showing(terminal, "Fill in the Form"); }));
}

void PassPictureAndNotice(VtermPty& terminal) {
    ASSERT_TRUE(terminal.WaitFor([&] { return Showing(terminal, "\xe2\x96"); }));
    terminal.Character('x');
    ASSERT_TRUE(terminal.WaitFor([&] { return Showing(terminal, "NOTICE"); }));
    terminal.Character(' ');
}

// With its input or its output not a terminal the program says what it needs and draws
// nothing.
TEST(ProgramTerminal, WithoutATerminalItSaysSoAndEndsWithStatus1) {
    const std::string program = "TERM=xterm-256color '" + (kBinary / "kestravon").string() +
                                "' --catalog='" + (kBinary / "catalog").string() + "'";
    for (const std::string& redirection :
         {std::string(" < /dev/null"), std::string(" > /dev/null")}) {
        SCOPED_TRACE(redirection);
        const std::string command = "( " + program + redirection + " ) 2>&1; echo \"status $?\"";
        std::string output;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[512];
            while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) {
                output.append(buffer, got);
            }
            ::pclose(pipe);
        }
        EXPECT_EQ(output,
                  "kestravon: needs a terminal: standard input and output must be a terminal\n"
                  "status 1\n");
    }
}

TEST(ProgramTerminal, RefusedTermsEndWithTheTerminalAsFound) {
    auto terminal = StartProgram(kBinary / "catalog");
    PassPictureAndNotice(*terminal);
    ASSERT_TRUE(terminal->WaitFor([&] { return Showing(*terminal, "Press [F7]"); }));
    ASSERT_TRUE(terminal->WaitUntilIdle());  // the terms throw away what was typed ahead
    terminal->Character('n');
    ASSERT_TRUE(terminal->WaitFor([&] { return Showing(*terminal, "Program Terminated"); }));
    const auto status = terminal->WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(TerminalLeftAsFound(*terminal));
}

TEST(ProgramTerminal, AFailedStartUpIsReportedOnTheRestoredTerminal) {
    const std::filesystem::path catalog =
        std::filesystem::path(::testing::TempDir()) / ("no_help_" + std::to_string(getpid()));
    std::filesystem::remove_all(catalog);
    std::filesystem::copy(kBinary / "catalog", catalog);
    std::filesystem::remove(catalog / "ts.hlp");
    auto terminal = StartProgram(catalog);
    const auto status = terminal->WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
    EXPECT_TRUE(TerminalLeftAsFound(*terminal));
    EXPECT_TRUE(Showing(*terminal, "kestravon: ts.hlp")) << terminal->RowText(1);
    std::filesystem::remove_all(catalog);
}

TEST(ProgramTerminal, ALateLongAnswerToTheStartUpQueryLeavesThePictureStanding) {
    auto terminal = StartProgram(kBinary / "catalog");
    // A slow link: the device-attributes answer comes after the query's wait.
    terminal->Intercept([](std::string& bytes) -> std::string {
        if (const auto at = bytes.find("\x1b[c"); at != std::string::npos) bytes.erase(at, 3);
        return "";
    });
    ASSERT_TRUE(terminal->WaitFor([&] { return Showing(*terminal, "\xe2\x96"); }));
    ASSERT_TRUE(terminal->WaitUntilIdle());  // the picture stands, the query's wait is over
    terminal->Type("\x1b[?64;1;2;4;6;9;15;16;17;18;21;22;28c");  // 37 bytes
    terminal->Type("\x1b[" + std::string(38, ';') + "20H");      // and a long report
    ASSERT_TRUE(terminal->WaitUntilIdle());                      // taken, and nothing done
    EXPECT_TRUE(Showing(*terminal, "\xe2\x96"));
    EXPECT_FALSE(Showing(*terminal, "NOTICE"));
    terminal->Character('x');
    EXPECT_TRUE(terminal->WaitFor([&] { return Showing(*terminal, "NOTICE"); }));
}

// One program serves one visitor among many on a machine: it draws the picture on its own
// thread, where the picture library would otherwise start a pool as large as the machine's
// cores (which then lingers for seconds), in block characters and at full resolution alike.
TEST(ProgramTerminal, ThePictureIsDrawnWithoutThreadsOfItsOwn) {
    for (const bool sixel : {false, true}) {
        SCOPED_TRACE(sixel ? "sixel" : "block characters");
        auto terminal = StartProgram(kBinary / "catalog");
        if (sixel) {
            // libvterm draws no sixel: answer the device attributes as a sixel terminal would.
            terminal->Intercept([](std::string& bytes) -> std::string {
                const auto at = bytes.find("\x1b[c");
                if (at == std::string::npos) return "";
                bytes.erase(at, 3);
                return "\x1b[6;20;10t\x1b[?62;4;22c";
            });
        }
        ASSERT_TRUE(terminal->WaitFor([&] {
            return sixel ? terminal->Written().find("\x1bP0;1;0q") != std::string::npos
                         : testing::PictureShown(*terminal);
        })) << terminal->Written().size()
            << " bytes written, no picture";
        EXPECT_EQ(daemons::ThreadsOf(terminal->Pid()), 1);
        terminal->Character('x');
        ASSERT_TRUE(terminal->WaitFor([&] { return Showing(*terminal, "NOTICE"); }));
        EXPECT_EQ(daemons::ThreadsOf(terminal->Pid()), 1);
    }
}

TEST(ProgramTerminal, APasteAndABurstOfKeysInAMenuAreTypedNotObeyed) {
    auto terminal = StartProgram(kBinary / "catalog");
    PassPictureAndNotice(*terminal);
    OpenMailFaxMenu(*terminal);
    // Esc bytes and arrows inside a long paste: the submenu stays open.
    terminal->Type("\x1b[200~" + std::string(3000, 'z') + "\x1b\x1b\x1b[A\x1b\x1b[201~");
    ASSERT_TRUE(terminal->WaitUntilIdle());
    EXPECT_TRUE(Showing(*terminal, "Fill in the Form"));
    // A thousand arrows typed ahead in one burst, then a real Esc: all taken, in order.
    std::string burst;
    for (int i = 0; i < 1000; ++i) burst += "\x1b[B";
    terminal->Type(burst);
    terminal->Key(VTERM_KEY_ESCAPE);
    EXPECT_TRUE(terminal->WaitFor([&] { return !Showing(*terminal, "Fill in the Form"); }));
    EXPECT_TRUE(Showing(*terminal, "Spring 1990"));
}

// Alt+7 for F7 where the terminal keeps its F-keys: here tmux inside an xterm as it comes,
// which passes the eight-bit form on.
TEST(ProgramTerminal, AltSevenAcceptsTheTermsInsideTmuxInsideXterm) {
    auto terminal = StartProgram(kBinary / "catalog", "tmux-256color");
    PassPictureAndNotice(*terminal);
    ASSERT_TRUE(terminal->WaitFor([&] { return Showing(*terminal, "Press [F7]"); }));
    ASSERT_TRUE(terminal->WaitUntilIdle());  // the terms throw away what was typed ahead
    terminal->Character('7', VTERM_MOD_ALT);
    EXPECT_TRUE(terminal->WaitFor([&] { return Showing(*terminal, "Spring 1990"); }));
    EXPECT_NE(terminal->Written().find("\xe2\x94"), std::string::npos);
}

// What a user pastes into a field arrives as text in every terminal that brackets a paste
// when asked, whether or not its terminfo entry says so.
class PasteIntoAField : public ::testing::TestWithParam<const char*> {};

TEST_P(PasteIntoAField, NothingInItActsAsAKey) {
    auto terminal = StartProgram(kBinary / "catalog", GetParam(), {.eightBitAlt = false});
    PassPictureAndNotice(*terminal);
    OpenMailFaxMenu(*terminal);
    terminal->Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(terminal->WaitFor([&] { return Showing(*terminal, "Mail/Fax Information Form"); }));
    // The date fills its field, which moves on to the name.
    for (char ch : std::string("12/22/26")) terminal->Character(static_cast<unsigned char>(ch));
    ASSERT_TRUE(terminal->WaitFor([&] { return Showing(*terminal, "Name: _"); }));
    terminal->Paste(
        "AB\x1b"
        "CD\x7f"
        "E");
    // The text, and the field's drawn cursor after it.
    EXPECT_TRUE(terminal->WaitFor([&] { return Showing(*terminal, "Name: ABCDE\u2584_"); }));
    EXPECT_FALSE(Showing(*terminal, "Print the Form"));
}

INSTANTIATE_TEST_SUITE_P(Terminals, PasteIntoAField,
                         ::testing::Values("xterm-256color", "xterm-kitty", "screen",
                                           "screen.xterm-256color", "tmux-256color"),
                         [](const auto& param) {
                             std::string name = param.param;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char ch) {
                                     return !std::isalnum(static_cast<unsigned char>(ch));
                                 },
                                 '_');
                             return name;
                         });

TEST(ProgramTerminal, APasteIntoTheFormIsTypedIntoItsFields) {
    auto terminal = StartProgram(kBinary / "catalog");
    PassPictureAndNotice(*terminal);
    OpenMailFaxMenu(*terminal);
    terminal->Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(terminal->WaitFor([&] { return Showing(*terminal, "Mail/Fax Information Form"); }));
    for (char ch : std::string("12/22/26")) terminal->Character(static_cast<unsigned char>(ch));
    // Esc (the form's menu), an arrow and a Backspace inside the paste do nothing; its line
    // end moves on to the next field as Enter does.
    terminal->Type("\x1b[200~Ann\x1b\x1b[A\x7f Example\nEngineer\x1b[201~");
    EXPECT_TRUE(terminal->WaitFor([&] { return Showing(*terminal, "Title: Engineer"); }));
    EXPECT_TRUE(Showing(*terminal, "Name: Ann Example_"));
    EXPECT_FALSE(Showing(*terminal, "Print the Form"));
}

}  // namespace
}  // namespace kestravon::e2e
