// The real terminal back-end inside a real terminal emulator: the probe program runs the
// Console on a TerminalBackend in a pseudo-terminal whose other side is libvterm. What
// libvterm shows is compared with the screen model the probe drew, keys typed into
// libvterm must arrive as DOS codes, and every way out must leave the terminal as it was.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/terminal_colours.h"
#include "tests/e2e/probe/probe_screen.h"
#include "tests/e2e/screen_check.h"
#include "tests/e2e/vterm_pty.h"
#include "tests/support/table_case.h"

namespace kestravon::e2e {
namespace {

using console::ColourDepth;

struct TerminalCase {
    const char* name;
    std::map<std::string, std::string> env;
    ColourDepth depth;
    bool ascii = false;  // the locale is not UTF-8: ASCII look-alikes
};

void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

class ProbeRun {
  public:
    explicit ProbeRun(const std::map<std::string, std::string>& env, int columns = 80,
                      int rows = 25, EmulatedTerminal emulated = {})
        : logPath_(MakeLogPath()),
          terminal_({KESTRAVON_TERMINAL_PROBE, logPath_}, env, columns, rows, emulated) {}
    // The probe run by a shell command; {probe} and {log} stand for the probe and its log.
    ProbeRun(const std::map<std::string, std::string>& env, const std::string& shellCommand)
        : logPath_(MakeLogPath()),
          terminal_({"/bin/sh", "-c", Expand(shellCommand, logPath_)}, env) {}
    ~ProbeRun() { std::remove(logPath_.c_str()); }

    VtermPty& Terminal() { return terminal_; }

