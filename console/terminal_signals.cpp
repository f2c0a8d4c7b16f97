/*
 * Puts the terminal back when a signal or exit() takes the process away from it, and turns resize
 * and continue signals into flags plus a byte on a pipe the main loop can poll. Handlers and guard
 * share one static HandlerState, filled in before the handlers are installed. Its armed flag makes
 * a restore happen once: RestoreTerminal clears it, and only Rearm or a new guard sets it afresh.
 * The dying handlers end the dependent group, restore, send the last words and then pass the
 * signal on.
 */
#include "console/terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>

namespace kestravon::console {

namespace {

constexpr std::array kTerminating{SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::array kFatal{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::array kAttention{SIGWINCH, SIGCONT};

// What the handlers may touch. Written only while they are disarmed (or not installed).
struct HandlerState {
    int inputFd = -1;
    int fd = -1;
    termios saved{};
    std::array<char, SignalGuard::kMaxRestore> restore{};
    std::size_t restoreLength = 0;
    int wakeRead = -1;
    int wakeWrite = -1;
    volatile sig_atomic_t armed = 0;
    volatile sig_atomic_t repliesOutstanding = 0;
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t continued = 0;
    volatile sig_atomic_t groupToEnd = 0;
    volatile sig_atomic_t lastWordsFd = -1;
    std::array<char, kMaxLastWords> lastWords{};
    std::size_t lastWordsLength = 0;
    bool installed = false;
    bool atExitRegistered = false;
    // Indexed by signal number: the actions found by Install, which the destructor and OnFatal put
    // back.
    struct sigaction previous[NSIG] {};
};

HandlerState& State() {
    // The guard's constructor gets here before it installs a handler, so the first use never falls
    // inside one.
    static HandlerState handlerState;
    return handlerState;
}

long long NowMs() {
    timespec now{};
    // Monotonic, so setting the system clock can neither stretch nor cut the drain's deadline. 2 s
    // and 345678901 ns give 2345.
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Reads what arrives within 50 ms of the last byte, for at most 300 ms.
void DrainReplies(int fd) {
    const long long deadline = NowMs() + 300;
    char buffer[256];
    for (;;) {
        const long long left = deadline - NowMs();
        if (left <= 0) return;
        pollfd fds{fd, POLLIN, 0};
        // With 20 ms left it waits 20, not 50. Silence (0) and an error (-1) both end the drain.
        if (poll(&fds, 1, static_cast<int>(left < 50 ? left : 50)) <= 0) return;
        if (read(fd, buffer, sizeof buffer) <= 0) return;
    }
}

// Async-signal-safe: write(2), poll(2), read(2), clock_gettime(2) and tcsetattr(3) only.
void RestoreTerminal() {
    HandlerState& s = State();
    if (!s.armed) return;
    // Cleared before the first write, so a second signal that interrupts this one does not restore
    // again.
    s.armed = 0;
    // A handler may interrupt code that is about to look at errno.
    const int savedErrno = errno;
    std::size_t done = 0;
    // A short write goes on from where it stopped. An error other than EINTR gives up the string,
    // but the settings below are still put back.
    while (done < s.restoreLength) {
        const ssize_t written = write(s.fd, s.restore.data() + done, s.restoreLength - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        done += static_cast<std::size_t>(written);
    }
    // Drained before the saved settings return, since those may echo whatever arrives.
    if (s.repliesOutstanding) DrainReplies(s.inputFd);
    // TCSAFLUSH waits until the restore string has gone out and discards input not yet read.
    tcsetattr(s.fd, TCSAFLUSH, &s.saved);
    errno = savedErrno;
}

void Wake() {
    const int saved = errno;
    const char byte = 'w';
    // The pipe does not block: when it is full the byte is dropped, but the loop finds it readable
    // anyway.
    [[maybe_unused]] const ssize_t ignored = write(State().wakeWrite, &byte, 1);
    errno = saved;
}

// How a signal ended the program, as the last line says it.
std::string_view EndedBy(int signal) {
    // Literals only, so a handler gets its text without allocating.
    switch (signal) {
        case SIGTERM:
            return "ended by SIGTERM";
        case SIGHUP:
            return "ended by SIGHUP (the terminal hung up)";
        case SIGINT:
            return "ended by SIGINT";
        case SIGQUIT:
            return "ended by SIGQUIT";
        case SIGSEGV:
            return "crashed with SIGSEGV";
        case SIGBUS:
            return "crashed with SIGBUS";
        case SIGFPE:
            return "crashed with SIGFPE";
        case SIGILL:
            return "crashed with SIGILL";
        case SIGABRT:
            return "ended by SIGABRT";
        default:
            break;
    }
    return "ended by a signal";
}

void EndDependentGroup() {
    const pid_t group = State().groupToEnd;
    // 0 means no group, and kill(2) would take it as the program's own.
    if (group > 0) AskGroupToEnd(group);
}

void OnTerminate(int signal) {
    EndDependentGroup();
    RestoreTerminal();
    SendLastWords(EndedBy(signal));
    // Die of the signal, as the program would have without us: SA_RESETHAND has put the
    // default action back, and the signal is delivered once the handler returns.
    raise(signal);
}

void OnFatal(int signal, siginfo_t* info, void*) {
    EndDependentGroup();
    RestoreTerminal();
    SendLastWords(EndedBy(signal));
    // The earlier handler (a sanitizer's, say) or the default gets the fault when the
    // instruction runs again, or when abort() raises the signal once more. A signal sent
    // by kill(2) or raise(3) comes back by neither: raise it again.
    sigaction(signal, &State().previous[signal], nullptr);
    // Codes above 0 come from the kernel. SA_NODEFER leaves the signal unblocked here, so the
    // raise reaches the action just put back at once.
    if (info == nullptr || info->si_code <= 0) raise(signal);
}

void OnStop(int) {
    RestoreTerminal();
    // SIGTSTP is blocked while its handler runs, so the raise below only leaves it pending.
    // Unblocking it then delivers it to the default action set here.
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, nullptr);
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGTSTP);
    raise(SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &mask, nullptr);  // stops here until SIGCONT
    // Continued, or never stopped (an orphaned process group ignores the stop): either
    // way the loop sets the terminal up again, and this handler serves the next stop.
    State().continued = 1;
    Wake();
    // Not through Install, which would record the default action set above as the previous one,
    // and the destructor would put that back.
    struct sigaction again {};
    again.sa_handler = OnStop;
    sigemptyset(&again.sa_mask);
    again.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &again, nullptr);
}

void OnAttention(int signal) {
    if (signal == SIGWINCH) State().resized = 1;
    // SIGCONT also follows a SIGSTOP, which no handler sees, so this flag does not prove that
    // OnStop ran.
    if (signal == SIGCONT) State().continued = 1;
    Wake();
}

void AtExit() { RestoreTerminal(); }

void Install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, &State().previous[signal]);
}

void Install(int signal, void (*handler)(int, siginfo_t*, void*), int flags) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags | SA_SIGINFO;
    sigaction(signal, &action, &State().previous[signal]);
}

