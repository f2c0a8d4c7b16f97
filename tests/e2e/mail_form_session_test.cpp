// The information form end to end: the real program with the sample catalog in libvterm,
// from the Mail/Fax item of the bar through typing into the form and printing it, to a
// printout in a file that holds the sales office for the ZIP code typed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/vterm_pty.h"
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

TEST(MailFormSession, FromTheMailFaxItemToAPrintoutInAFile) {
    const std::filesystem::path binary = KESTRAVON_BINARY_DIR;
    ASSERT_TRUE(std::filesystem::exists(binary / "catalog" / "mail.Doc"));
    testing::TempDir spool;
    const auto printout = spool.path() / "form.prn";
    VtermPty terminal(
        {(binary / "kestravon").string(), "--catalog=" + (binary / "catalog").string(),
         "--printer-file=" + printout.string()},
        terminalEnvironment("xterm-256color"));
    auto waitShowing = [&](const std::string& text) {
        if (terminal.waitFor([&] { return showing(terminal, text); })) return true;
        for (int row = 1; row <= 25; ++row) ADD_FAILURE() << terminal.rowText(row);
        return false;
    };
    ASSERT_TRUE(waitShowing("\xe2\x96"));  // the manufacturer picture
    terminal.character('x');
    ASSERT_TRUE(waitShowing("NOTICE"));
    terminal.character(' ');
    ASSERT_TRUE(waitShowing("Press [F7]"));
    terminal.functionKey(7);
    ASSERT_TRUE(waitShowing("Spring 1990"));

    // M selects Mail/Fax on the bar; its first item fills in the form.
    terminal.character('m');
    terminal.key(VTERM_KEY_ENTER);
    ASSERT_TRUE(waitShowing("Fill in the Form"));
    terminal.key(VTERM_KEY_ENTER);
    ASSERT_TRUE(waitShowing("Mail/Fax Information Form"));
    EXPECT_TRUE(showing(terminal, "Type entries, ENTER, ARROW keys, END, HOME, ESC for Menu"));

    typeText(terminal, "12/22/26");  // the date fills its field: on to the name
    typeText(terminal, "Ann Example");
    for (int field = 2; field < 10; ++field) terminal.key(VTERM_KEY_ENTER);
    typeText(terminal, "01890");  // the tenth field: the ZIP code
    ASSERT_TRUE(waitShowing("ZIP Code: 01890"));
    EXPECT_TRUE(showing(terminal, "Name: Ann Example"));
    terminal.key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(waitShowing("Print the Form"));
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

    // Back on the Mail/Fax menu: Esc to the bar, then Quit.
    ASSERT_TRUE(waitShowing("Fill in the Form"));
    terminal.key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(terminal.waitFor([&] { return !showing(terminal, "Fill in the Form"); }));
    terminal.character('q');
    terminal.key(VTERM_KEY_ENTER);
    ASSERT_TRUE(waitShowing("Thank you"));
    terminal.character('x');
    const auto status = terminal.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

}  // namespace
}  // namespace kestravon::e2e