    std::string Log() const {
        std::ifstream file(logPath_);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    bool Logged(const std::string& line) const {
        return ("\n" + Log()).find("\n" + line + "\n") != std::string::npos;
    }
    testing::Waited WaitForLog(const std::string& line) {
        testing::Waited waited = terminal_.WaitFor([&] { return Logged(line); });
        if (!waited)
            waited.seen =
                "never logged \"" + line + "\"; the log:\n" + Log() + "the screen:\n" + waited.seen;
        return waited;
    }
    // The number logged after "prefix=" on the line starting with prefix.
    long LogNumber(const std::string& prefix) const {
        const std::string text = Log();
        const auto at = text.find(prefix + "=");
        return at == std::string::npos ? -1 : std::stol(text.substr(at + prefix.size() + 1));
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> lines;
        std::istringstream text(Log());
        for (std::string line; std::getline(text, line);) {
            if (line.rfind("key ", 0) == 0) lines.push_back(line);
        }
        return lines;
    }

    const std::string& LogPath() const { return logPath_; }

  private:
    static std::string Expand(std::string command, const std::string& log) {
        for (const auto& [name, value] :
             {std::pair<std::string, std::string>{"{probe}", KESTRAVON_TERMINAL_PROBE},
              {"{log}", log}}) {
            for (auto at = command.find(name); at != std::string::npos; at = command.find(name)) {
                command.replace(at, name.size(), value);
            }
        }
        return command;
    }
    static std::string MakeLogPath() {
        std::string path = ::testing::TempDir() + "terminal_probe_XXXXXX";
        const int fd = mkstemp(path.data());
        if (fd >= 0) close(fd);
        return path;
    }

    std::string logPath_;
    VtermPty terminal_;
};

console::ScreenModel ProbeScreen() {
    console::ScreenModel model;
    probe::DrawProbeScreen(model);
    return model;
}

class ScreenOnTerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(ScreenOnTerminal, ShowsTheScreenModelsCharactersAndColours) {
    ProbeRun run(GetParam().env);
    ASSERT_TRUE(run.WaitForLog("ready"));
    EXPECT_EQ(run.LogNumber("setup depth"), static_cast<int>(GetParam().depth));
    EXPECT_EQ(run.LogNumber("mono"), GetParam().depth == ColourDepth::kMonochrome ? 1 : 0);
    EXPECT_TRUE(run.Logged(GetParam().ascii ? "glyphs=ascii" : "glyphs=unicode")) << run.Log();
    const console::ScreenModel model = ProbeScreen();
    const bool ascii = GetParam().ascii;
    EXPECT_TRUE(run.Terminal().WaitFor(
        [&] { return ScreenMatches(run.Terminal(), model, GetParam().depth, ascii); }));
    EXPECT_TRUE(ScreenMatches(run.Terminal(), model, GetParam().depth, ascii));
    if (ascii) {
        // Nothing but printable ASCII reached the terminal once it was set up.
        const std::string& written = run.Terminal().Written();
        EXPECT_EQ(std::count_if(written.begin(), written.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; }),
                  0);
    }
    EXPECT_FALSE(run.Terminal().CursorVisible());
    run.Terminal().Type("q");
    const auto status = run.Terminal().WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, ScreenOnTerminal,
    ::testing::Values(
        TerminalCase{"xterm256", TerminalEnvironment("xterm-256color"), ColourDepth::kAnsi16},
        TerminalCase{"truecolour", TerminalEnvironment("xterm-256color", "truecolor"),
                     ColourDepth::kTrueColour},
        TerminalCase{"xterm8", TerminalEnvironment("xterm"), ColourDepth::kAnsi8},
        // 8 colours, and bold not brightened: the shadows must stay grey.
        TerminalCase{"mlterm", TerminalEnvironment("mlterm"), ColourDepth::kAnsi8},
        TerminalCase{"screen", TerminalEnvironment("screen"), ColourDepth::kAnsi8},
        TerminalCase{"tmux", TerminalEnvironment("tmux-256color"), ColourDepth::kAnsi16},
        TerminalCase{"linux", TerminalEnvironment("linux"), ColourDepth::kAnsi8},
        TerminalCase{"nocolor", TerminalEnvironment("xterm-256color", "", "1"),
                     ColourDepth::kMonochrome},
        TerminalCase{"vt100", TerminalEnvironment("vt100"), ColourDepth::kMonochrome},
        TerminalCase{"langC", TerminalEnvironment("xterm-256color", "", "", "C"),
                     ColourDepth::kAnsi16, true},
        TerminalCase{"langUnset", TerminalEnvironment("xterm", "", "", ""), ColourDepth::kAnsi8,
                     true},
        TerminalCase{"latin1Linux", TerminalEnvironment("linux", "", "", "de_DE.ISO-8859-1"),
                     ColourDepth::kAnsi8, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TerminalKeys, ArriveAsDosCodes) {
    ProbeRun run(TerminalEnvironment("xterm-256color"));
    ASSERT_TRUE(run.WaitForLog("ready"));
    VtermPty& terminal = run.Terminal();
    struct Typed {
        std::function<void()> send;
        std::string logged;
    };
    const std::vector<Typed> typed{
        {[&] { terminal.FunctionKey(7, VTERM_MOD_SHIFT); }, "key 0 90"},
        {[&] { terminal.Key(VTERM_KEY_UP); }, "key 0 72"},
        {[&] { terminal.Key(VTERM_KEY_ESCAPE); }, "key 27"},
        {[&] { terminal.Character('k'); }, "key 107"},
        {[&] { terminal.FunctionKey(10, VTERM_MOD_CTRL); }, "key 0 103"},
        {[&] { terminal.Key(VTERM_KEY_ENTER); }, "key 13"},
        {[&] { terminal.Key(VTERM_KEY_BACKSPACE); }, "key 8"},
        {[&] { terminal.Character(U'é'); }, "key 130"},
        // As other terminals send them.
        {[&] { terminal.Type("\x1b[[A"); }, "key 0 59"},   // Linux console F1
        {[&] { terminal.Type("\x1b[11~"); }, "key 0 59"},  // tmux/screen F1
        {[&] { terminal.Type("\x1b[31~"); }, "key 0 90"},  // Linux console Shift+F7
        {[&] {
             terminal.Type(
                 "\x1b"
                 "7");
         },
         "key 0 65"},                                // Alt+7 for F7
        {[&] { terminal.Type("\x03"); }, "key 3"},   // Ctrl-C is a key, not a signal
        {[&] { terminal.Type("\x1a"); }, "key 26"},  // Ctrl-Z too
    };
    std::size_t count = 0;
    for (const auto& key : typed) {
        const auto sent = std::chrono::steady_clock::now();
        key.send();
        ++count;
        ASSERT_TRUE(terminal.WaitFor([&] { return run.Keys().size() >= count; }))
            << "waiting for " << key.logged << "\n"
            << run.Log();
        EXPECT_EQ(run.Keys().back(), key.logged);
        if (key.logged == "key 27") {
            // Esc alone acts after the short time-out, not after a long wait.
            EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(1000));
        }
    }
    EXPECT_EQ(kill(terminal.Pid(), 0), 0);  // still running after Ctrl-C and Ctrl-Z
}

// Alt+digit for F1..F10 as each terminal sends it. xterm and mlterm as they come send the
// digit with its eighth bit set, which the program decodes, and asks for ESC and the digit
// where the terminal answers for the mode; tmux and screen inside them pass the eight-bit
// form on; kitty sends ESC and the digit of itself.
TEST(TerminalKeys, AltDigitsAreFunctionKeysAsEachTerminalSendsThem) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        EmulatedTerminal emulated;
        bool asked;  // meta-sends-escape switched on by the program
    };
    const std::vector<Case> cases{
        {"xterm as it comes", TerminalEnvironment("xterm-256color"), {}, true},
        {"xterm with meta-sends-escape set already",
         TerminalEnvironment("xterm-256color"),
         {.metaSendsEscape = true},
         false},
        {"kitty", TerminalEnvironment("xterm-kitty"), {.eightBitAlt = false}, false},
        {"tmux inside xterm", TerminalEnvironment("tmux-256color"), {}, false},
        {"screen inside xterm", TerminalEnvironment("screen"), {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeRun run(c.env, 80, 25, c.emulated);
        ASSERT_TRUE(run.WaitForLog("ready"));
        VtermPty& terminal = run.Terminal();
        EXPECT_EQ(terminal.Written().find("\x1b[?1036h") != std::string::npos, c.asked);
        terminal.Character('1', VTERM_MOD_ALT);
        terminal.Character('0', VTERM_MOD_ALT);
        ASSERT_TRUE(terminal.WaitFor([&] { return run.Keys().size() >= 2; })) << run.Log();
        EXPECT_EQ(run.Keys(), (std::vector<std::string>{"key 0 59", "key 0 68"}));
        terminal.Type("q");
        ASSERT_TRUE(terminal.WaitForExit());
        EXPECT_TRUE(TerminalLeftAsFound(terminal));
        EXPECT_EQ(terminal.Written().find("\x1b[?1036l") != std::string::npos, c.asked);
    }
    // The bytes themselves: mlterm's and xterm's eight-bit Alt+7 in UTF-8, xterm's Alt+9 in
    // a Latin-1 locale, kitty's Alt+5. The same signs pasted are text.
    ProbeRun run(TerminalEnvironment("mlterm"));
    ASSERT_TRUE(run.WaitForLog("ready"));
    run.Terminal().Type(
        "\xc2\xb7\xb9\x1b"
        "5\x1b[200~\xc2\xb1\xc2\xb0\x1b[201~");
    ASSERT_TRUE(run.Terminal().WaitFor([&] { return run.Keys().size() >= 5; })) << run.Log();
    EXPECT_EQ(run.Keys(),
              (std::vector<std::string>{"key 0 65", "key 0 67", "key 0 63", "key 241", "key 248"}));
}

TEST(TerminalOutput, OnlyChangedCellsAreSentAndTheCursorFollows) {
    ProbeRun run(TerminalEnvironment("xterm-256color"));
    ASSERT_TRUE(run.WaitForLog("ready"));
    const long frame = run.LogNumber("frame bytes");
    // Every cell of the first frame (runs of one character and blank ends of lines are
    // sent shorter where the terminal can repeat and erase).
    EXPECT_TRUE(run.Terminal().WaitFor(
        [&] { return ScreenMatches(run.Terminal(), ProbeScreen(), ColourDepth::kAnsi16); }));
    EXPECT_GT(frame, 1000);
    EXPECT_LT(frame, 8000);
    run.Terminal().Type("c");
    ASSERT_TRUE(run.WaitForLog("key 99"));
    ASSERT_TRUE(run.Terminal().WaitFor([&] { return run.LogNumber("change bytes") >= 0; }));
    EXPECT_LE(run.LogNumber("change bytes"), 20);  // one cell: a move, a colour, a byte
    EXPECT_TRUE(run.Terminal().WaitFor([&] {
        return CellMatches(run.Terminal(), 30, 20, {'!', 0x4E}, ColourDepth::kAnsi16);
    }));
    run.Terminal().Type("v");
    ASSERT_TRUE(run.WaitForLog("cursor shown"));
    EXPECT_TRUE(run.Terminal().WaitFor([&] { return run.Terminal().CursorVisible(); }));
    EXPECT_EQ(run.Terminal().Cursor().row, 19);
    EXPECT_EQ(run.Terminal().Cursor().col, 9);
}

TEST(TerminalPicture, FillsTheTerminalInThePicturesColoursUntilTheTextReturns) {
    ProbeRun run(TerminalEnvironment("xterm-256color", "truecolor"));
    ASSERT_TRUE(run.WaitForLog("ready"));
    EXPECT_TRUE(run.Logged("setup depth=3 mono=0 pictures=blocks")) << run.Log();
    run.Terminal().Type("p");
    ASSERT_TRUE(run.WaitForLog("picture shown"));
    VtermPty& terminal = run.Terminal();
    // What a cell shows: its background for a space, its foreground for a full block.
    const auto colourAt = [&](int column, int row) {
        const VTermScreenCell cell = terminal.CellAt(column, row);
        return cell.chars[0] == 0x2588 ? terminal.RgbOf(cell.fg) : terminal.RgbOf(cell.bg);
    };
    EXPECT_TRUE(terminal.WaitFor([&] { return colourAt(20, 8) == 0x55FFFF; }))
        << std::hex << colourAt(20, 8);
    EXPECT_EQ(colourAt(60, 8), 0xFF55FFu);
    EXPECT_EQ(colourAt(40, 24), 0xFFFFFFu);
    EXPECT_EQ(colourAt(2, 8), 0x000000u);  // black beside the 4:3 picture
    terminal.Type("z");
    ASSERT_TRUE(run.WaitForLog("picture closed"));
    const console::ScreenModel model = ProbeScreen();
    EXPECT_TRUE(
        terminal.WaitFor([&] { return ScreenMatches(terminal, model, ColourDepth::kTrueColour); }));
    // The key that ended the picture belongs to the picture.
    EXPECT_FALSE(run.Logged("key 122"));
}

TEST(TerminalSize, ASmallTerminalShowsANoticeAndTheScreenReturnsWhole) {
    ProbeRun run(TerminalEnvironment("xterm-256color"));
    ASSERT_TRUE(run.WaitForLog("ready"));
    VtermPty& terminal = run.Terminal();
    const console::ScreenModel model = ProbeScreen();
    ASSERT_TRUE(
        terminal.WaitFor([&] { return ScreenMatches(terminal, model, ColourDepth::kAnsi16); }));
    terminal.Resize(60, 20);
    ASSERT_TRUE(terminal.WaitFor([&] {
        return terminal.RowText(1).find("KESTRAVON needs a terminal") != std::string::npos;
    })) << terminal.RowText(1);
    EXPECT_NE(terminal.RowText(2).find("60 x 20"), std::string::npos) << terminal.RowText(2);
    terminal.Type("a");  // typed at the notice: not for the program
    ASSERT_TRUE(terminal.WaitUntilIdle());
    terminal.Resize(100, 30);
    EXPECT_TRUE(
        terminal.WaitFor([&] { return ScreenMatches(terminal, model, ColourDepth::kAnsi16); }));
    terminal.Type("b");
    ASSERT_TRUE(run.WaitForLog("key 98"));
    EXPECT_FALSE(run.Logged("key 97"));
}

TEST(TerminalRestore, AnOrderlyEndRestoresTheTerminalAndPrintsTheMessage) {
    ProbeRun run(TerminalEnvironment("xterm-256color"));
    ASSERT_TRUE(run.WaitForLog("ready"));
    EXPECT_TRUE(run.Terminal().AltScreen());
    EXPECT_FALSE(TerminalSettingsRestored(run.Terminal().MasterFd()));
    run.Terminal().Type("q");
    const auto status = run.Terminal().WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_FALSE(run.Terminal().AltScreen());
    EXPECT_TRUE(run.Terminal().CursorVisible());
    EXPECT_TRUE(TerminalSettingsRestored(run.Terminal().MasterFd()));
    bool message = false;
    for (int row = 1; row <= 25; ++row) {
        message =
            message || run.Terminal().RowText(row).find("probe finished") != std::string::npos;
    }
    EXPECT_TRUE(message);
}

TEST(TerminalRestore, TheExitCodeIsTheProgramsOwn) {
    ProbeRun run(TerminalEnvironment("linux"));
    ASSERT_TRUE(run.WaitForLog("ready"));
    run.Terminal().Type("x");
    const auto status = run.Terminal().WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 3);
    EXPECT_TRUE(run.Terminal().CursorVisible());
    EXPECT_TRUE(TerminalSettingsRestored(run.Terminal().MasterFd()));
    // No alternate screen on the Linux console: the screen is cleared instead.
    EXPECT_EQ(run.Terminal().RowText(3).find("Parametric"), std::string::npos);
}

// A crash signal ends the program by that signal, or, in a sanitizer build whose handler
// reports the crash first, by a failing exit.
::testing::AssertionResult EndedByCrash(int status, int signal) {
    if (WIFSIGNALED(status) && WTERMSIG(status) == signal) return ::testing::AssertionSuccess();
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "wait status " << status;
}

class SignalFromOutside : public ::testing::TestWithParam<int> {};

TEST_P(SignalFromOutside, RestoresTheTerminalAndDiesOfTheSignal) {
    ProbeRun run(TerminalEnvironment("xterm-256color"));
    ASSERT_TRUE(run.WaitForLog("ready"));
    ASSERT_TRUE(run.Terminal().WaitFor([&] { return run.Terminal().AltScreen(); }));
    ASSERT_EQ(kill(run.Terminal().Pid(), GetParam()), 0);
    const auto status = run.Terminal().WaitForExit();
    ASSERT_TRUE(status);
    if (GetParam() == SIGSEGV) {
        EXPECT_TRUE(EndedByCrash(*status, SIGSEGV));
    } else {
        EXPECT_TRUE(WIFSIGNALED(*status));
        EXPECT_EQ(WTERMSIG(*status), GetParam());
    }
    EXPECT_TRUE(TerminalLeftAsFound(run.Terminal()));
}

INSTANTIATE_TEST_SUITE_P(TermHupIntQuitSegv, SignalFromOutside,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV),
                         [](const auto& param) { return std::string(sigabbrev_np(param.param)); });

TEST(TerminalRestore, ACrashOrAnAbortRestoresTheTerminal) {
    for (const auto& [key, signal] : {std::pair{"F", SIGSEGV}, std::pair{"A", SIGABRT}}) {
        ProbeRun run(TerminalEnvironment("xterm-256color"));
        ASSERT_TRUE(run.WaitForLog("ready"));
        run.Terminal().Type(key);
        const auto status = run.Terminal().WaitForExit();
        ASSERT_TRUE(status) << key;
        EXPECT_TRUE(EndedByCrash(*status, signal)) << key;
        EXPECT_TRUE(TerminalLeftAsFound(run.Terminal())) << key;
    }
}

TEST(TerminalRestore, AnErrorThatEscapesIsPrintedOnTheRestoredTerminal) {
    ProbeRun run(TerminalEnvironment("xterm-256color"));
    ASSERT_TRUE(run.WaitForLog("ready"));
    run.Terminal().Type("E");
    const auto status = run.Terminal().WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_TRUE(TerminalLeftAsFound(run.Terminal()));
    // On the main screen, where the user sees it after the program.
    bool shown = false;
    for (int row = 1; row <= 25; ++row) {
        shown = shown ||
                run.Terminal().RowText(row).find("kestravon: probe failure") != std::string::npos;
    }
    EXPECT_TRUE(shown);
}

TEST(TerminalRestore, ATerminalClosedUnderTheProgramEndsIt) {
    ProbeRun run(TerminalEnvironment("xterm-256color"));
    ASSERT_TRUE(run.WaitForLog("ready"));
    run.Terminal().HangUp();
    const auto status = run.Terminal().WaitForExit();
    ASSERT_TRUE(status) << "still running with its terminal gone";
    EXPECT_TRUE((WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP) ||
                (WIFEXITED(*status) && WEXITSTATUS(*status) == 1))
        << *status;
}

TEST(TerminalRequired, TerminalsThatCannotServeAreRefusedUntouched) {
    const std::vector<testing::NamedCase<std::map<std::string, std::string>, std::string>> cases{
        {"TERM unset", TerminalEnvironment(""), "TERM is not set"},
        {"dumb", TerminalEnvironment("dumb"), "the terminal \"dumb\" cannot place the cursor"},
    };
    for (const auto& c : cases) {
        ProbeRun run(c.input);
        const auto status = run.Terminal().WaitForExit();
        ASSERT_TRUE(status) << c.name;
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << c.name;
        EXPECT_NE(run.Terminal().Written().find(c.expected), std::string::npos)
            << c.name << ": " << run.Terminal().Written();
        // Not a byte of set-up: no mode switched, so nothing to put back.
        EXPECT_EQ(run.Terminal().Written().find('\x1b'), std::string::npos) << c.name;
        EXPECT_TRUE(TerminalSettingsRestored(run.Terminal().MasterFd())) << c.name;
    }
}

TEST(TerminalKeys, APasteIsTypedTextAndABurstArrivesWhole) {
    ProbeRun run(TerminalEnvironment("xterm-256color"));
    ASSERT_TRUE(run.WaitForLog("ready"));
    VtermPty& terminal = run.Terminal();
    EXPECT_NE(terminal.Written().find("\x1b[?2004h"), std::string::npos);  // xterm offers it
    // Pasted text with an Esc, an arrow and a function key in it: only the text arrives.
    terminal.Type("\x1b[200~ab\x1b\x1b[A\x1b[21~\rz\x1b[201~");
    terminal.Type("\x1b[A");  // after the paste, a key again
    ASSERT_TRUE(terminal.WaitFor([&] { return run.Keys().size() >= 5; })) << run.Log();
    EXPECT_EQ(run.Keys(),
              (std::vector<std::string>{"key 97", "key 98", "key 13", "key 122", "key 0 72"}));
    // A thousand keys typed ahead in one write, sequences among them.
    std::string burst;
    std::vector<std::string> expected = run.Keys();
    for (int i = 0; i < 1000; ++i) {
        if (i % 2 == 0) {
            burst += "\x1b[B";
            expected.push_back("key 0 80");
        } else {
            burst += "k";
            expected.push_back("key 107");
        }
    }
    terminal.Type(burst);
    EXPECT_TRUE(terminal.WaitFor([&] { return run.Keys().size() >= expected.size(); }))
        << run.Keys().size();
    EXPECT_EQ(run.Keys(), expected);
    // A device-attributes answer of 37 bytes arriving late and in pieces is no key.
    terminal.Type("\x1b[?64;1;2;4;6;9;15;");
    terminal.Pump(60);
    terminal.Type("16;17;18;21;22;28c");
    terminal.Type("\x1b[" + std::string(38, ';') + "20Hq");
    const auto status = terminal.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(run.Keys().size(), expected.size() + 1) << run.Log();
    EXPECT_TRUE(TerminalLeftAsFound(terminal));
}

// Takes a query out of what the program wrote; true if it was there.
bool TakeQuery(std::string& bytes, const std::string& query) {
    const auto at = bytes.find(query);
    if (at == std::string::npos) return false;
    bytes.erase(at, query.size());
    return true;
}

const std::string kKittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
const std::string kDeviceAttributes = "\x1b[c";

TEST(TerminalPictureProtocols, AKittyTerminalGetsTheImageWhichGoesWithTheText) {
    ProbeRun run(TerminalEnvironment("xterm-256color", "truecolor"));
    // libvterm speaks no graphics protocol: answer the query as kitty would.
    run.Terminal().Intercept([](std::string& bytes) -> std::string {
        if (!TakeQuery(bytes, kKittyQuery)) return "";
        return "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t";
    });
    ASSERT_TRUE(run.WaitForLog("ready"));
    EXPECT_TRUE(run.Logged("setup depth=3 mono=0 pictures=kitty")) << run.Log();
    run.Terminal().Type("p");
    ASSERT_TRUE(run.WaitForLog("picture shown"));
    ASSERT_TRUE(run.Terminal().WaitFor(
        [&] { return run.Terminal().Written().find("\x1b_Gm=0") != std::string::npos; }));
    const std::size_t image = run.Terminal().Written().find("\x1b_Ga=T,f=32,s=335,v=200,c=67,r=25");
    EXPECT_NE(image, std::string::npos);
    run.Terminal().Type("z");
    ASSERT_TRUE(run.WaitForLog("picture closed"));
    EXPECT_TRUE(run.Terminal().WaitFor([&] {
        return run.Terminal().Written().find("\x1b_Ga=d\x1b\\", image) != std::string::npos;
    }));
    EXPECT_TRUE(run.Terminal().WaitFor(
        [&] { return ScreenMatches(run.Terminal(), ProbeScreen(), ColourDepth::kTrueColour); }));
}

TEST(TerminalPictureProtocols, ASixelTerminalGetsTheImageAtItsOwnResolution) {
    ProbeRun run(TerminalEnvironment("xterm-256color"));
    run.Terminal().Intercept([](std::string& bytes) -> std::string {
        TakeQuery(bytes, kKittyQuery);
        if (!TakeQuery(bytes, kDeviceAttributes)) return "";
        return "\x1b[6;20;10t\x1b[?62;4;22c";  // 10x20 pixel cells; 4: sixel
    });
    ASSERT_TRUE(run.WaitForLog("ready"));
    EXPECT_TRUE(run.Logged("setup depth=2 mono=0 pictures=sixel")) << run.Log();
    run.Terminal().Type("p");
    ASSERT_TRUE(run.WaitForLog("picture shown"));
    // 64 x 24 cells of 10 x 20 pixels, a row left free at the bottom.
    EXPECT_TRUE(run.Terminal().WaitFor([&] {
        return run.Terminal().Written().find("\x1b[1;9H\x1bP0;1;0q\"1;1;640;480") !=
               std::string::npos;
    }));
    run.Terminal().Type("z");
    ASSERT_TRUE(run.WaitForLog("picture closed"));
    EXPECT_TRUE(run.Terminal().WaitFor(
        [&] { return ScreenMatches(run.Terminal(), ProbeScreen(), ColourDepth::kAnsi16); }));
}

// Over SSH from inside tmux neither TMUX nor a tmux TERM reaches the program: tmux says who
// it is in its answers, and the graphics query, which tmux would take for the pane's
// title, is never sent; a terminal that answers as itself still gets it, after its first
// answers came.
TEST(TerminalPictureProtocols, TheGraphicsQueryGoesOnlyToATerminalThatIsNoMultiplexer) {
    struct Case {
        const char* who;
        const char* secondaryAttributes;
        bool asked;
    };
    for (const Case& c :
         {Case{"tmux", "\x1b[>84;0;0c", false}, Case{"GNU screen", "\x1b[>83;40900;0c", false},
          Case{"xterm", "\x1b[>41;379;0c", true}}) {
        SCOPED_TRACE(c.who);
        ProbeRun run(TerminalEnvironment("xterm-256color"));
        const char* answer = c.secondaryAttributes;
        run.Terminal().Intercept([answer](std::string& bytes) -> std::string {
            return TakeQuery(bytes, "\x1b[>c") ? answer : "";
        });
        ASSERT_TRUE(run.WaitForLog("ready")) << run.Log();
        EXPECT_TRUE(run.Logged("setup depth=2 mono=0 pictures=blocks")) << run.Log();
        const std::string& written = run.Terminal().Written();
        const auto graphics = written.find("\x1b_G");
        EXPECT_EQ(graphics != std::string::npos, c.asked);
        if (c.asked) {
            EXPECT_GT(graphics, written.find("\x1b[c"));
        }
        run.Terminal().Type("k");
        ASSERT_TRUE(run.WaitForLog("key 107"));
        EXPECT_EQ(run.Keys(), std::vector<std::string>{"key 107"});
    }
}

// The probe in a terminal that answers none of its queries in time, followed by a shell
// that reads whatever input is left over into a file.
class SilentTerminalThenShell {
  public:
    explicit SilentTerminalThenShell(const std::string& name)
        : shellOutput_(::testing::TempDir() + name + "_" + std::to_string(getpid())),
          run_(TerminalEnvironment("xterm-256color"),
               "{probe} {log}; stty -icanon -echo min 0 time 5; cat -v > " + shellOutput_) {
        run_.Terminal().Intercept([](std::string& bytes) -> std::string {
            TakeQuery(bytes, kKittyQuery);
            TakeQuery(bytes, kDeviceAttributes);  // and no answer in time
            return "";
        });
    }
    ~SilentTerminalThenShell() { std::remove(shellOutput_.c_str()); }

