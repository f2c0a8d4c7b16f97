// The information form end to end: the real program with the sample catalog in libvterm,
// from the Mail/Fax item of the bar through typing into the form and printing it, to a
// printout in a file that holds the sales office for the ZIP code typed.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/vterm_pty.h"
#include "tests/support/print_helpers.h"
#include "tests/support/process_table.h"
#include "tests/support/temp_dir.h"

namespace kestravon::e2e {
namespace {

bool showing(const VtermPty& terminal, const std::string& text) {
    for (int row = 1; row <= 25; ++row) {
        if (terminal.rowText(row).find(text) != std::string::npos) return true;
    }
    return false;
}

void typeText(VtermPty& terminal, std::string_view text) {
    for (char ch : text) terminal.character(static_cast<unsigned char>(ch));
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The real program with the sample catalog and these printer options, in libvterm.
VtermPty startCatalog(const std::vector<std::string>& printerOptions) {
    const std::filesystem::path binary = KESTRAVON_BINARY_DIR;
    std::vector<std::string> argv{(binary / "kestravon").string(),
                                  "--catalog=" + (binary / "catalog").string()};
    argv.insert(argv.end(), printerOptions.begin(), printerOptions.end());
    return VtermPty(argv, terminalEnvironment("xterm-256color"));
}

// Waits until the text is on the screen; otherwise the screen goes into the failure.
bool waitShowing(VtermPty& terminal, const std::string& text, int timeoutMs = 5000) {
    if (terminal.waitFor([&] { return showing(terminal, text); }, timeoutMs)) return true;
    for (int row = 1; row <= 25; ++row) ADD_FAILURE() << terminal.rowText(row);
    return false;
}

// From the start through the picture, the notice and the terms to the empty form.
bool openTheForm(VtermPty& terminal) {
    if (!waitShowing(terminal, "\xe2\x96")) return false;  // the manufacturer picture
    terminal.character('x');
    if (!waitShowing(terminal, "NOTICE")) return false;
    terminal.character(' ');
    if (!waitShowing(terminal, "Press [F7]")) return false;
    terminal.functionKey(7);
    if (!waitShowing(terminal, "Spring 1990")) return false;
    // M selects Mail/Fax on the bar; its first item fills in the form.
    terminal.character('m');
    terminal.key(VTERM_KEY_ENTER);
    if (!waitShowing(terminal, "Fill in the Form")) return false;
    terminal.key(VTERM_KEY_ENTER);
    return waitShowing(terminal, "Mail/Fax Information Form");
}

// From the Mail/Fax menu: Esc to the bar, Quit, a key on the farewell page; exit status 0.
void quitFromTheMailMenu(VtermPty& terminal) {
    ASSERT_TRUE(waitShowing(terminal, "Fill in the Form"));
    terminal.key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(terminal.waitFor([&] { return !showing(terminal, "Fill in the Form"); }));
    terminal.character('q');
    terminal.key(VTERM_KEY_ENTER);
    ASSERT_TRUE(waitShowing(terminal, "Thank you"));
    terminal.character('x');
    const auto status = terminal.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

TEST(MailFormSession, FromTheMailFaxItemToAPrintoutInAFile) {
    const std::filesystem::path binary = KESTRAVON_BINARY_DIR;
    ASSERT_TRUE(std::filesystem::exists(binary / "catalog" / "mail.Doc"));
    testing::TempDir spool;
    const auto printout = spool.path() / "form.prn";
    VtermPty terminal = startCatalog({"--printer-file=" + printout.string()});
    ASSERT_TRUE(openTheForm(terminal));
    EXPECT_TRUE(showing(terminal, "Type entries, ENTER, ARROW keys, END, HOME, ESC for Menu"));

    typeText(terminal, "12/22/26");  // the date fills its field: on to the name
    typeText(terminal, "Ann Example");
    for (int field = 2; field < 10; ++field) terminal.key(VTERM_KEY_ENTER);
    typeText(terminal, "01890");  // the tenth field: the ZIP code
    ASSERT_TRUE(waitShowing(terminal, "ZIP Code: 01890"));
    EXPECT_TRUE(showing(terminal, "Name: Ann Example"));
    terminal.key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(waitShowing(terminal, "Print the Form"));
    terminal.key(VTERM_KEY_ENTER);
    ASSERT_TRUE(terminal.waitFor([&] { return std::filesystem::exists(printout); }));
    // The form menu comes back after printing; its last item leaves the form.
    ASSERT_TRUE(terminal.waitFor(
        [&] { return showing(terminal, "Print the Form") && !showing(terminal, "Please wait"); }));
    terminal.key(VTERM_KEY_END);
    terminal.key(VTERM_KEY_ENTER);
    ASSERT_TRUE(terminal.waitFor([&] { return !showing(terminal, "Mail/Fax Information Form"); }));

    const std::string printed = readFile(printout);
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

    quitFromTheMailMenu(terminal);
}

// A print command that never ends and heeds no SIGTERM, with a printer time-out of 1 s:
// Esc gives the job up at once, then Try Again waits out the time-out; each time the
// retry menu comes, and nothing the command started is left.
TEST(MailFormSession, APrintThatNeverEndsIsGivenUpByEscAndByTheTimeOut) {
    testing::TempDir dir;
    const auto pids = dir.path() / "pids";
    VtermPty terminal = startCatalog(
        {"--printer-command=" + testing::stuckCommand(pids, true), "--printer-timeout=1"});
    ASSERT_TRUE(openTheForm(terminal));
    terminal.key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(waitShowing(terminal, "Print the Form"));
    // Each print: the command and its child are ended, and their group is empty.
    const auto expectGone = [&](std::size_t print) {
        const auto started = testing::pidsIn(pids);
        ASSERT_EQ(started.size(), 2 * print);
        const pid_t group = started[2 * print - 2];
        EXPECT_TRUE(terminal.waitFor([&] { return testing::runningInGroup(group).empty(); }, 2000))
            << "print " << print;
        EXPECT_TRUE(testing::endsWithin(started[2 * print - 1], 2000)) << "print " << print;
    };

    terminal.key(VTERM_KEY_ENTER);
    ASSERT_TRUE(waitShowing(terminal, "Please wait"));
    ASSERT_TRUE(terminal.waitFor([&] { return testing::pidsIn(pids).size() == 2; }));
    terminal.key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(waitShowing(terminal, "Printer Not Ready"));
    expectGone(1);

    // Try Again: the time-out gives it up, after a second.
    ASSERT_TRUE(waitShowing(terminal, "Try Again"));
    const auto retried = std::chrono::steady_clock::now();
    terminal.key(VTERM_KEY_ENTER);
    ASSERT_TRUE(terminal.waitFor([&] { return !showing(terminal, "Printer Not Ready"); }));
    ASSERT_TRUE(waitShowing(terminal, "Please wait"));
    ASSERT_TRUE(waitShowing(terminal, "Printer Not Ready"));
    const auto waitedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - retried)
                              .count();
    EXPECT_GE(waitedMs, 1000);
    EXPECT_LT(waitedMs, 4000);
    expectGone(2);

    // Cancel Printing, the last item: the form menu again; its last item leaves the form.
    terminal.key(VTERM_KEY_END);
    terminal.key(VTERM_KEY_ENTER);
    ASSERT_TRUE(terminal.waitFor([&] {
        return showing(terminal, "Print the Form") && !showing(terminal, "Printer Not Ready");
    }));
    terminal.key(VTERM_KEY_END);
    terminal.key(VTERM_KEY_ENTER);
    ASSERT_TRUE(terminal.waitFor([&] { return !showing(terminal, "Mail/Fax Information Form"); }));
    quitFromTheMailMenu(terminal);
}

}  // namespace
}  // namespace kestravon::e2e
