#include "console/print_handover.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/monotonic_clock.h"

namespace kestravon::console {

namespace {

// A large job goes in pieces, as a pipe takes it anyway: on a file, only the lock keeps
// other programs' writes from landing between them.
constexpr std::size_t kWritePiece = std::size_t{64} * 1024;

// A reader that went away must not end the program with SIGPIPE: the signal is blocked
// while writing, and one that came is taken back before unblocking.
class SigpipeBlock {
  public:
    SigpipeBlock() {
        sigemptyset(&pipeSet_);
        sigaddset(&pipeSet_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipeSet_, &previous_);
    }
    ~SigpipeBlock() {
        const int savedErrno = errno;  // what the write said is the caller's to read
        if (!alreadyPending_) {
            const timespec none{0, 0};
            while (sigtimedwait(&pipeSet_, nullptr, &none) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        errno = savedErrno;
    }
    SigpipeBlock(const SigpipeBlock&) = delete;
    SigpipeBlock& operator=(const SigpipeBlock&) = delete;

  private:
    sigset_t pipeSet_{};
    sigset_t previous_{};
    bool alreadyPending_ = false;
};

}  // namespace

PrintHandover::State PrintHandover::Step(int waitMs) {
    const long long deadline = MonotonicMs() + waitMs;
    for (;;) {
        Wake wake{{{-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}}};
        const State state = Advance(wake);
        if (state != State::kPending) return state;
        const long long left = deadline - MonotonicMs();
        if (left <= 0) return State::kPending;
        const bool anything =
            std::any_of(wake.begin(), wake.end(), [](const pollfd& p) { return p.fd >= 0; });
        const int timeout =
            static_cast<int>(anything ? left : std::min<long long>(left, kRetryPauseMs));
        ::poll(wake.data(), wake.size(), timeout);
    }
}

std::string SystemReason(std::string_view what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

WriteResult WriteWhatFits(int fd, std::string_view& rest) {
    const SigpipeBlock block;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), std::min(rest.size(), kWritePiece));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno == EAGAIN || errno == EWOULDBLOCK ? WriteResult::kWouldBlock
                                                           : WriteResult::kFailed;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return WriteResult::kAll;
}

}  // namespace kestravon::console
