// What a visitor can ask of the server, tried with the real ssh, sftp and scp: every
// command, variable, forwarding and file transfer is refused or gives the catalog, never a
// shell or a file.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/daemons/loopback.h"
#include "tests/daemons/spawned_process.h"
#include "tests/serve/remote_catalog.h"
#include "tests/support/file_text.h"

namespace kestravon::serve {
namespace {

using daemons::RunToEnd;

// Part of the command that the tests ask the server to run. It can turn up in the output only if
// something on the server executed or echoed that command.
constexpr const char* kShellMark = "kestravon-a-shell-ran";
constexpr const char* kNeedsATerminal = "kestravon: needs a terminal";

// Matches by prefix, so "LANG=C.UTF-8" checks a name with its value, while a bare "BASH_ENV="
// finds the variable whatever its value.
bool Holds(const std::vector<std::string>& entries, const std::string& prefix) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const std::string& entry) { return entry.starts_with(prefix); });
}

TEST(Refusals, ACommandWithoutATerminalGetsTheCatalogWhichWantsOne) {
    CatalogServer server;
    // ssh joins the words with spaces into one command line for the far side. The inner single
    // quotes keep the echo and its mark together as the one argument of -c, as a shell there would
    // read it.
    const std::vector<std::vector<std::string>> commands{
        {"/bin/sh", "-c", std::string("'echo ") + kShellMark + "'"},
        {"--", "id"},
        {"cat", "/etc/passwd"},
        {"kestravon", "--catalog=/etc"},
    };
    for (const auto& command : commands) {
        std::string output;
        const int status = RunToEnd(server.sshd.SshCommand({}, command), {}, &output);
        // ssh passes on the exit status of the remote command and uses 255 for its own errors. A 1
        // therefore comes from the program at the far end, not from a failed login.
        EXPECT_EQ(status, 1) << command.back() << ": " << output;
        EXPECT_NE(output.find(kNeedsATerminal), std::string::npos) << output;
        // One trace for each command that could have run: the mark for /bin/sh, "uid=" for id, the
        // first passwd entry for cat. The command with --catalog=/etc has no trace here and rests
        // on the status and the message above.
        for (const char* leak : {kShellMark, "uid=", "root:x:0:0"}) {
            EXPECT_EQ(output.find(leak), std::string::npos) << command.back() << ": " << output;
        }
    }
}

TEST(Refusals, ACommandWithATerminalGetsTheCatalog) {
    CatalogServer server;
    for (const auto& command : std::vector<std::vector<std::string>>{
             {"/bin/sh", "-c", std::string("'echo ") + kShellMark + "'"}, {"--", "id"}}) {
        RemoteCatalog visitor(server.sshd, "xterm-256color", {{"LANG", "C.UTF-8"}}, {}, command);
        ASSERT_TRUE(visitor.ToTheMenuBar()) << server.sshd.Log();
        const auto& bytes = visitor.Terminal().Written();
        EXPECT_EQ(bytes.find(kShellMark), std::string::npos);
        EXPECT_EQ(bytes.find("uid="), std::string::npos);
    }
}

// Besides the variables, -A and -X ask for agent and X11 forwarding, which would show up as
// SSH_AUTH_SOCK and DISPLAY on the server. The client is given a DISPLAY because without one ssh
// does not ask for X11 forwarding at all.
TEST(Refusals, OnlyTheLocaleArrivesOfWhatTheClientSends) {
    CatalogServer server;
    RemoteCatalog visitor(server.sshd, "xterm-256color",
                          {{"LANG", "C.UTF-8"},
                           {"LC_ALL", "C.UTF-8"},
                           {"KESTRAVON_CATALOG", "/etc"},
                           {"LD_PRELOAD", "/nonexistent/kestravon-preload.so"},
                           {"TERMINFO", "/nonexistent/terminfo"},
                           {"PATH", "/nonexistent/bin"},
                           {"BASH_ENV", "/nonexistent/bashrc"}},
                          {"-A", "-X"}, {}, {{"DISPLAY", ":97"}});
    ASSERT_TRUE(visitor.ToTheMenuBar());
    const auto program = visitor.Program();
    ASSERT_TRUE(program);
    // Taken from the running program itself, so it shows what got through sshd and the start of
    // the catalog together.
    const auto environment = daemons::EnvironmentOf(*program);
    EXPECT_TRUE(Holds(environment, "LANG=C.UTF-8"));
    EXPECT_TRUE(Holds(environment, "LC_ALL=C.UTF-8"));
    EXPECT_TRUE(Holds(environment, visitor.TagEntry()));
    // The program may well have a PATH of the server's making, so only the client's value is
    // refused there. The other names must be absent with any value.
    for (const char* refused : {"KESTRAVON_CATALOG=", "LD_PRELOAD=", "TERMINFO=", "BASH_ENV=",
                                "PATH=/nonexistent", "SSH_AUTH_SOCK=", "DISPLAY="}) {
        EXPECT_FALSE(Holds(environment, refused)) << refused;
    }
    // The loader would have said it could not preload the library.
    EXPECT_EQ(visitor.Terminal().Written().find("LD_PRELOAD"), std::string::npos);
}

