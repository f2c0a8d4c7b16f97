#pragma once
// A print job on its way to the printer, handed over in steps: whoever waits for it can
// watch the keyboard and the clock between the steps and give the job up. A hand-over that
// is destroyed before it finished gives the job up: nothing of it is left running, and
// nothing it wrote that can be taken back stays behind.

#include <poll.h>

#include <array>
#include <string>
#include <string_view>

namespace kestravon::console {

// Between tries of something no descriptor announces (a lock, a FIFO's reader, a command's
// end where the kernel has no process descriptor).
inline constexpr int kRetryPauseMs = 5;

// "what: the system's reason" for an errno.
std::string SystemReason(std::string_view what, int error);

class PrintHandover {
  public:
    enum class State { kPending, kPrinted, kFailed };

    virtual ~PrintHandover() = default;

    // Takes the job as far as it goes within about waitMs of real time; kPending when the
    // printer has not taken all of it yet.
    State Step(int waitMs);
    // Why the job was not taken, once Step has said kFailed: what failed and the system's
    // reason, and the printer's own words where it has any.
    const std::string& FailureReason() const { return failure_; }

  protected:
    // What is worth waiting on before the next advance: up to three descriptors (fd -1 for
    // none); with none, the next advance comes after a short pause.
    using Wake = std::array<pollfd, 3>;
    // One move forward that never blocks.
    virtual State Advance(Wake& wake) = 0;
    // kFailed, for the reason.
    State Failed(std::string reason) {
        failure_ = std::move(reason);
        return State::kFailed;
    }

  private:
    std::string failure_;
};

// A hand-over decided at once: a printer that is not there, or a job written in one go.
class SettledHandover final : public PrintHandover {
  public:
    SettledHandover() : printed_(true) {}
    explicit SettledHandover(std::string failure) : printed_(false), failure_(std::move(failure)) {}

  protected:
    State Advance(Wake&) override { return printed_ ? State::kPrinted : Failed(failure_); }

  private:
    bool printed_;
    std::string failure_;
};

enum class WriteResult { kAll, kWouldBlock, kFailed };

// Writes from the front of rest what fd takes now and drops it from rest; a descriptor
// that would block ends the call early. A reader that has gone (EPIPE) is a failure, never
// a SIGPIPE that ends the program. After a failure errno says why.
WriteResult WriteWhatFits(int fd, std::string_view& rest);

}  // namespace kestravon::console
