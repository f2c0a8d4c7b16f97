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
    long programPeakKib = 0;  // VmHWM
    long programShareKib = 0; // Pss
    double programCpuSeconds = 0;
    long sshdShareKib = 0;    // the connection's sshd processes, Pss summed
    long sshdResidentKib = 0; // and VmRSS summed
    double sshdCpuSeconds = 0;
};

class VisitorSession {
  public:
    enum class State { kWaiting, kConnecting, kThinking, kAwaitingChange, kQuitting, kDone, kFailed };

    VisitorSession(int index, std::string tag, std::string name, int thinkMs, unsigned seed);

    int index() const { return index_; }
    const std::string& tag() const { return tag_; }
    const std::string& name() const { return name_; }
    State state() const { return state_; }
    bool finished() const { return state_ == State::kDone || state_ == State::kFailed; }
    bool connecting() const;
    const std::string& failure() const { return failure_; }
    int masterFd() const;
    pid_t clientPid() const;

    // Starts ssh; the tour begins once the picture is on the screen.
    void connect(const daemons::PrivateSshd& sshd, Clock::time_point now);
    // Reads what arrived and moves on when the step's change is complete.
    void readAndAdvance(Clock::time_point now);
    // Sends the next key once its pause is over; fails a step that waited too long.
    void tick(Clock::time_point now);
    // The program's id at the far end, found by the driver.
    void setProgram(pid_t pid) { program_ = pid; }
    std::optional<pid_t> program() const { return program_; }
    void setListener(pid_t pid) { listener_ = pid; }

    // Kills the client outright once the key of this step has been sent.
    void killAtStep(std::size_t step) { killAt_ = step; }
    bool killed() const { return killedAt_.has_value(); }
    std::optional<Clock::time_point> killedAt() const { return killedAt_; }
    // Where the tour stood when the client was killed.
    std::size_t stepReached() const { return step_; }
    bool sentPrint() const;

    // The milliseconds from each timed key sent to its screen change complete.
    const std::vector<double>& latencies() const { return latencies_; }
    std::optional<double> connectMs() const { return connectMs_; }
    std::optional<double> tourSeconds() const { return tourSeconds_; }
    const std::optional<FarEnd>& farEnd() const { return farEnd_; }

    // Reaps the client; true once it has ended.
    bool reapClient();
    // Ends the client if it still runs (at the end of a round).
    void abandon(const std::string& why);

  private:
    void fail(const std::string& why);
    bool changeComplete() const;
    void send(const TourKey& key);
    void sampleFarEnd();
    bool showing(const std::string& text) const;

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
    pid_t listener_ = 0;
    std::vector<double> latencies_;
    std::optional<double> connectMs_;
    std::optional<double> tourSeconds_;
    std::optional<FarEnd> farEnd_;
    bool reaped_ = false;
};

// The variable that carries a visitor's tag to the far end (the server accepts LC_*, the
// program ignores it).
inline constexpr const char* kTagVariable = "LC_KESTRAVON_LOAD";

}  // namespace kestravon::load
