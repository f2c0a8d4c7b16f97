#pragma once
// A program inside tmux, a real terminal emulator of 80 x 25: keys sent by name, the
// screen read back as text, and the program's exit status.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/daemons/proc_status.h"
#include "tests/daemons/spawned_process.h"
#include "tests/support/command_run.h"
#include "tests/support/wait.h"

namespace kestravon::testing {

class TmuxSession {
  public:
    // A socket of its own: a process id alone comes back, and with it a server that a test
    // killed on its way left running.
    TmuxSession()
        : socket_("kestravon-e2e-" + std::to_string(::getpid()) + "-" +
                  std::to_string(std::random_device()())) {}
    ~TmuxSession() {
        std::error_code ignored;
        if (server_) {
            server_->Stop();
            std::filesystem::remove(socketPath_, ignored);
        }
        std::filesystem::remove(ExitFile(), ignored);
        std::filesystem::remove(ServerLog(), ignored);
    }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    static bool Available() { return RunCommand("command -v tmux").status == 0; }

    std::string Tmux() const { return "tmux -L " + socket_ + " -f /dev/null"; }

    // Runs a shell command line in the session; its exit status is kept for ExitStatus.
    // The pane stays a minute after it ends (until the session is ended), so that its last
    // screen can still be read.
    void Start(const std::string& command) {
        StartServer();
        std::filesystem::remove(ExitFile());
        RunCommand(Tmux() + " new-session -d -x 80 -y 25 -s main '" + command + "; echo $? > " +
                   ExitFile().string() + "; sleep 60'");
        // Asked once: each look of WaitUntilIdle would otherwise start a client for the pid.
        const std::string facts = Trimmed(
            RunCommand(Tmux() + " display-message -p -t main '#{pane_pid} #{socket_path}'").out);
        const std::size_t space = facts.find(' ');
        panePid_ = std::atoi(facts.substr(0, space).c_str());
        socketPath_ = space == std::string::npos ? "" : facts.substr(space + 1);
    }
    void Keys(const std::string& keys) { RunCommand(Tmux() + " send-keys -t main " + keys); }
    std::string Screen() const { return RunCommand(Tmux() + " capture-pane -p -t main").out; }
    std::string Coloured() const { return RunCommand(Tmux() + " capture-pane -p -e -t main").out; }
    // The pane's title, as a program in it may set it (tmux takes an APC string for one).
    std::string PaneTitle() const {
        return RunCommand(Tmux() + " display-message -p -t main '#{pane_title}'").out;
    }

    // From now on, what the program writes to the terminal is appended to path.
    void LogOutput(const std::string& path) {
        RunCommand(Tmux() + " pipe-pane -o -t main 'cat >> " + path + "'");
    }

    // Waits until condition() holds; when it does not, the screen is what was seen.
    Waited WaitFor(const std::function<bool()>& condition, int timeoutMs = kPatienceMs) const {
        Waited waited = WaitUntil(condition, timeoutMs, [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        });
        if (!waited) waited.seen = Seen();
        return waited;
    }
    // Waits until the screen shows text.
    Waited WaitFor(const std::string& text, int timeoutMs = kPatienceMs) const {
        return Described(
            WaitFor([&] { return Screen().find(text) != std::string::npos; }, timeoutMs),
            "never showed \"" + text + "\"");
    }
    // Waits until the screen no longer shows text.
    Waited WaitForGone(const std::string& text, int timeoutMs = kPatienceMs) const {
        return Described(
            WaitFor([&] { return Screen().find(text) == std::string::npos; }, timeoutMs),
            "still showed \"" + text + "\"");
    }
    // Waits until the program in the pane (one of ours, on the terminal back-end) waits for a
    // key and tmux shows everything it drew: the screen is the same on two looks.
    Waited WaitUntilIdle() const {
        std::string last;
        return Described(
            WaitFor([&] {
                const auto pane = PaneProcesses();
                if (std::none_of(pane.begin(), pane.end(), daemons::SleepsInEndlessPoll)) {
                    last.clear();
                    return false;
                }
                std::string screen = Coloured();
                const bool same = screen == last;
                last = std::move(screen);
                return same;
            }),
            "the program never waited for a key with its screen drawn");
    }

