#include "console/print_command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/group_tie.h"
#include "console/monotonic_clock.h"
#include "console/terminal_signals.h"

// POSIX has the program declare it; glibc's <unistd.h> does so only for _GNU_SOURCE.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace kestravon::console {

namespace {

class SpawnSetup {
  public:
    SpawnSetup(int inputFd, int errorFd) {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_adddup2(&actions_, inputFd, STDIN_FILENO);
        posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions_, errorFd, STDERR_FILENO);
        posix_spawnattr_init(&attributes_);
        // The child starts with the signals a program expects, whatever the terminal
        // back-end has blocked or ignored.
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGQUIT);
        sigaddset(&defaults, SIGTSTP);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        // A group of its own, led by the child: one signal reaches all it starts.
        posix_spawnattr_setpgroup(&attributes_, 0);
        posix_spawnattr_setflags(
            &attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    const posix_spawn_file_actions_t* Actions() const { return &actions_; }
    const posix_spawnattr_t* Attributes() const { return &attributes_; }

  private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
};

// A descriptor that becomes readable when the process ends, or -1 where the kernel has
// none. Called by its number: glibc's own declaration cannot be included from C++ everywhere.
int ProcessFd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// "exit status 1", "killed by signal 9": how a command ended.
std::string EndText(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "ended";
}

// The command's own words: its lines as one, spaces for line ends, nothing around them.
std::string MessageText(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        const bool space = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        if (space && (text.empty() || text.back() == ' ')) continue;
        text.push_back(space ? ' ' : c);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

class CommandHandover final : public PrintHandover {
  public:
    CommandHandover(pid_t pid, int input, int error, std::string job)
        : job_(std::move(job)), rest_(job_), pid_(pid), input_(input), error_(error), tie_(pid) {
        // Without it, the command's end is looked for now and then.
        exitFd_ = ProcessFd(pid_);
    }
    ~CommandHandover() override {
        End();
        CloseFd(input_);
        CloseFd(exitFd_);
        CloseFd(error_);
    }
    CommandHandover(const CommandHandover&) = delete;
    CommandHandover& operator=(const CommandHandover&) = delete;

  protected:
    State Advance(Wake& wake) override {
        ReadMessage();
        if (input_ >= 0) {
            const WriteResult wrote = WriteWhatFits(input_, rest_);
            if (wrote == WriteResult::kFailed) {
                // It stopped reading: the job cannot be taken whole. A command that refuses
                // a job mostly says why and ends: a moment for its words and its status.
                stoppedReading_ = SystemReason("stopped reading the job", errno);
                stoppedAtMs_ = MonotonicMs();
                CloseFd(input_);
            }
            if (wrote == WriteResult::kAll) CloseFd(input_);  // the end of the job
        }
        int status = 0;
        if (EndedUnreaped()) tie_.Release();  // while its group id is still the command's
        const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
        if (ended == pid_) {
            tie_.Release();
            pid_ = -1;
            // What it wrote before it ended; what is still to come from what it left
            // running is not waited for.
            ReadMessage();
            if (!rest_.empty())
                return Failed(Said(EndText(status) + " before reading the whole job"));
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return State::kPrinted;
            return Failed(Said(EndText(status)));
        }
        if (ended < 0 && errno != EINTR) {
            const int error = errno;
            tie_.Release();
            pid_ = -1;  // not ours to wait for any more
            return Failed(Said(SystemReason("cannot wait for it", error)));
        }
        if (!stoppedReading_.empty() && MonotonicMs() - stoppedAtMs_ >= kCommandGraceMs) {
            return Failed(Said(stoppedReading_));
        }
        wake[0] = pollfd{input_, POLLOUT, 0};
        wake[1] = pollfd{exitFd_, POLLIN, 0};
        wake[2] = pollfd{error_, POLLIN, 0};
        return State::kPending;
    }

  private:
    // Takes what the command has written to its standard error so far.
    void ReadMessage() {
        char buffer[4096];
        while (error_ >= 0) {
            const ssize_t n = ::read(error_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) CloseFd(error_);  // every writer gone
                return;
            }
            const auto keep =
                std::min(static_cast<std::size_t>(n), kCommandMessageBytes - message_.size());
            message_.append(buffer, keep);
        }
    }

    // The reason with the command's own words after it.
    std::string Said(const std::string& reason) const {
        const std::string words = MessageText(message_);
        return words.empty() ? reason : reason + ": " + words;
    }

    // True once the command has ended; it stays unreaped, so its process group id cannot
    // be handed to another process while the group is still signalled.
    bool EndedUnreaped() const {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == pid_;
    }

    void End() {
        if (pid_ < 0) return;
        CloseFd(input_);
        AskGroupToEnd(pid_);
        const long long deadline = MonotonicMs() + kCommandGraceMs;
        for (;;) {
            if (EndedUnreaped()) break;
            const long long left = deadline - MonotonicMs();
            if (left <= 0) break;
            pollfd exit{exitFd_, POLLIN, 0};
            ::poll(
                &exit, 1,
                static_cast<int>(exitFd_ >= 0 ? left : std::min<long long>(left, kRetryPauseMs)));
        }
        // What the command started may outlive it: whatever of the group is left goes now.
        ::kill(-pid_, SIGKILL);
        tie_.Release();
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

    std::string job_;
    std::string_view rest_;
    pid_t pid_;
    int input_;
    int error_;  // the read end of its standard error
    int exitFd_ = -1;
    std::string message_;
    std::string stoppedReading_;  // why the job could not be written on, once it could not
    long long stoppedAtMs_ = 0;
    // The program ended meanwhile, however it ends, takes the command with it.
    GroupTie tie_;
};

}  // namespace

std::unique_ptr<PrintHandover> StartCommand(const std::vector<std::string>& argv, std::string job) {
    if (argv.empty()) return std::make_unique<SettledHandover>("no command");
    int fds[2];
    int errorFds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return std::make_unique<SettledHandover>(SystemReason("cannot make a pipe", errno));
    }
    if (::pipe2(errorFds, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return std::make_unique<SettledHandover>(SystemReason("cannot make a pipe", error));
    }
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int spawned = 0;
    {
        const SpawnSetup setup(fds[0], errorFds[1]);
        spawned = posix_spawn(&pid, argv[0].c_str(), setup.Actions(), setup.Attributes(),
                              args.data(), environ);
    }
    ::close(fds[0]);
    ::close(errorFds[1]);
    if (spawned != 0) {
        ::close(fds[1]);
        ::close(errorFds[0]);
        return std::make_unique<SettledHandover>(SystemReason("cannot start " + argv[0], spawned));
    }
    // Written as far as the pipe takes it, so a command that reads nothing cannot hold us;
    // its words read as they come, so that it never waits for us to read them.
    ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    ::fcntl(errorFds[0], F_SETFL, ::fcntl(errorFds[0], F_GETFL) | O_NONBLOCK);
    return std::make_unique<CommandHandover>(pid, fds[1], errorFds[0], std::move(job));
}

}  // namespace kestravon::console