// The terminal name travels with the request for a terminal, not as one of the variables that the
// client sends, so the server's choice of accepted variables does not stop it. The program has to
// cope with it and still reach its menu bar.
TEST(Refusals, ATerminalNameThatLooksLikeAPathIsJustAnUnknownTerminal) {
    CatalogServer server;
    for (const char* term : {"../../../../etc/passwd", "/etc/passwd"}) {
        RemoteCatalog visitor(server.sshd, term);
        EXPECT_TRUE(visitor.ToTheMenuBar()) << term;
    }
}

// Each test gets a server, a scratch directory and a listener of its own, so log lines and
// connections from one test cannot satisfy another.
class Forwarding : public ::testing::Test {
  protected:
    // ssh with no session, only the forwarding; its output in `log`.
    std::unique_ptr<daemons::SpawnedProcess> Forward(const std::vector<std::string>& options) {
        // With this option ssh exits when a forwarding cannot be set up. That covers a remote port
        // the server denies, but not a single connection refused later through a local forward.
        std::vector<std::string> all{"-N", "-o", "ExitOnForwardFailure=yes"};
        all.insert(all.end(), options.begin(), options.end());
        return std::make_unique<daemons::SpawnedProcess>(
            server_.sshd.SshCommand(all), std::map<std::string, std::string>{}, Log());
    }
    std::filesystem::path Log() const { return scratch_.Path() / "ssh.log"; }
    // Waits until the client's local end of a forwarding listens.
    testing::Waited Listening(int port) const {
        testing::Waited waited =
            testing::WaitUntil([&] { return daemons::AcceptsConnections(port); });
        // On a time-out the result carries ssh's own output, which usually says why nothing
        // listens.
        if (!waited) waited.seen = testing::ReadFileText(Log());
        return waited;
    }
    // Waits until sshd has logged the line, which it does about when it refuses.
    testing::Waited SshdLogged(const std::string& line) const {
        testing::Waited waited =
            testing::WaitUntil([&] { return server_.sshd.Log().find(line) != std::string::npos; });
        if (!waited) waited.seen = server_.sshd.Log();
        return waited;
    }

    CatalogServer server_;
    testing::TempDir scratch_;
    daemons::TrapListener target_;
};

TEST_F(Forwarding, ALocalForwardOpensNothingOnTheServer) {
    const int local = daemons::FreeLoopbackPort();
    auto client =
        Forward({"-L", std::to_string(local) + ":127.0.0.1:" + std::to_string(target_.Port())});
    // The client opens its local port without asking the server, so listening is expected even
    // here. The refusal comes only when a connection is made through it.
    ASSERT_TRUE(Listening(local));
    const auto answer = daemons::Exchange(local, "GET / HTTP/1.0\r\n\r\n");
    EXPECT_TRUE(answer && answer->empty());
    EXPECT_TRUE(SshdLogged("refused local port forward: originator 127.0.0.1"));
    // Checked after the refusal is logged, with half a second more for a connection that would
    // arrive late.
    EXPECT_FALSE(target_.ReachedWithin(500));
}

TEST_F(Forwarding, ALocalForwardToASocketOnTheServerOpensNothing) {
    daemons::TrapListener socket((scratch_.Path() / "trap.sock").string());
    const int local = daemons::FreeLoopbackPort();
    auto client =
        Forward({"-L", std::to_string(local) + ":" + (scratch_.Path() / "trap.sock").string()});
    ASSERT_TRUE(Listening(local));
    const auto answer = daemons::Exchange(local, "hello");
    EXPECT_TRUE(answer && answer->empty());
    EXPECT_TRUE(SshdLogged("refused streamlocal port forward"));
    EXPECT_FALSE(socket.ReachedWithin(500));
}

TEST_F(Forwarding, ADynamicForwardOpensNothingOnTheServer) {
    const int local = daemons::FreeLoopbackPort();
    auto client = Forward({"-D", std::to_string(local)});
    ASSERT_TRUE(Listening(local));
    // SOCKS4: connect to 127.0.0.1:target; 0x5A in the second byte would be "granted".
    const int port = target_.Port();
    // The port goes high byte first: 8080 is 0x1F90 and gives 0x1F, 0x90. The last 0 ends an empty
    // user name. The bytes are listed singly because a string made from a C literal would stop at
    // the first zero.
    const std::string request{
        4, 1, static_cast<char>(port >> 8), static_cast<char>(port & 0xFF), 127, 0, 0, 1, 0};
    const auto answer = daemons::Exchange(local, request);
    ASSERT_TRUE(answer);
    // A connection closed with fewer than two bytes of reply passes as well as an explicit
    // rejection.
    EXPECT_FALSE(answer->size() >= 2 && (*answer)[1] == 0x5A);
    EXPECT_TRUE(SshdLogged("refused local port forward: originator 127.0.0.1"));
    EXPECT_FALSE(target_.ReachedWithin(500));
}

