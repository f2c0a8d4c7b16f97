#pragma once
// What the printer tests share: files read back whole (file_text.h), scripts for the
// printer to run, waits that give a job up, and programs that print at the same moment.

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/monotonic_clock.h"
#include "console/printer.h"
#include "tests/support/file_text.h"
#include "tests/support/wait.h"

namespace kestravon::testing {

// A shell script in the test's folder that the printer runs.
inline std::filesystem::path WriteScript(const std::filesystem::path& dir, std::string_view name,
                                         std::string_view body) {
    auto path = dir / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
}

// While it lives, files cannot grow past limit bytes: it stands for a full disk. The
// signal a process gets for trying would end the test.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t limit) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int);
};

// A command that never ends and does not read: it writes its own process id and that of
// a child it starts into pids, and with ignoreTerm neither of them heeds SIGTERM.
inline std::string StuckCommand(const std::filesystem::path& pids, bool ignoreTerm) {
    const std::string file = "'" + pids.string() + "'";
    return std::string(ignoreTerm ? "trap '' TERM; " : "") + "echo $$ >> " + file +
           "; sleep 3600 & echo $! >> " + file + "; wait";
}

// Gives the job up as soon as done gives true (and after the tests' patience in real time
// in any case, so a test that goes wrong ends); asks counts the questions.
struct GiveUpWhen : console::PrinterWait {
    explicit GiveUpWhen(std::function<bool()> done) : done_(std::move(done)) {}
    void Begin() override { startMs_ = console::MonotonicMs(); }
    bool KeepWaiting() override {
        ++asks;
        givenUpAtMs = console::MonotonicMs();
        return !done_() && givenUpAtMs - startMs_ < testing::kPatienceMs;
    }
    int asks = 0;
    long long givenUpAtMs = 0;  // the last question's time

  private:
    std::function<bool()> done_;
    long long startMs_ = 0;
};

// Waits up to seconds of the steady clock, and keeps what the printer said of a job it did
// not print.
struct RecordingWait : console::PrinterWait {
    explicit RecordingWait(int seconds = 20) : limit_(seconds) {}
    void Begin() override { limit_.Begin(); }
    bool KeepWaiting() override { return limit_.KeepWaiting(); }
    void Failed(std::string_view why) override { failed.emplace_back(why); }
    void GaveUp(std::string_view printer) override { gaveUp.emplace_back(printer); }
    std::vector<std::string> failed;
    std::vector<std::string> gaveUp;

  private:
    console::PrinterTimeLimit limit_;
};

// Runs count processes that print job(i) through printers of these settings, all let go at
// once, calling meanwhile again and again while they run; how many of them printed.
inline int PrintAtOnce(
    const console::PrinterSettings& settings, int count, const std::function<std::string(int)>& job,
    const std::function<void()>& meanwhile = [] {}) {
    int gate[2];
    if (::pipe(gate) != 0) return 0;
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const std::string text = job(i);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(gate[1]);
            char byte;
            // Returns when the parent lets everyone go.
            if (::read(gate[0], &byte, 1) < 0) ::_exit(1);
            console::Printer printer(settings);
            ::_exit(printer.Print(text) ? 0 : 1);
        }
        if (pid > 0) children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    int printed = 0;
    while (!children.empty()) {
        meanwhile();
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, WNOHANG);
        if (ended <= 0) continue;
        std::erase(children, ended);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++printed;
    }
    return printed;
}

}  // namespace kestravon::testing
