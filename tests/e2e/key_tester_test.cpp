// kestravon --keys in a real terminal emulator: each key typed shows up on its screen and
// in its record as the bytes the terminal sent and the DOS key the catalog takes them for;
// a paste is marked and its Esc is no key; Esc twice leaves, the terminal as it was.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/key_parser.h"
#include "tests/e2e/screen_check.h"
#include "tests/e2e/vterm_pty.h"
#include "tests/support/catalog_picture.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace kestravon::e2e {
namespace {

const std::filesystem::path kBinary = KESTRAVON_BINARY_DIR;
constexpr int kWaitMs = testing::kPatienceMs;

// A record line is tab-separated; its last field is how long the key took to be decided.
std::string WithoutTime(const std::string& line) { return line.substr(0, line.rfind('\t')); }
int TimeOf(const std::string& line) { return std::stoi(line.substr(line.rfind('\t') + 1)); }

TEST(KeyTester, ShowsAndRecordsWhatEachKeySendsAndWhatTheCatalogTakesItFor) {
    testing::TempDir dir;
    const auto record = dir.Path() / "keys.txt";
    VtermPty terminal({(kBinary / "kestravon").string(), "--keys=" + record.string()},
                      TerminalEnvironment("xterm-256color"), 80, 25, {.eightBitAlt = false});
    ASSERT_TRUE(
        terminal.WaitFor([&] { return testing::ReadFileLines(record).size() == 1; }, kWaitMs));
    EXPECT_EQ(
        testing::ReadFileLines(record)[0].rfind("# TERM=xterm-256color  80 x 25  16 colours", 0),
        0u)
        << testing::ReadFileLines(record)[0];
    ASSERT_TRUE(terminal.WaitFor(
        [&] { return terminal.RowText(1).find("KESTRAVON key tester") != std::string::npos; },
        kWaitMs));

    terminal.Type("\x1b[11~");  // PuTTY's F1
    terminal.Character('1', VTERM_MOD_ALT);
    terminal.Type("\x1b[99~");  // no key at all
    terminal.Paste("a\x1b[Ab");
    ASSERT_TRUE(
        terminal.WaitFor([&] { return testing::ReadFileLines(record).size() == 9; }, kWaitMs))
        << testing::ReadFileText(record);
    const auto lines = testing::ReadFileLines(record);
    EXPECT_EQ(WithoutTime(lines[1]), "1b 5b 31 31 7e\tESC [ 1 1 ~\t0;59\tF1");
    EXPECT_EQ(WithoutTime(lines[2]), "1b 31\tESC 1\t0;59\tF1");
    EXPECT_EQ(WithoutTime(lines[3]), "1b 5b 39 39 7e\tESC [ 9 9 ~\t-\tnot a key");
    EXPECT_EQ(WithoutTime(lines[4]), "1b 5b 32 30 30 7e\tESC [ 2 0 0 ~\t-\ta paste begins");
    EXPECT_EQ(WithoutTime(lines[5]), "61\ta\t97\ta (pasted)");
    EXPECT_EQ(WithoutTime(lines[6]), "1b 5b 41\tESC [ A\t-\tnot a key (pasted)");
    EXPECT_EQ(WithoutTime(lines[8]), "1b 5b 32 30 31 7e\tESC [ 2 0 1 ~\t-\tthe paste ends");
    // A sequence that came whole is taken at once, never held for the Esc time-out. The
    // figure is wall time, so a loaded machine may add a millisecond or two to it.
    for (int line = 1; line <= 4; ++line) {
        EXPECT_LT(TimeOf(lines[line]), console::kEscapeTimeoutMs) << lines[line];
    }
    // The screen lists the same, the newest at the bottom of the box.
    EXPECT_TRUE(terminal.WaitFor(
        [&] { return testing::ScreenShows(terminal, "ESC [ 1 1 ~", console::kRows); }, kWaitMs));
    EXPECT_NE(terminal.RowText(21).find("the paste ends"), std::string::npos)
        << terminal.RowText(21);
    EXPECT_NE(terminal.RowText(24).find("Esc twice or Ctrl+C: leave"), std::string::npos);

    // One Esc is shown, after the time-out; the second leaves.
    terminal.Key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(
        terminal.WaitFor([&] { return testing::ReadFileLines(record).size() == 10; }, kWaitMs));
    const auto esc = testing::ReadFileLines(record)[9];
    EXPECT_EQ(WithoutTime(esc), "1b\tESC\t27\tEsc");
    EXPECT_GE(TimeOf(esc), 20) << esc;
    terminal.Key(VTERM_KEY_ESCAPE);
    const auto status = terminal.WaitForExit(kWaitMs);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_TRUE(TerminalLeftAsFound(terminal));
}

TEST(KeyTester, ARecordThatCannotBeWrittenIsSaidBeforeTheTerminalIsTaken) {
    VtermPty terminal({(kBinary / "kestravon").string(), "--keys=/nonexistent/dir/keys.txt"},
                      TerminalEnvironment("xterm-256color"));
    const auto status = terminal.WaitForExit(kWaitMs);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
    EXPECT_NE(terminal.Written().find("cannot write the key record /nonexistent/dir/keys.txt"),
              std::string::npos)
        << terminal.Written();
    EXPECT_EQ(terminal.Written().find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace kestravon::e2e
