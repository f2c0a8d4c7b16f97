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

namespace kestravon::serve {
namespace {

using daemons::RunToEnd;

constexpr const char* kShellMark = "kestravon-a-shell-ran";
constexpr const char* kNeedsATerminal = "kestravon: needs a terminal";

bool Holds(const std::vector<std::string>& entries, const std::string& prefix) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const std::string& entry) { return entry.starts_with(prefix); });
}

TEST(Refusals, ACommandWithoutATerminalGetsTheCatalogWhichWantsOne) {
    CatalogServer server;
    const std::vector<std::vector<std::string>> commands{
        {"/bin/sh", "-c", std::string("'echo ") + kShellMark + "'"},
        {"--", "id"},
        {"cat", "/etc/passwd"},
        {"kestravon", "--catalog=/etc"},
    };
    for (const auto& command : commands) {
        std::string output;
        const int status = RunToEnd(server.sshd.sshCommand({}, command), {}, &output);
        EXPECT_EQ(status, 1) << command.back() << ": " << output;
        EXPECT_NE(output.find(kNeedsATerminal), std::string::npos) << output;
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
        ASSERT_TRUE(visitor.toTheMenuBar()) << server.sshd.log();
        const auto& bytes = visitor.terminal().written();
        EXPECT_EQ(bytes.find(kShellMark), std::string::npos);
        EXPECT_EQ(bytes.find("uid="), std::string::npos);
    }
}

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
    ASSERT_TRUE(visitor.toTheMenuBar());
    const auto program = visitor.program();
    ASSERT_TRUE(program);
    const auto environment = daemons::EnvironmentOf(*program);
    EXPECT_TRUE(Holds(environment, "LANG=C.UTF-8"));
    EXPECT_TRUE(Holds(environment, "LC_ALL=C.UTF-8"));
    EXPECT_TRUE(Holds(environment, visitor.tagEntry()));
    for (const char* refused : {"KESTRAVON_CATALOG=", "LD_PRELOAD=", "TERMINFO=", "BASH_ENV=",
                                "PATH=/nonexistent", "SSH_AUTH_SOCK=", "DISPLAY="}) {
        EXPECT_FALSE(Holds(environment, refused)) << refused;
    }
    // The loader would have said it could not preload the library.
    EXPECT_EQ(visitor.terminal().written().find("LD_PRELOAD"), std::string::npos);
}

TEST(Refusals, ATerminalNameThatLooksLikeAPathIsJustAnUnknownTerminal) {
    CatalogServer server;
    for (const char* term : {"../../../../etc/passwd", "/etc/passwd"}) {
        RemoteCatalog visitor(server.sshd, term);
        EXPECT_TRUE(visitor.toTheMenuBar()) << term;
    }
}

