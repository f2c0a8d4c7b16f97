#pragma once
// One visitor of the load test: ssh -tt in a terminal of the driver's (libvterm in a
// pseudo-terminal), walking the tour with a pause before each key, timing each key from
// the moment it is sent to the moment its screen change has arrived.

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/daemons/private_sshd.h"
#include "tests/e2e/vterm_pty.h"
#include "tests/load/tour.h"

namespace kestravon::load {

using Clock = std::chrono::steady_clock;

// What /proc says of the far end, read on the farewell page.
struct FarEnd {
    long programPeakKib = 0;   // VmHWM
    long programShareKib = 0;  // Pss
    double programCpuSeconds = 0;
    int programThreads = 0;    // the most seen at any key of the tour
    long sshdShareKib = 0;     // the connection's sshd processes, Pss summed
    long sshdResidentKib = 0;  // and VmRSS summed
    double sshdCpuSeconds = 0;
};

class VisitorSession {
  public:
    enum class State {
        kWaiting,
        kConnecting,
        kThinking,
        kAwaitingChange,
        kQuitting,
        kDone,
        kFailed
    };

    VisitorSession(int index, std::string tag, std::string name, int thinkMs, unsigned seed);

    int Index() const { return index_; }
    const std::string& Tag() const { return tag_; }
    const std::string& Name() const { return name_; }
    State CurrentState() const { return state_; }
    bool Finished() const { return state_ == State::kDone || state_ == State::kFailed; }
    bool Connecting() const;
    const std::string& Failure() const { return failure_; }
    int MasterFd() const;
    pid_t ClientPid() const;

    // Starts ssh; the tour begins once the picture is on the screen.
    void Connect(const daemons::PrivateSshd& sshd, Clock::time_point now);
    // Reads what arrived and moves on when the step's change is complete.
    void ReadAndAdvance(Clock::time_point now);
    // Sends the next key once its pause is over; fails a step that waited too long.
    void Tick(Clock::time_point now);
    // The program's id at the far end, found by the driver, and its sshd processes then.
    void SetProgram(pid_t pid, std::vector<pid_t> sshdProcesses) {
        program_ = pid;
        sshdProcesses_ = std::move(sshdProcesses);
    }
    std::optional<pid_t> Program() const { return program_; }
    const std::vector<pid_t>& SshdProcesses() const { return sshdProcesses_; }
    void SetListener(pid_t pid) { listener_ = pid; }

    // Kills the client outright once the key of this step has been sent.
    void KillAtStep(std::size_t step) { killAt_ = step; }
    bool Killed() const { return killedAt_.has_value(); }
    std::optional<Clock::time_point> KilledAt() const { return killedAt_; }
    // Where the tour stood when the client was killed.
    std::size_t StepReached() const { return step_; }
    bool SentPrint() const;

    // The milliseconds from each timed key sent to its screen change complete.
    const std::vector<double>& Latencies() const { return latencies_; }
    std::optional<double> ConnectMs() const { return connectMs_; }
    std::optional<double> TourSeconds() const { return tourSeconds_; }
    const std::optional<FarEnd>& SampledFarEnd() const { return farEnd_; }

    // Reaps the client; true once it has ended.
    bool ReapClient();
    // Ends the client if it still runs (at the end of a round).
    void Abandon(const std::string& why);

  private:
    void Fail(const std::string& why);
    bool ChangeComplete() const;
    void Send(const TourKey& key);
    void SampleFarEnd();
    bool Showing(const std::string& text) const;

    int index_;
    std::string tag_;
    std::string name_;
    std::vector<TourStep> tour_;
    int thinkMs_;
    std::mt19937 random_;
    std::unique_ptr<e2e::VtermPty> terminal_;
    State state_ = State::kWaiting;
    std::string failure_;
    std::size_t step_ = 0;
    Clock::time_point connectedAt_{};
    Clock::time_point nextKeyAt_{};
    Clock::time_point sentAt_{};
    std::size_t writtenAtSend_ = 0;
    bool firstOutputTimed_ = false;
    std::optional<std::size_t> killAt_;
    std::optional<Clock::time_point> killedAt_;
    std::optional<pid_t> program_;
    std::vector<pid_t> sshdProcesses_;
    pid_t listener_ = 0;
    std::vector<double> latencies_;
    std::optional<double> connectMs_;
    std::optional<double> tourSeconds_;
    std::optional<FarEnd> farEnd_;
    int mostThreads_ = 0;  // the program's, looked at as each key is sent
    bool reaped_ = false;
};

// The variable that carries a visitor's tag to the far end (the server accepts LC_*, the
// program ignores it).
inline constexpr const char* kTagVariable = "LC_KESTRAVON_LOAD";

}  // namespace kestravon::load
