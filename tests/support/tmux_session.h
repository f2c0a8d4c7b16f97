#pragma once
// A program inside tmux, a real terminal emulator of 80 x 25: keys sent by name, the
// screen read back as text, and the program's exit status.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/command_run.h"

namespace kestravon::testing {

class TmuxSession {
  public:
    TmuxSession() : socket_("kestravon-e2e-" + std::to_string(::getpid())) {}
    ~TmuxSession() {
        RunCommand(Tmux() + " kill-server");
        std::error_code ignored;
        std::filesystem::remove(ExitFile(), ignored);
    }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    static bool Available() { return RunCommand("command -v tmux").status == 0; }

    std::string Tmux() const { return "tmux -L " + socket_ + " -f /dev/null"; }

    // Runs a shell command line in the session; its exit status is kept for ExitStatus.
    // The pane stays a while after it ends, so its last screen can still be read.
    void Start(const std::string& command) {
        std::filesystem::remove(ExitFile());
        RunCommand(Tmux() + " new-session -d -x 80 -y 25 -s main '" + command + "; echo $? > " +
                   ExitFile().string() + "; sleep 5'");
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

    // Waits until condition() holds; false after the time-out.
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000) const {
        return WaitUntil(condition, timeoutMs);
    }
    // Waits until the screen shows text; false after the time-out.
    bool WaitFor(const std::string& text, int timeoutMs = 5000) const {
        return WaitUntil([&] { return Screen().find(text) != std::string::npos; }, timeoutMs);
    }
    // Waits until the screen no longer shows text; false after the time-out.
    bool WaitForGone(const std::string& text, int timeoutMs = 5000) const {
        return WaitUntil([&] { return Screen().find(text) == std::string::npos; }, timeoutMs);
    }

    // The exit status of the command, once it has ended; -1 after the time-out.
    int ExitStatus(int timeoutMs = 5000) const {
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
    std::filesystem::path ExitFile() const {
        return std::filesystem::temp_directory_path() / (socket_ + ".exit");
    }
    template <typename Condition>
    static bool WaitUntil(Condition&& condition, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::string socket_;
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
// catalog's opening screens up to the menu bar: the picture, the notice and the terms.
inline void StartAtTheMenuBar(TmuxSession& tmux, const std::string& command) {
    tmux.Start(command);
    // The manufacturer picture: drawn with block characters inside tmux, never blank.
    ASSERT_TRUE(tmux.WaitFor("\xe2\x96")) << tmux.Screen();
    tmux.Keys("Down");  // an extended key ends it and leaves nothing behind

    ASSERT_TRUE(tmux.WaitFor("NOTICE")) << tmux.Screen();
    EXPECT_NE(Line(tmux.Screen(), 25).find("KESTRAVON Catalog software  (C) 1990"),
              std::string::npos);
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("Press [F7] if you accept these terms")) << tmux.Screen();
    tmux.Keys("F7");
    ASSERT_TRUE(tmux.WaitFor("Spring 1990")) << tmux.Screen();
}

}  // namespace kestravon::testing