class Forwarding : public ::testing::Test {
  protected:
    // ssh with no session, only the forwarding; its output in `log`.
    std::unique_ptr<daemons::SpawnedProcess> forward(const std::vector<std::string>& options) {
        std::vector<std::string> all{"-N", "-o", "ExitOnForwardFailure=yes"};
        all.insert(all.end(), options.begin(), options.end());
        return std::make_unique<daemons::SpawnedProcess>(
            server.sshd.sshCommand(all), std::map<std::string, std::string>{}, log());
    }
    std::filesystem::path log() const { return scratch.path() / "ssh.log"; }
    // Waits until the client's local end of a forwarding listens.
    static bool listening(int port) {
        for (int i = 0; i < 500 && !daemons::AcceptsConnections(port); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return daemons::AcceptsConnections(port);
    }

    CatalogServer server;
    testing::TempDir scratch;
    daemons::TrapListener target;
};

TEST_F(Forwarding, ALocalForwardOpensNothingOnTheServer) {
    const int local = daemons::FreeLoopbackPort();
    auto client = forward({"-L", std::to_string(local) + ":127.0.0.1:" + std::to_string(target.port())});
    ASSERT_TRUE(listening(local)) << ReadFile(log());
    const auto answer = daemons::Exchange(local, "GET / HTTP/1.0\r\n\r\n", 2000);
    EXPECT_TRUE(answer && answer->empty());
    EXPECT_FALSE(target.reachedWithin(500));
    EXPECT_NE(server.sshd.log().find("refused local port forward: originator 127.0.0.1"),
              std::string::npos)
        << server.sshd.log();
}

TEST_F(Forwarding, ALocalForwardToASocketOnTheServerOpensNothing) {
    daemons::TrapListener socket((scratch.path() / "trap.sock").string());
    const int local = daemons::FreeLoopbackPort();
    auto client = forward({"-L", std::to_string(local) + ":" + (scratch.path() / "trap.sock").string()});
    ASSERT_TRUE(listening(local)) << ReadFile(log());
    const auto answer = daemons::Exchange(local, "hello", 2000);
    EXPECT_TRUE(answer && answer->empty());
    EXPECT_FALSE(socket.reachedWithin(500));
    EXPECT_NE(server.sshd.log().find("refused streamlocal port forward"), std::string::npos)
        << server.sshd.log();
}

TEST_F(Forwarding, ADynamicForwardOpensNothingOnTheServer) {
    const int local = daemons::FreeLoopbackPort();
    auto client = forward({"-D", std::to_string(local)});
    ASSERT_TRUE(listening(local)) << ReadFile(log());
    // SOCKS4: connect to 127.0.0.1:target; 0x5A in the second byte would be "granted".
    const int port = target.port();
    const std::string request{4, 1, static_cast<char>(port >> 8), static_cast<char>(port & 0xFF),
                              127, 0, 0, 1, 0};
    const auto answer = daemons::Exchange(local, request, 2000);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->size() >= 2 && (*answer)[1] == 0x5A);
    EXPECT_FALSE(target.reachedWithin(500));
    EXPECT_NE(server.sshd.log().find("refused local port forward: originator 127.0.0.1"),
              std::string::npos)
        << server.sshd.log();
}

TEST_F(Forwarding, ARemoteForwardIsRefused) {
    const int remote = daemons::FreeLoopbackPort();
    auto client = forward({"-R", std::to_string(remote) + ":127.0.0.1:" + std::to_string(target.port())});
    const auto status = client->waitForExit(10000);
    ASSERT_TRUE(status) << "the client still waits";
    EXPECT_FALSE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_NE(ReadFile(log()).find("remote port forwarding failed"), std::string::npos)
        << ReadFile(log());
    EXPECT_FALSE(daemons::AcceptsConnections(remote));
}

class FileTransfer : public ::testing::Test {
  protected:
    // sftp and scp take ssh's options, and the port as -P.
    std::vector<std::string> command(const std::string& program,
                                     const std::vector<std::string>& arguments) const {
        std::vector<std::string> argv{program};
        const auto options = server.sshd.clientOptions();
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back("-P");
        argv.push_back(std::to_string(server.sshd.port()));
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return argv;
    }
    std::string remote(const std::filesystem::path& path) const {
        return server.sshd.destination() + ":" + path.string();
    }

    CatalogServer server;
    testing::TempDir scratch;
};

TEST_F(FileTransfer, SftpGetsNoListingAndNoFile) {
    const auto batch = scratch.path() / "batch";
    const auto copy = scratch.path() / "copy";
    std::ofstream(batch) << "ls /\nget /etc/hostname " << copy.string() << "\n";
    std::string output;
    const int status =
        RunToEnd(command("sftp", {"-b", batch.string(), server.sshd.destination()}), {}, &output);
    EXPECT_NE(status, 0) << output;
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_EQ(output.find("/etc"), std::string::npos) << output;
}

TEST_F(FileTransfer, ScpCopiesNothingEitherWay) {
    const auto source = scratch.path() / "source";
    std::ofstream(source) << "not to be copied\n";
    const auto arrived = scratch.path() / "arrived";
    for (const char* protocol : {"-s", "-O"}) {  // over sftp, and the old scp protocol
        const std::vector<std::vector<std::string>> copies{
            {protocol, remote("/etc/hostname"), arrived.string()},
            {protocol, source.string(), remote(arrived)},
        };
        for (const auto& arguments : copies) {
            std::string output;
            EXPECT_NE(RunToEnd(command("scp", arguments), {}, &output), 0) << output;
            EXPECT_FALSE(std::filesystem::exists(arrived)) << protocol << " " << arguments[1];
        }
    }
}

}  // namespace
}  // namespace kestravon::serve