    ProbeRun& Run() { return run_; }
    // What the shell found in its input once the probe had ended.
    std::string LeftOver() const {
        std::ifstream file(shellOutput_);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

  private:
    std::string shellOutput_;
    ProbeRun run_;
};

TEST(TerminalProbe, ASilentTerminalGetsBlocksAndItsLateAnswersReachNeitherProgramNorShell) {
    SilentTerminalThenShell session("after_probe");
    ProbeRun& run = session.Run();
    ASSERT_TRUE(run.WaitForLog("ready"));
    EXPECT_TRUE(run.Logged("setup depth=2 mono=0 pictures=blocks")) << run.Log();
    run.Terminal().Type("\x1b[?62;4c");  // the answer, late: no key
    run.Terminal().Type("k");
    ASSERT_TRUE(run.WaitForLog("key 107"));
    EXPECT_EQ(run.Keys(), std::vector<std::string>{"key 107"});
    // Another late answer while the program restores the terminal on its way out.
    run.Terminal().Type("q");
    ASSERT_TRUE(run.Terminal().WaitFor(
        [&] { return run.Terminal().Written().find("\x1b[?1049l") != std::string::npos; }));
    run.Terminal().Type("\x1b[?62;4c");
    ASSERT_TRUE(run.Terminal().WaitForExit());
    EXPECT_EQ(session.LeftOver(), "");
}

TEST(TerminalProbe, LateAnswersReachNoShellAfterASignalEither) {
    SilentTerminalThenShell session("after_signal");
    ProbeRun& run = session.Run();
    ASSERT_TRUE(run.WaitForLog("ready"));
    // The shell is the probe's parent: signal the probe itself.
    pid_t probe = -1;
    ASSERT_TRUE(run.Terminal().WaitFor([&] {
        if (FILE* pipe = popen(("pgrep -P " + std::to_string(run.Terminal().Pid())).c_str(), "r")) {
            char buffer[64];
            if (std::fgets(buffer, sizeof buffer, pipe)) probe = std::atoi(buffer);
            pclose(pipe);
        }
        return probe > 0;
    }));
    ASSERT_EQ(kill(probe, SIGTERM), 0);
    run.Terminal().Pump(20);  // the answer comes while the terminal is being handed back
    run.Terminal().Type("\x1b[?62;4c");
    ASSERT_TRUE(run.Terminal().WaitForExit());
    EXPECT_EQ(session.LeftOver(), "");
}

TEST(TerminalStop, AStopFromOutsideRestoresAndTheProgramSetsItselfUpAgain) {
    ProbeRun run(TerminalEnvironment("xterm-256color"));
    ASSERT_TRUE(run.WaitForLog("ready"));
    const console::ScreenModel model = ProbeScreen();
    ASSERT_TRUE(run.Terminal().WaitFor(
        [&] { return ScreenMatches(run.Terminal(), model, ColourDepth::kAnsi16); }));
    const std::size_t before = run.Terminal().Written().size();
    // The probe leads its own session, an orphaned process group: the stop itself is not
    // carried out, but the terminal is handed back and taken again all the same.
    ASSERT_EQ(kill(run.Terminal().Pid(), SIGTSTP), 0);
    EXPECT_TRUE(run.Terminal().WaitFor(
        [&] { return run.Terminal().Written().find("\x1b[?1049l", before) != std::string::npos; }));
    EXPECT_TRUE(run.Terminal().WaitFor([&] {
        return run.Terminal().AltScreen() &&
               ScreenMatches(run.Terminal(), model, ColourDepth::kAnsi16);
    }));
    EXPECT_FALSE(TerminalSettingsRestored(run.Terminal().MasterFd()));  // raw again
    // Meta-sends-escape put back for whoever has the terminal meanwhile, and asked again.
    const std::string& written = run.Terminal().Written();
    const std::size_t metaOff = written.find("\x1b[?1036l", before);
    ASSERT_NE(metaOff, std::string::npos);
    EXPECT_NE(written.find("\x1b[?1036h", metaOff), std::string::npos);
    EXPECT_TRUE(run.Terminal().MetaSendsEscape());
    run.Terminal().Type("k");
    EXPECT_TRUE(run.WaitForLog("key 107"));
}

TEST(TerminalRequired, WithoutATerminalTheProgramSaysSoAndExits) {
    const std::string command =
        std::string(KESTRAVON_TERMINAL_PROBE) + " /dev/null < /dev/null 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(output.find("needs a terminal"), std::string::npos) << output;

    // Output into a file from a terminal: the file gets nothing, the terminal the reason.
    const std::string file = ::testing::TempDir() + "probe_output_" + std::to_string(getpid());
    ProbeRun redirected(TerminalEnvironment("xterm-256color"), "{probe} {log} > " + file);
    const auto exit = redirected.Terminal().WaitForExit();
    ASSERT_TRUE(exit);
    EXPECT_TRUE(WIFEXITED(*exit) && WEXITSTATUS(*exit) == 1);
    EXPECT_NE(redirected.Terminal().Written().find("needs a terminal"), std::string::npos);
    EXPECT_TRUE(TerminalSettingsRestored(redirected.Terminal().MasterFd()));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    std::remove(file.c_str());
}

}  // namespace
}  // namespace kestravon::e2e
