#include "console/group_tie.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "console/monotonic_clock.h"
#include "console/print_command.h"
#include "console/print_handover.h"
#include "console/terminal_signals.h"

namespace kestravon::console {

namespace {

// What the watcher takes no notice of: the terminal's signals and those sent to the
// program to end it, which the program's own handlers answer.
constexpr std::array kIgnored{SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE};

// The watcher, right after the fork: only calls that are safe there.
[[noreturn]] void Watch(int programGone, pid_t group) {
    // A session of its own: no terminal, and not in the program's group, so that a signal
    // that ends the program's group does not end its watcher with it.
    ::setsid();
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &action, nullptr);
    action.sa_handler = SIG_IGN;
    for (int signal : kIgnored) ::sigaction(signal, &action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Nothing of the program's is held: not its terminal, not the command's input (which
    // would then never see its end), not the program's end of the pipe.
    ::dup2(programGone, STDIN_FILENO);
    if (::close_range(1, ~0U, 0) != 0) {
        for (int fd = 1; fd < 1024; ++fd) ::close(fd);
    }
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) < 0 && errno == EINTR) {
    }
    // The program has gone: the command goes as one given up does.
    AskGroupToEnd(group);
    const long long deadline = MonotonicMs() + kCommandGraceMs;
    while (::kill(-group, 0) == 0 && MonotonicMs() < deadline) ::poll(nullptr, 0, kRetryPauseMs);
    ::kill(-group, SIGKILL);
    ::_exit(0);
}

}  // namespace

GroupTie::GroupTie(pid_t group) : group_(group) {
    SetGroupToEndWithProgram(group);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    const pid_t pid = ::fork();
    if (pid == 0) Watch(fds[0], group);
    ::close(fds[0]);
    if (pid < 0) {
        ::close(fds[1]);
        return;
    }
    watcher_ = pid;
    programEnd_ = fds[1];
}

void GroupTie::Release() {
    if (group_ == 0) return;
    SetGroupToEndWithProgram(0);
    group_ = 0;
    if (watcher_ > 0) {
        ::kill(watcher_, SIGKILL);
        while (::waitpid(watcher_, nullptr, 0) < 0 && errno == EINTR) {
        }
        watcher_ = -1;
    }
    if (programEnd_ >= 0) ::close(programEnd_);
    programEnd_ = -1;
}

}  // namespace kestravon::console