void CopyRestore(std::string_view restore) {
    HandlerState& s = State();
    // Checked before the copy, so a string that is too long leaves the old one whole.
    if (restore.size() > s.restore.size()) throw std::length_error("restore string too long");
    std::memcpy(s.restore.data(), restore.data(), restore.size());
    s.restoreLength = restore.size();
}

}  // namespace

void AskGroupToEnd(pid_t group) {
    // A negative pid names a process group. SIGTERM goes first, so it is already pending when
    // SIGCONT wakes a stopped member.
    kill(-group, SIGTERM);
    kill(-group, SIGCONT);
}

void SetGroupToEndWithProgram(pid_t group) { State().groupToEnd = group; }

void SetLastWords(int fd, std::string_view head) {
    HandlerState& s = State();
    s.lastWordsFd = -1;  // no handler sends while the words change
    // At most 768 of the 1536 bytes, which leaves at least as many for how the program ended.
    s.lastWordsLength = std::min(head.size(), s.lastWords.size() / 2);
    if (s.lastWordsLength > 0) std::memcpy(s.lastWords.data(), head.data(), s.lastWordsLength);
    // Set last, once the bytes and their length are in place. An empty head switches the last
    // words off.
    s.lastWordsFd = s.lastWordsLength > 0 ? fd : -1;
}

void SendLastWords(std::string_view how) {
    HandlerState& s = State();
    const int fd = s.lastWordsFd;
    if (fd < 0) return;
    s.lastWordsFd = -1;  // said once
    const int savedErrno = errno;
    std::array<char, kMaxLastWords> datagram{};
    // A head of 100 bytes leaves 1436 for how; anything longer is cut.
    const std::size_t length = std::min(how.size(), datagram.size() - s.lastWordsLength);
    std::memcpy(datagram.data(), s.lastWords.data(), s.lastWordsLength);
    if (length > 0) std::memcpy(datagram.data() + s.lastWordsLength, how.data(), length);
    // Neither flag's case may hold up a dying program: a full socket loses the line instead of
    // blocking, and a closed peer raises no SIGPIPE.
    [[maybe_unused]] const ssize_t sent =
        send(fd, datagram.data(), s.lastWordsLength + length, MSG_DONTWAIT | MSG_NOSIGNAL);
    errno = savedErrno;
}

