/*
 * Walks one ssh client through a scripted tour as a state machine that the caller drives with its
 * own clock. After Connect, ReadAndAdvance takes in output and ends a wait, while Tick sends the
 * next key when its pause is over or fails a wait that lasted too long. Both work on the current
 * step and on the output length noted just before the key, which separates new output from old.
 * ReapClient turns the client's exit into a finished tour or a failure, and a session that is done
 * or failed no longer moves.
 */
#include "tests/load/visitor_session.h"

#include <signal.h>

#include <algorithm>

#include "tests/daemons/proc_status.h"
#include "tests/support/catalog_picture.h"

namespace kestravon::load {

namespace {

// Limits both the wait for a key's screen change and the wait for the program to be ready for a
// key. The failure texts spell out 20 s and 30 s and have to change with these constants.
constexpr int kStepTimeoutMs = 20000;
constexpr int kConnectTimeoutMs = 30000;

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

// The tour is built from name_, not from the parameter, which has been moved from by then. This
// relies on name_ being declared before tour_ in the class.
VisitorSession::VisitorSession(int index, std::string tag, std::string name, int thinkMs,
                               unsigned seed)
    : index_(index),
      tag_(std::move(tag)),
      name_(std::move(name)),
      tour_(CatalogTour(name_)),
      thinkMs_(thinkMs),
      random_(seed) {}

int VisitorSession::MasterFd() const { return terminal_ ? terminal_->MasterFd() : -1; }

bool VisitorSession::Connecting() const { return state_ == State::kConnecting; }

pid_t VisitorSession::ClientPid() const { return terminal_ ? terminal_->Pid() : -1; }

bool VisitorSession::SentPrint() const {
    // At the print step itself, kThinking means its key is still to be sent; past that step it has
    // been sent already.
    return step_ > PrintStep(tour_) || (step_ == PrintStep(tour_) && state_ != State::kThinking);
}

void VisitorSession::Connect(const daemons::PrivateSshd& sshd, Clock::time_point now) {
    terminal_ = std::make_unique<e2e::VtermPty>(
        sshd.TerminalCommand({{"LANG", "C.UTF-8"}, {kTagVariable, tag_}}),
        e2e::TerminalEnvironment("xterm-256color", "", "", ""));
    // The start for the connection time, the connection timeout and the length of the whole tour.
    connectedAt_ = now;
    state_ = State::kConnecting;
}

bool VisitorSession::Showing(const std::string& text) const {
    return testing::ScreenShows(*terminal_, text);
}

// Conditions the step does not name are skipped, so a change that names nothing is complete at
// once. The output conditions count just what was written after writtenAtSend_, so a printing
// notice from an earlier step does not satisfy a later one.
bool VisitorSession::ChangeComplete() const {
    const ScreenChange& want = tour_[step_].change;
    if (!want.shows.empty() && !Showing(want.shows)) return false;
    if (!want.gone.empty() && Showing(want.gone)) return false;
    if (want.anyOutput && terminal_->Written().size() <= writtenAtSend_) return false;
    if (want.printed &&
        terminal_->Written().find("Please wait", writtenAtSend_) == std::string::npos) {
        return false;
    }
    return true;
}

void VisitorSession::Send(const TourKey& key) {
    switch (key.kind) {
        case TourKey::Kind::kCharacter:
            terminal_->Character(key.character);
            break;
        case TourKey::Kind::kKey:
            terminal_->Key(key.key);
            break;
        case TourKey::Kind::kFunction:
            terminal_->FunctionKey(key.function);
            break;
    }
}

void VisitorSession::ReadAndAdvance(Clock::time_point now) {
    if (!terminal_ || Finished()) return;
    terminal_->Pump(0);
    if (state_ == State::kConnecting && testing::PictureShown(*terminal_)) {
        connectMs_ = MillisecondsBetween(connectedAt_, now);
        state_ = State::kThinking;
        nextKeyAt_ = now + std::chrono::milliseconds(300);  // a look at the picture
        return;
    }
    // A step the program paces is timed at its first new output, while the step itself still lasts
    // until its change is complete. The flag keeps later output of the same animation from adding
    // a second latency.
    if (state_ == State::kAwaitingChange && tour_[step_].pacedByTheProgram && !firstOutputTimed_ &&
        terminal_->Written().size() > writtenAtSend_) {
        latencies_.push_back(MillisecondsBetween(sentAt_, now));
        firstOutputTimed_ = true;
    }
    if (state_ == State::kAwaitingChange && ChangeComplete()) {
        if (!tour_[step_].pacedByTheProgram)
            latencies_.push_back(MillisecondsBetween(sentAt_, now));
        firstOutputTimed_ = false;
        ++step_;
        state_ = State::kThinking;
        // Both ends are included: a thinkMs of 500 draws from 250 to 750 ms. The session's own
        // seeded generator makes the sequence of draws repeatable.
        std::uniform_int_distribution<int> pause(thinkMs_ / 2, thinkMs_ * 3 / 2);
        nextKeyAt_ = now + std::chrono::milliseconds(pause(random_));
    }
}

void VisitorSession::Tick(Clock::time_point now) {
    if (!terminal_ || Finished()) return;
    if (state_ == State::kConnecting) {
        if (MillisecondsBetween(connectedAt_, now) > kConnectTimeoutMs) {
            Fail("no picture 30 s after connecting");
        }
        return;
    }
    if (state_ == State::kAwaitingChange) {
        if (MillisecondsBetween(sentAt_, now) > kStepTimeoutMs) {
            Fail("\"" + tour_[step_].what + "\" changed nothing for 20 s");
        }
        return;
    }
    if (state_ != State::kThinking || now < nextKeyAt_) return;
    // As a user's, a key once the far end waits for it (when the program is known): one
    // typed sooner may be thrown away, as the terms throw away what was typed ahead.
    if (program_ && !daemons::SleepsInEndlessPoll(*program_)) {
        // Measured from when the key was due. nextKeyAt_ stays put while the program is busy, so
        // the following calls try again and the wait adds up.
        if (MillisecondsBetween(nextKeyAt_, now) > kStepTimeoutMs) {
            Fail("before \"" + tour_[step_].what +
                 "\", the program did not wait for a key for 20 s");
        }
        return;
    }
    const TourStep& step = tour_[step_];
    // Done before the sampling below, so that the far end's figure includes the threads seen at
    // this key.
    if (program_) mostThreads_ = std::max(mostThreads_, daemons::ThreadsOf(*program_));
    if (step.sampleHere) SampleFarEnd();
    // Must precede the check below: with the mark at the present end of the output, conditions on
    // new output cannot hold yet, and a stale mark would count output from before this key. A
    // quitting step is exempt because it ends with the client's exit, not with a screen change.
    writtenAtSend_ = terminal_->Written().size();
    if (!step.quits && ChangeComplete()) {
        Fail("the tour is wrong: \"" + step.what + "\" already holds before its key");
        return;
    }
    sentAt_ = now;
    Send(step.key);
    state_ = step.quits ? State::kQuitting : State::kAwaitingChange;
    // The kill follows the send, so the step's key has gone to the terminal first. The clock is
    // read anew because now dates from before the send. kDone keeps ReapClient from reporting the
    // closed connection as a failure.
    if (killAt_ && *killAt_ == step_) {
        kill(terminal_->Pid(), SIGKILL);
        killedAt_ = Clock::now();
        state_ = State::kDone;
    }
}

void VisitorSession::SampleFarEnd() {
    // Leaves the sample absent, so that a visitor whose program was not found does not look like
    // one with zero memory.
    if (!program_) return;
    FarEnd far;
    const pid_t program = *program_;
    far.programPeakKib = daemons::StatusKib(program, "VmHWM");
    far.programShareKib = daemons::ProportionalKib(program);
    if (const auto stat = daemons::ReadProcStat(program)) far.programCpuSeconds = stat->cpuSeconds;
    far.programThreads = mostThreads_;
    // The figures are summed because a connection can have several sshd processes above the
    // program.
    for (pid_t sshd : daemons::AncestorsNamed(program, "sshd", listener_)) {
        far.sshdShareKib += daemons::ProportionalKib(sshd);
        far.sshdResidentKib += daemons::StatusKib(sshd, "VmRSS");
        if (const auto stat = daemons::ReadProcStat(sshd)) far.sshdCpuSeconds += stat->cpuSeconds;
    }
    farEnd_ = far;
}

// May be called again after the client has ended; reaped_ prevents a second wait on the same
// process. An exit after the quitting key completes the tour and sets its length in seconds. An
// exit in another unfinished state is a failure, and a killed or failed session keeps its state.
bool VisitorSession::ReapClient() {
    if (!terminal_) return true;
    if (reaped_) return true;
    if (!terminal_->WaitForExit(0)) return false;
    reaped_ = true;
    if (state_ == State::kQuitting) {
        tourSeconds_ = MillisecondsBetween(connectedAt_, Clock::now()) / 1000;
        state_ = State::kDone;
    } else if (!Finished()) {
        Fail("the connection closed at \"" + tour_[step_].what + "\"");
    }
    return true;
}

void VisitorSession::Fail(const std::string& why) {
    // The first outcome stands: a later reason neither replaces an earlier one nor turns a
    // finished tour into a failure.
    if (Finished()) return;
    failure_ = why;
    state_ = State::kFailed;
}

void VisitorSession::Abandon(const std::string& why) {
    Fail(why);
    // Runs for finished sessions too, since a session can be done or failed while its client is
    // not yet reaped.
    if (terminal_ && !reaped_) {
        kill(terminal_->Pid(), SIGKILL);
        terminal_->WaitForExit(5000);
        reaped_ = true;
    }
}

}  // namespace kestravon::load
