// The connection lost under a session: the client killed, its terminal hung up, the
// server's end cut, the network gone silent. The catalog at the far end ends within a
// second of sshd letting go of its terminal, nothing of the session is left running, and a
// printout cut off by the loss is not left half in the inbox.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/serve/remote_catalog.h"
#include "tests/support/file_text.h"

namespace kestravon::serve {
namespace {

struct Drop {
    const char* what;
    std::function<void(RemoteCatalog&, const std::vector<pid_t>& serverSide)> cut;
};

// In the setup of docs/serving.md: the catalog account with /bin/sh, the shipped snippet and its
// exec (where the test can make the account; see tests/daemons/private_sshd.h).
TEST(DroppedConnection, TheCatalogEndsWithinASecondAndNothingOfTheSessionStays) {
    CatalogServer server;
    if (daemons::PrivateSshd::AccountsCanBeMade()) {
        ASSERT_TRUE(server.sshd.VisitorHasItsOwnAccount())
            << "the account of docs/serving.md could not be made (is the build out of its reach?)";
    }
    const std::vector<Drop> drops{
        {"the client killed", [](RemoteCatalog& v, auto&) { kill(v.Terminal().Pid(), SIGKILL); }},
        {"the client's terminal hung up",
         [](RemoteCatalog& v, auto&) { kill(v.Terminal().Pid(), SIGHUP); }},
        {"the server's end of the connection killed",
         [](RemoteCatalog&, const std::vector<pid_t>& serverSide) {
             for (pid_t pid : serverSide) kill(pid, SIGKILL);
         }},
    };
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.what);
        RemoteCatalog visitor(server.sshd);
        ASSERT_TRUE(visitor.ToTheMenuBar());
        const auto program = visitor.Program();
        ASSERT_TRUE(program);
        EXPECT_EQ(daemons::OwnerOf(*program), server.sshd.VisitorUid());
        // The program's parent is sshd: exec left no shell waiting between them.
        const auto serverSide =
            daemons::AncestorsNamed(*program, "sshd", server.sshd.ListenerPid());
        ASSERT_FALSE(serverSide.empty());
        drop.cut(visitor, serverSide);
        const auto programEnded = MillisecondsUntilEnded(*program);
        ASSERT_TRUE(programEnded) << "the catalog still runs after the loss";
        EXPECT_LE(*programEnded, 1000);
        for (pid_t pid : serverSide) {
            EXPECT_TRUE(MillisecondsUntilEnded(pid)) << "sshd process " << pid << " stays";
        }
        EXPECT_FALSE(daemons::FindProcess(kProgram.string(), visitor.TagEntry()));
    }
}

TEST(DroppedConnection, ANetworkGoneSilentEndsTheSessionWhenSshdGivesUpOnIt) {
    // The snippet waits four rounds of 15 s for an answer; this test asks every second and
    // gives up after two, through a drop-in read before the snippet.
    CatalogServer server(
        {},
        "Match User @KESTRAVON_VISITOR@\n    ClientAliveInterval 1\n    ClientAliveCountMax 2\n");
    RemoteCatalog visitor(server.sshd);
    ASSERT_TRUE(visitor.ToTheMenuBar());
    const auto program = visitor.Program();
    ASSERT_TRUE(program);
    const auto serverSide = daemons::AncestorsNamed(*program, "sshd", server.sshd.ListenerPid());
    ASSERT_FALSE(serverSide.empty());
    // A stopped client keeps its connection open and answers nothing, as a dead network.
    kill(visitor.Terminal().Pid(), SIGSTOP);
    const auto sshdEnded = MillisecondsUntilEnded(serverSide.front());
    ASSERT_TRUE(sshdEnded) << "sshd did not give up on the silent client";
    const auto programEnded = MillisecondsUntilEnded(*program);
    ASSERT_TRUE(programEnded) << "the catalog runs on after sshd let go of the terminal";
    EXPECT_LE(*programEnded, 1000);
    kill(visitor.Terminal().Pid(), SIGCONT);
}

TEST(DroppedConnection, APrintoutCutOffByTheLossIsWholeOrNotThere) {
    CatalogServer server;
    const std::string name = "Ann Example";
    std::string whole;
    {
        RemoteCatalog visitor(server.sshd);
        ASSERT_TRUE(visitor.ToTheMenuBar());
        ASSERT_TRUE(visitor.ToThePrintItem(name));
        ASSERT_TRUE(visitor.Print());
        ASSERT_EQ(server.Printouts().size(), 1u);
        whole = testing::ReadFileText(server.Printouts().front());
        ASSERT_TRUE(whole.ends_with("\x0C\r\n")) << whole;
    }
    // The key that prints, and the client killed the same moment: the loss lands before,
    // during or after the hand-over.
    for (int attempt = 0; attempt < 4; ++attempt) {
        RemoteCatalog visitor(server.sshd);
        ASSERT_TRUE(visitor.ToTheMenuBar());
        ASSERT_TRUE(visitor.ToThePrintItem(name));
        const auto program = visitor.Program();
        ASSERT_TRUE(program);
        visitor.Terminal().Key(VTERM_KEY_ENTER);
        if (attempt % 2 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(attempt));
        kill(visitor.Terminal().Pid(), SIGKILL);
        ASSERT_TRUE(MillisecondsUntilEnded(*program));
    }
    // The programs, which write the printouts themselves, have ended: the inbox is final.
    const auto printouts = server.Printouts();
    EXPECT_LE(printouts.size(), 5u);
    for (const auto& printout : printouts) {
        EXPECT_EQ(testing::ReadFileText(printout), whole) << printout;
    }
}

TEST(DroppedConnection, APrintCommandStillRunningEndsWithTheCatalog) {
    // The loss as the program meets it, here without sshd: the terminal hung up under it,
    // or the program killed outright. A print command (lp too) runs in a process group of
    // its own, which the hang-up of the terminal does not reach.
    const std::vector<std::pair<const char*, std::function<void(testing::CatalogTerminal&)>>> ends{
        {"the terminal hung up", [](auto& catalog) { catalog.Terminal().HangUp(); }},
        {"the program killed with SIGKILL",
         [](auto& catalog) { kill(catalog.Terminal().Pid(), SIGKILL); }}};
    for (const auto& [how, end] : ends) {
        SCOPED_TRACE(how);
        testing::TempDir dir;
        const auto started = dir.Path() / "command";
        testing::CatalogTerminal catalog(
            {kProgram.string(), "--catalog=" + kCatalog.string(),
             "--printer-command=echo $$ > " + started.string() + "; exec sleep 30"},
            e2e::TerminalEnvironment("xterm-256color"));
        ASSERT_TRUE(catalog.ToTheMenuBar());
        ASSERT_TRUE(catalog.ToThePrintItem("Ann Example"));
        catalog.Terminal().Key(VTERM_KEY_ENTER);
        ASSERT_TRUE(
            catalog.Terminal().WaitFor([&] { return !testing::ReadFileText(started).empty(); }));
        const pid_t command = std::stoi(testing::ReadFileText(started));
        ASSERT_FALSE(daemons::HasEnded(command));
        end(catalog);
        const auto programEnded = MillisecondsUntilEnded(catalog.Terminal().Pid());
        ASSERT_TRUE(programEnded);
        EXPECT_LE(*programEnded, 1000);
        EXPECT_TRUE(MillisecondsUntilEnded(command)) << "the print command runs on";
        if (!daemons::HasEnded(command)) kill(command, SIGKILL);
    }
}

}  // namespace
}  // namespace kestravon::serve