SignalGuard::SignalGuard(int inputFd, int outputFd, const termios& saved,
                         std::string_view restore) {
    HandlerState& s = State();
    if (s.installed) throw std::logic_error("a terminal is already in raw mode");
    // Before the pipe is made, so a throw here leaves no descriptor open.
    CopyRestore(restore);
    int pipeFds[2];
    // Non-blocking for both ends: Wake must not hang in a handler, and ClearWake reads until the
    // pipe is empty.
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error(std::string("cannot prepare for signals: ") +
                                 std::strerror(errno));
    }
    s.wakeRead = pipeFds[0];
    s.wakeWrite = pipeFds[1];
    s.inputFd = inputFd;
    s.fd = outputFd;
    s.saved = saved;
    // The state outlives each guard, so flags left by an earlier one are cleared.
    s.repliesOutstanding = 0;
    s.resized = 0;
    s.continued = 0;
    s.armed = 1;
    for (int signal : kTerminating) Install(signal, OnTerminate, SA_RESETHAND);
    for (int signal : kFatal) Install(signal, OnFatal, SA_NODEFER);
    for (int signal : kAttention) Install(signal, OnAttention, SA_RESTART);
    Install(SIGTSTP, OnStop, SA_RESTART);
    s.installed = true;
    // An atexit entry cannot be taken back, so later guards share the first; it does nothing while
    // disarmed.
    if (!s.atExitRegistered) {
        // exit() from anywhere still leaves the terminal as it found it.
        std::atexit(AtExit);
        s.atExitRegistered = true;
    }
}

SignalGuard::~SignalGuard() {
    HandlerState& s = State();
    // The destructor itself restores nothing on the terminal; it only gives the signals back.
    s.armed = 0;
    for (int signal : kTerminating) sigaction(signal, &s.previous[signal], nullptr);
    for (int signal : kFatal) sigaction(signal, &s.previous[signal], nullptr);
    for (int signal : kAttention) sigaction(signal, &s.previous[signal], nullptr);
    sigaction(SIGTSTP, &s.previous[SIGTSTP], nullptr);
    // Closed after the handlers are gone, or Wake could write to a descriptor number already
    // reused.
    close(s.wakeRead);
    close(s.wakeWrite);
    s.wakeRead = s.wakeWrite = -1;
    s.installed = false;
}

void SignalGuard::SetRestore(std::string_view restore) {
    HandlerState& s = State();
    const sig_atomic_t wasArmed = s.armed;
    s.armed = 0;
    CopyRestore(restore);
    // A call made while disarmed must not arm the handlers.
    s.armed = wasArmed;
}

void SignalGuard::SetRepliesOutstanding(bool outstanding) {
    State().repliesOutstanding = outstanding ? 1 : 0;
}

bool SignalGuard::TakeResized() {
    if (!State().resized) return false;
    // Cleared before the caller acts, so a resize during that work is reported next time. Several
    // before one call count as one.
    State().resized = 0;
    return true;
}

bool SignalGuard::TakeContinued() {
    if (!State().continued) return false;
    State().continued = 0;
    return true;
}

int SignalGuard::WakeFd() const { return State().wakeRead; }

bool SignalGuard::WaitForSignal(int timeoutMs) const {
    pollfd fds{State().wakeRead, POLLIN, 0};
    const int ready = poll(&fds, 1, timeoutMs);
    // Also false when a signal interrupts poll; the byte its handler wrote stays in the pipe, so
    // the next call returns true.
    return ready > 0;
}

void SignalGuard::ClearWake() const {
    char buffer[64];
    // Clear before taking the flags: a signal landing between taking and clearing would lose its
    // byte and leave its flag unnoticed until another wake.
    while (read(State().wakeRead, buffer, sizeof buffer) > 0) {
    }
}

// Stops the restore only: the dying handlers still end the group and send the last words.
void SignalGuard::Disarm() { State().armed = 0; }

void SignalGuard::Rearm() { State().armed = 1; }

}  // namespace kestravon::console
