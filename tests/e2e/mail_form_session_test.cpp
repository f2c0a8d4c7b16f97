// The information form end to end: the real program with the sample catalog in libvterm,
// from the Mail/Fax item of the bar through typing into the form and printing it, to a
// printout in a file that holds the sales office for the ZIP code typed.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/vterm_pty.h"
#include "tests/support/catalog_picture.h"
#include "tests/support/file_text.h"
#include "tests/support/print_helpers.h"
#include "tests/support/process_table.h"
#include "tests/support/temp_dir.h"

namespace kestravon::e2e {
namespace {

bool Showing(const VtermPty& terminal, const std::string& text) {
    return testing::ScreenShows(terminal, text);
}

void TypeText(VtermPty& terminal, std::string_view text) {
    for (char ch : text) terminal.Character(static_cast<unsigned char>(ch));
}

// The real program with the sample catalog and these printer options, in libvterm.
VtermPty StartCatalog(const std::vector<std::string>& printerOptions) {
    const std::filesystem::path binary = KESTRAVON_BINARY_DIR;
    std::vector<std::string> argv{(binary / "kestravon").string(),
                                  "--catalog=" + (binary / "catalog").string()};
    argv.insert(argv.end(), printerOptions.begin(), printerOptions.end());
    return VtermPty(argv, TerminalEnvironment("xterm-256color"));
}

// Waits until the text is on the screen.
testing::Waited WaitShowing(VtermPty& terminal, const std::string& text) {
    testing::Waited waited = terminal.WaitFor([&] { return Showing(terminal, text); });
    if (!waited) waited.seen = "never showed \"" + text + "\":\n" + waited.seen;
    return waited;
}

// From the start through the picture, the notice and the terms to the empty form.
testing::Waited OpenTheForm(VtermPty& terminal) {
    // The manufacturer picture, the notice, the terms and the menu bar in turn; M selects
    // Mail/Fax on the bar, whose first item fills in the form.
    const std::vector<std::pair<std::string, std::function<void()>>> steps{
        {"\xe2\x96", [&] { terminal.Character('x'); }},
        {"NOTICE", [&] { terminal.Character(' '); }},
        {"Press [F7]", [&] { terminal.FunctionKey(7); }},
        {"Spring 1990",
         [&] {
             terminal.Character('m');
             terminal.Key(VTERM_KEY_ENTER);
         }},
        {"Fill in the Form", [&] { terminal.Key(VTERM_KEY_ENTER); }},
    };
    for (const auto& [text, key] : steps) {
        if (testing::Waited shown = WaitShowing(terminal, text); !shown) return shown;
        // Once it waits for the key: the terms throw away what was typed ahead of them.
        if (testing::Waited ready = terminal.WaitUntilIdle(); !ready) return ready;
        key();
    }
    return WaitShowing(terminal, "Mail/Fax Information Form");
}

// From the Mail/Fax menu: Esc to the bar, Quit, a key on the farewell page; exit status 0.
void QuitFromTheMailMenu(VtermPty& terminal) {
    ASSERT_TRUE(WaitShowing(terminal, "Fill in the Form"));
    terminal.Key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(terminal.WaitFor([&] { return !Showing(terminal, "Fill in the Form"); }));
    terminal.Character('q');
    terminal.Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(WaitShowing(terminal, "Thank you"));
    terminal.Character('x');
    const auto status = terminal.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

TEST(MailFormSession, FromTheMailFaxItemToAPrintoutInAFile) {
    const std::filesystem::path binary = KESTRAVON_BINARY_DIR;
    ASSERT_TRUE(std::filesystem::exists(binary / "catalog" / "mail.Doc"));
    testing::TempDir spool;
    const auto printout = spool.Path() / "form.prn";
    VtermPty terminal = StartCatalog({"--printer-file=" + printout.string()});
    ASSERT_TRUE(OpenTheForm(terminal));
    EXPECT_TRUE(Showing(terminal, "Type entries, ENTER, ARROW keys, END, HOME, ESC for Menu"));

    TypeText(terminal, "12/22/26");  // the date fills its field: on to the name
    TypeText(terminal, "Ann Example");
    for (int field = 2; field < 10; ++field) terminal.Key(VTERM_KEY_ENTER);
    TypeText(terminal, "01890");  // the tenth field: the ZIP code
    ASSERT_TRUE(WaitShowing(terminal, "ZIP Code: 01890"));
    EXPECT_TRUE(Showing(terminal, "Name: Ann Example"));
    terminal.Key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(WaitShowing(terminal, "Print the Form"));
    terminal.Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(terminal.WaitFor([&] { return std::filesystem::exists(printout); }));
    // The form menu comes back after printing; its last item leaves the form.
    ASSERT_TRUE(terminal.WaitFor(
        [&] { return Showing(terminal, "Print the Form") && !Showing(terminal, "Please wait"); }));
    terminal.Key(VTERM_KEY_END);
    terminal.Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(terminal.WaitFor([&] { return !Showing(terminal, "Mail/Fax Information Form"); }));

    const std::string printed = testing::ReadFileText(printout);
    const std::string name = "Ann Example";
    EXPECT_TRUE(
        printed.starts_with("\r\n      VORLAN, INCORPORATED  -  REQUEST FOR PRODUCT INFORMATION\r\n"
                            "Date: 12/22/26\r\n"))
        << printed;
    EXPECT_NE(printed.find("\r\nName: " + name + std::string(28 - name.size(), ' ') +
                           "  Title: " + std::string(28, ' ') + "\r\n"),
              std::string::npos);
    EXPECT_NE(printed.find("  ZIP Code: 01890     \r\n"), std::string::npos);
    EXPECT_NE(printed.find("For Vorlan use only:   Received ________"), std::string::npos);
    EXPECT_NE(printed.find("\r\n\r\n\r\nSales\r\n   Contact:\r\n"
                           "               Vorlan New England Sales\r\n"
                           "               Ellery Marsh\r\n"),
              std::string::npos);
    EXPECT_TRUE(printed.ends_with("Fax 555-0143\r\n\x0C\r\n"));

    QuitFromTheMailMenu(terminal);
}

// A print command that never ends and heeds no SIGTERM, with a printer time-out of 1 s:
// Esc gives the job up at once, then Try Again waits out the time-out; each time the
// retry menu comes, and nothing the command started is left.
TEST(MailFormSession, APrintThatNeverEndsIsGivenUpByEscAndByTheTimeOut) {
    testing::TempDir dir;
    const auto pids = dir.Path() / "pids";
    VtermPty terminal = StartCatalog(
        {"--printer-command=" + testing::StuckCommand(pids, true), "--printer-timeout=1"});
    ASSERT_TRUE(OpenTheForm(terminal));
    terminal.Key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(WaitShowing(terminal, "Print the Form"));
    // Each print: the command and its child are ended, and their group is empty.
    const auto expectGone = [&](std::size_t print) {
        const auto started = testing::PidsIn(pids);
        ASSERT_EQ(started.size(), 2 * print);
        const pid_t group = started[2 * print - 2];
        EXPECT_TRUE(terminal.WaitFor([&] { return testing::RunningInGroup(group).empty(); }))
            << "print " << print;
        EXPECT_TRUE(testing::Ends(started[2 * print - 1])) << "print " << print;
    };

    terminal.Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(WaitShowing(terminal, "Please wait"));
    ASSERT_TRUE(terminal.WaitFor([&] { return testing::PidsIn(pids).size() == 2; }));
    terminal.Key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(WaitShowing(terminal, "Printer Not Ready"));
    expectGone(1);

    // Try Again: the time-out gives it up, after a second.
    ASSERT_TRUE(WaitShowing(terminal, "Try Again"));
    const auto retried = std::chrono::steady_clock::now();
    terminal.Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(terminal.WaitFor([&] { return !Showing(terminal, "Printer Not Ready"); }));
    ASSERT_TRUE(WaitShowing(terminal, "Please wait"));
    ASSERT_TRUE(WaitShowing(terminal, "Printer Not Ready"));
    const auto waitedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - retried)
                              .count();
    EXPECT_GE(waitedMs, 1000);
    EXPECT_LT(waitedMs, 4000);
    expectGone(2);

    // Cancel Printing, the last item: the form menu again; its last item leaves the form.
    terminal.Key(VTERM_KEY_END);
    terminal.Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(terminal.WaitFor([&] {
        return Showing(terminal, "Print the Form") && !Showing(terminal, "Printer Not Ready");
    }));
    terminal.Key(VTERM_KEY_END);
    terminal.Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(terminal.WaitFor([&] { return !Showing(terminal, "Mail/Fax Information Form"); }));
    QuitFromTheMailMenu(terminal);
}

}  // namespace
}  // namespace kestravon::e2e