    // The exit status of the command, once it has ended; -1 after the time-out.
    int ExitStatus(int timeoutMs = kPatienceMs) const {
        int code = -1;
        WaitUntil(
            [&] {
                std::ifstream in(ExitFile());
                return static_cast<bool>(in >> code);
            },
            timeoutMs);
        return code;
    }

  private:
    // The server in the foreground, a child of the test's, rather than a daemon of its own:
    // ended by its process id, and what the pane's program does is to be seen in /proc even
    // where only its ancestors may look (Yama's ptrace scope 1).
    void StartServer() {
        if (server_) return;
        server_ = std::make_unique<daemons::SpawnedProcess>(
            std::vector<std::string>{"tmux", "-D", "-L", socket_, "-f", "/dev/null"},
            std::map<std::string, std::string>{}, ServerLog());
        server_->WaitUntilReady([&] { return RunCommand(Tmux() + " list-sessions").status == 0; },
                                "tmux", "does not answer",
                                [&] { return ReadFileText(ServerLog()); });
    }
    static std::string Trimmed(std::string text) {
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    std::filesystem::path ExitFile() const {
        return std::filesystem::temp_directory_path() / (socket_ + ".exit");
    }
    std::filesystem::path ServerLog() const {
        return std::filesystem::temp_directory_path() / (socket_ + ".log");
    }
    // The screen, and whether the command has ended.
    std::string Seen() const {
        std::ifstream in(ExitFile());
        int code = -1;
        return Screen() +
               (in >> code ? "(the command has ended with status " + std::to_string(code) + ")\n"
                           : std::string());
    }
    static Waited Described(Waited waited, const std::string& what) {
        if (!waited) waited.seen = what + ":\n" + waited.seen;
        return waited;
    }
    // The process tmux started in the pane and every one below it.
    std::vector<pid_t> PaneProcesses() const {
        std::vector<pid_t> processes;
        if (panePid_ > 0) processes.push_back(panePid_);
        for (std::size_t i = 0; i < processes.size(); ++i) {
            for (const pid_t child : daemons::ChildrenOf(processes[i])) processes.push_back(child);
        }
        return processes;
    }

    std::string socket_;
    std::unique_ptr<daemons::SpawnedProcess> server_;
    std::filesystem::path socketPath_;
    pid_t panePid_ = 0;  // the process tmux started in the pane
};

// Row `row` (from 1) of a captured screen.
inline std::string Line(const std::string& screen, int row) {
    std::istringstream in(screen);
    std::string text;
    for (int r = 1; r <= row && std::getline(in, text); ++r) {
    }
    return text;
}

// Starts a catalog program with the shell command line `command` and answers the sample
// catalog's opening screens up to the menu bar, drawn whole: the picture, the notice and
// the terms.
inline void StartAtTheMenuBar(TmuxSession& tmux, const std::string& command) {
    tmux.Start(command);
    // The manufacturer picture: drawn with block characters inside tmux, never blank.
    ASSERT_TRUE(tmux.WaitFor("\xe2\x96"));
    tmux.Keys("Down");  // an extended key ends it and leaves nothing behind

    ASSERT_TRUE(tmux.WaitFor("NOTICE"));
    ASSERT_TRUE(tmux.WaitUntilIdle());
    EXPECT_NE(Line(tmux.Screen(), 25).find("KESTRAVON Catalog software  (C) 1990"),
              std::string::npos)
        << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("Press [F7] if you accept these terms"));
    ASSERT_TRUE(tmux.WaitUntilIdle());  // the terms throw away what was typed ahead
    tmux.Keys("F7");
    ASSERT_TRUE(tmux.WaitFor("Spring 1990"));
    ASSERT_TRUE(tmux.WaitUntilIdle());
}

}  // namespace kestravon::testing
