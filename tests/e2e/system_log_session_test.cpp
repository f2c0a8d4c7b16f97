// The real program in a terminal, its system log read back through a syslog socket of the
// test's own: a session's start with the catalog release it reads, and its end, however it
// ends (the quit path, a hang-up, SIGTERM, a start-up stopped by a damaged file).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/daemons/private_syslog.h"
#include "tests/support/catalog_terminal.h"
#include "tests/support/temp_dir.h"

namespace kestravon::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kBinary = KESTRAVON_BINARY_DIR;

// The sample catalog as a release under a folder of its own, reached through a link as a
// published catalog is: DIR/current -> releases/1.
class Releases {
  public:
    Releases() {
        fs::create_directories(Release().parent_path());
        fs::copy(kBinary / "catalog", Release(), fs::copy_options::recursive);
        fs::create_directory_symlink("releases/1", Current());
    }
    fs::path Release() const { return dir_.Path() / "releases" / "1"; }
    fs::path Current() const { return dir_.Path() / "current"; }

  private:
    testing::TempDir dir_;
};

class SessionLog : public ::testing::Test {
  protected:
    std::unique_ptr<testing::CatalogTerminal> Start(const fs::path& catalog) {
        auto env = TerminalEnvironment("xterm-256color");
        for (const auto& [name, value] : syslog_.ClientEnvironment()) env[name] = value;
        env["SSH_CONNECTION"] = "192.0.2.7 51234 192.0.2.1 22";
        return std::make_unique<testing::CatalogTerminal>(
            std::vector<std::string>{(kBinary / "kestravon").string(),
                                     "--catalog=" + catalog.string()},
            env);
    }
    // The session's lines: its start first, and then exactly one end, which is returned.
    std::string EndOf(pid_t pid) {
        const auto end = syslog_.WaitForLine("session end: ");
        if (!end) {
            ADD_FAILURE() << "no end within " << testing::SecondsText(testing::kPatienceMs) << "; "
                          << syslog_.Transcript();
            return {};
        }
        EXPECT_EQ(end->pid, static_cast<long>(pid));
        EXPECT_EQ(syslog_.Matching("session end: ").size(), 1u) << syslog_.Transcript();
        return end->text;
    }

    daemons::PrivateSyslog syslog_;
    Releases releases_;
};

TEST_F(SessionLog, StartNamesTheReleaseAndTheClientAndTheQuitPathIsItsEnd) {
    auto catalog = Start(releases_.Current());
    ASSERT_TRUE(catalog->ToTheMenuBar());
    const auto start = syslog_.WaitForLine("session start: ");
    ASSERT_TRUE(start) << syslog_.Transcript();
    EXPECT_EQ(start->text, "session start: catalog " + fs::canonical(releases_.Release()).string() +
                               " (as " + releases_.Current().string() +
                               "), from 192.0.2.7 port 51234");
    EXPECT_EQ(start->ident, "kestravon");
    EXPECT_EQ(start->pid, static_cast<long>(catalog->Terminal().Pid()));
    EXPECT_EQ(start->priority, 3 * 8 + 6);  // daemon, info
    EXPECT_TRUE(start->stamped);
    auto& terminal = catalog->Terminal();
    terminal.Character('q');
    terminal.Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(catalog->WaitShowing("Thank you"));
    terminal.Character('x');
    const auto status = terminal.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(EndOf(terminal.Pid()), "session end: exit 0");
    EXPECT_EQ(syslog_.Lines().size(), 2u) << syslog_.Transcript();
}

TEST_F(SessionLog, ASignalThatEndsTheProgramIsItsEnd) {
    const std::pair<int, const char*> signals[] = {
        {SIGHUP, "session end: ended by SIGHUP (the terminal hung up)"},
        {SIGTERM, "session end: ended by SIGTERM"},
    };
    for (const auto& [signal, said] : signals) {
        SCOPED_TRACE(said);
        const std::size_t before = syslog_.Lines().size();  // this program's lines after it
        auto catalog = Start(releases_.Release());
        ASSERT_TRUE(catalog->ToTheMenuBar());
        ::kill(catalog->Terminal().Pid(), signal);
        ASSERT_TRUE(catalog->Terminal().WaitForExit());
        const auto end = syslog_.WaitForLine("session end: ", before);
        ASSERT_TRUE(end) << syslog_.Transcript();
        EXPECT_EQ(end->text, said);
        EXPECT_EQ(end->pid, static_cast<long>(catalog->Terminal().Pid()));
    }
}

// The terminal closed under the program, as an SSH client that goes away leaves it: a
// hang-up, or the end of the terminal's input, whichever the program meets first.
TEST_F(SessionLog, ATerminalThatGoesAwayEndsTheSession) {
    auto catalog = Start(releases_.Release());
    ASSERT_TRUE(catalog->ToTheMenuBar());
    catalog->Terminal().HangUp();
    ASSERT_TRUE(catalog->Terminal().WaitForExit());
    const std::string end = EndOf(catalog->Terminal().Pid());
    EXPECT_TRUE(end == "session end: ended by SIGHUP (the terminal hung up)" ||
                end == "session end: the terminal went away")
        << end;
}

TEST_F(SessionLog, AStartStoppedByADamagedFileNamesItAndEnds) {
    fs::resize_file(releases_.Release() / "ts.hlp",
                    fs::file_size(releases_.Release() / "ts.hlp") - 10);
    auto catalog = Start(releases_.Current());
    const auto status = catalog->Terminal().WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
    const auto problem = syslog_.WaitForLine("file problem: ");
    ASSERT_TRUE(problem) << syslog_.Transcript();
    EXPECT_EQ(problem->priority, 3 * 8 + 3);  // daemon, error
    EXPECT_TRUE(problem->text.starts_with(
        "file problem: ts.hlp in " + fs::canonical(releases_.Release()).string() + ": cut short: "))
        << problem->text;
    EXPECT_EQ(EndOf(catalog->Terminal().Pid()), "session end: exit 1");

    // Without its menus, or without the catalog, no session starts: the refusal is said.
    fs::remove(releases_.Release() / "ts.mnu");
    const std::size_t before = syslog_.Lines().size();
    ASSERT_TRUE(Start(releases_.Current())->Terminal().WaitForExit());
    const auto noMenus = syslog_.WaitForLine("start refused: ", before);
    ASSERT_TRUE(noMenus) << syslog_.Transcript();
    EXPECT_EQ(noMenus->text, "start refused: file problem: ts.mnu in " +
                                 releases_.Current().string() + ": not found or not readable");
    ASSERT_TRUE(Start(releases_.Release() / "gone")->Terminal().WaitForExit());
    const auto noCatalog = syslog_.WaitForLine("start refused: the catalog directory", before);
    EXPECT_TRUE(noCatalog) << syslog_.Transcript();
    EXPECT_TRUE(syslog_.Matching("session start").size() == 1u) << syslog_.Transcript();
}

}  // namespace
}  // namespace kestravon::e2e