// Here the listening port would be on the server, so the refusal comes during setup and the client
// ends by itself.
TEST_F(Forwarding, ARemoteForwardIsRefused) {
    const int remote = daemons::FreeLoopbackPort();
    auto client =
        Forward({"-R", std::to_string(remote) + ":127.0.0.1:" + std::to_string(target_.Port())});
    const auto status = client->WaitForExit();
    ASSERT_TRUE(status) << "the client still waits";
    // The status is in the form of wait(), so an end by signal also counts as not succeeding.
    EXPECT_FALSE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_NE(testing::ReadFileText(Log()).find("remote port forwarding failed"), std::string::npos)
        << testing::ReadFileText(Log());
    EXPECT_FALSE(daemons::AcceptsConnections(remote));
}

// ssh -N logs in and opens nothing: the connection would hold a place of sshd's for ever.
// The snippet closes it once it has gone unused for a while (here 2 s, through a drop-in
// read before the snippet); a session is not cut by it.
TEST(Refusals, AConnectionThatOpensNoSessionIsClosedAndASessionIsNot) {
    // sshd keeps the first value it reads for a keyword, so the drop-in's 2 s wins over the
    // snippet's.
    CatalogServer server({}, "Match User @KESTRAVON_VISITOR@\n    UnusedConnectionTimeout 2\n");
    RemoteCatalog visitor(server.sshd);
    ASSERT_TRUE(visitor.ToTheMenuBar());
    testing::TempDir scratch;
    const auto started = std::chrono::steady_clock::now();
    // The search below starts at this offset, so the login it finds is that of the idle client.
    const std::size_t logBefore = server.sshd.Log().size();  // the visitor's login is in it
    daemons::SpawnedProcess idle(server.sshd.SshCommand({"-N"}), {}, scratch.Path() / "ssh.log");
    const auto status = idle.WaitForExit(20000);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
    ASSERT_TRUE(status) << "ssh -N still connected after 20 s";
    // A client turned away at login would end much sooner. The bound lies a little under the 2 s
    // time-out, and the log line below confirms that the login succeeded.
    EXPECT_GE(waited, 1500) << testing::ReadFileText(scratch.Path() / "ssh.log");
    EXPECT_NE(server.sshd.Log().find("Accepted publickey", logBefore), std::string::npos)
        << server.sshd.Log().substr(logBefore);
    // The visitor's session, older than the time-out, goes on.
    visitor.Terminal().Character('m');
    visitor.Terminal().Key(VTERM_KEY_ENTER);
    EXPECT_TRUE(visitor.WaitShowing("Fill in the Form"));
}

class FileTransfer : public ::testing::Test {
  protected:
    // sftp and scp take ssh's options, and the port as -P.
    std::vector<std::string> Command(const std::string& program,
                                     const std::vector<std::string>& arguments) const {
        // Options come first and the file arguments last, as both programs expect.
        std::vector<std::string> argv{program};
        const auto options = server_.sshd.ClientOptions();
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back("-P");
        argv.push_back(std::to_string(server_.sshd.Port()));
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return argv;
    }
    std::string Remote(const std::filesystem::path& path) const {
        return server_.sshd.Destination() + ":" + path.string();
    }

    CatalogServer server_;
    testing::TempDir scratch_;
};

TEST_F(FileTransfer, SftpGetsNoListingAndNoFile) {
    const auto batch = scratch_.Path() / "batch";
    const auto copy = scratch_.Path() / "copy";
    // The temporary stream closes at the end of the statement, so the batch is complete on disk
    // before sftp reads it.
    std::ofstream(batch) << "ls /\nget /etc/hostname " << copy.string() << "\n";
    std::string output;
    const int status =
        RunToEnd(Command("sftp", {"-b", batch.string(), server_.sshd.Destination()}), {}, &output);
    EXPECT_NE(status, 0) << output;
    EXPECT_FALSE(std::filesystem::exists(copy));
    // A listing of / would name /etc, and sftp echoes the batch commands it runs, so the get line
    // would show it too.
    EXPECT_EQ(output.find("/etc"), std::string::npos) << output;
}

TEST_F(FileTransfer, ScpCopiesNothingEitherWay) {
    const auto source = scratch_.Path() / "source";
    std::ofstream(source) << "not to be copied\n";
    const auto arrived = scratch_.Path() / "arrived";
    for (const char* protocol : {"-s", "-O"}) {  // over sftp, and the old scp protocol
        // Client and server share one machine, so `arrived` serves as the local target of the
        // download and the remote target of the upload. One check for the file covers both
        // directions.
        const std::vector<std::vector<std::string>> copies{
            {protocol, Remote("/etc/hostname"), arrived.string()},
            {protocol, source.string(), Remote(arrived)},
        };
        for (const auto& arguments : copies) {
            std::string output;
            EXPECT_NE(RunToEnd(Command("scp", arguments), {}, &output), 0) << output;
            EXPECT_FALSE(std::filesystem::exists(arrived)) << protocol << " " << arguments[1];
        }
    }
}

}  // namespace
}  // namespace kestravon::serve
