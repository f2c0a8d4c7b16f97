#include "tests/load/visitor_session.h"

#include <signal.h>

#include "tests/daemons/proc_status.h"
#include "tests/support/catalog_picture.h"

namespace kestravon::load {

namespace {

constexpr int kStepTimeoutMs = 20000;
constexpr int kConnectTimeoutMs = 30000;

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

VisitorSession::VisitorSession(int index, std::string tag, std::string name, int thinkMs,
                               unsigned seed)
    : index_(index),
      tag_(std::move(tag)),
      name_(std::move(name)),
      tour_(CatalogTour(name_)),
      thinkMs_(thinkMs),
      random_(seed) {}

int VisitorSession::masterFd() const { return terminal_ ? terminal_->masterFd() : -1; }

bool VisitorSession::connecting() const { return state_ == State::kConnecting; }

pid_t VisitorSession::clientPid() const { return terminal_ ? terminal_->pid() : -1; }

bool VisitorSession::sentPrint() const {
    return step_ > PrintStep(tour_) ||
           (step_ == PrintStep(tour_) && state_ != State::kThinking);
}

void VisitorSession::connect(const daemons::PrivateSshd& sshd, Clock::time_point now) {
    terminal_ = std::make_unique<e2e::VtermPty>(
        sshd.terminalCommand({{"LANG", "C.UTF-8"}, {kTagVariable, tag_}}),
        e2e::TerminalEnvironment("xterm-256color", "", "", ""));
    connectedAt_ = now;
    state_ = State::kConnecting;
}

bool VisitorSession::showing(const std::string& text) const {
    for (int row = 1; row <= 25; ++row) {
        if (terminal_->rowText(row).find(text) != std::string::npos) return true;
    }
    return false;
}

bool VisitorSession::changeComplete() const {
    const ScreenChange& want = tour_[step_].change;
    if (!want.shows.empty() && !showing(want.shows)) return false;
    if (!want.gone.empty() && showing(want.gone)) return false;
    if (want.anyOutput && terminal_->written().size() <= writtenAtSend_) return false;
    if (want.printed &&
        terminal_->written().find("Please wait", writtenAtSend_) == std::string::npos) {
        return false;
    }
    return true;
}

void VisitorSession::send(const TourKey& key) {
    switch (key.kind) {
        case TourKey::Kind::kCharacter: terminal_->character(key.character); break;
        case TourKey::Kind::kKey: terminal_->key(key.key); break;
        case TourKey::Kind::kFunction: terminal_->functionKey(key.function); break;
    }
}

void VisitorSession::readAndAdvance(Clock::time_point now) {
    if (!terminal_ || finished()) return;
    terminal_->pump(0);
    if (state_ == State::kConnecting && testing::PictureShown(*terminal_)) {
        connectMs_ = MillisecondsBetween(connectedAt_, now);
        state_ = State::kThinking;
        nextKeyAt_ = now + std::chrono::milliseconds(300);  // a look at the picture
        return;
    }
    if (state_ == State::kAwaitingChange && tour_[step_].pacedByTheProgram && !firstOutputTimed_ &&
        terminal_->written().size() > writtenAtSend_) {
        latencies_.push_back(MillisecondsBetween(sentAt_, now));
        firstOutputTimed_ = true;
    }
    if (state_ == State::kAwaitingChange && changeComplete()) {
        if (!tour_[step_].pacedByTheProgram) latencies_.push_back(MillisecondsBetween(sentAt_, now));
        firstOutputTimed_ = false;
        ++step_;
        state_ = State::kThinking;
        std::uniform_int_distribution<int> pause(thinkMs_ / 2, thinkMs_ * 3 / 2);
        nextKeyAt_ = now + std::chrono::milliseconds(pause(random_));
    }
}

void VisitorSession::tick(Clock::time_point now) {
    if (!terminal_ || finished()) return;
    if (state_ == State::kConnecting) {
        if (MillisecondsBetween(connectedAt_, now) > kConnectTimeoutMs) {
            fail("no picture 30 s after connecting");
        }
        return;
    }
    if (state_ == State::kAwaitingChange) {
        if (MillisecondsBetween(sentAt_, now) > kStepTimeoutMs) {
            fail("\"" + tour_[step_].what + "\" changed nothing for 20 s");
        }
        return;
    }
    if (state_ != State::kThinking || now < nextKeyAt_) return;
    const TourStep& step = tour_[step_];
    if (step.sampleHere) sampleFarEnd();
    writtenAtSend_ = terminal_->written().size();
    if (!step.quits && changeComplete()) {
        fail("the tour is wrong: \"" + step.what + "\" already holds before its key");
        return;
    }
    sentAt_ = now;
    send(step.key);
    state_ = step.quits ? State::kQuitting : State::kAwaitingChange;
    if (killAt_ && *killAt_ == step_) {
        kill(terminal_->pid(), SIGKILL);
        killedAt_ = Clock::now();
        state_ = State::kDone;
    }
}

void VisitorSession::sampleFarEnd() {
    if (!program_) return;
    FarEnd far;
    const pid_t program = *program_;
    far.programPeakKib = daemons::StatusKib(program, "VmHWM");
    far.programShareKib = daemons::ProportionalKib(program);
    if (const auto stat = daemons::ReadProcStat(program)) far.programCpuSeconds = stat->cpuSeconds;
    for (pid_t sshd : daemons::AncestorsNamed(program, "sshd", listener_)) {
        far.sshdShareKib += daemons::ProportionalKib(sshd);
        far.sshdResidentKib += daemons::StatusKib(sshd, "VmRSS");
        if (const auto stat = daemons::ReadProcStat(sshd)) far.sshdCpuSeconds += stat->cpuSeconds;
    }
    farEnd_ = far;
}

bool VisitorSession::reapClient() {
    if (!terminal_) return true;
    if (reaped_) return true;
    if (!terminal_->waitForExit(0)) return false;
    reaped_ = true;
    if (state_ == State::kQuitting) {
        tourSeconds_ = MillisecondsBetween(connectedAt_, Clock::now()) / 1000;
        state_ = State::kDone;
    } else if (!finished()) {
        fail("the connection closed at \"" + tour_[step_].what + "\"");
    }
    return true;
}

void VisitorSession::fail(const std::string& why) {
    if (finished()) return;
    failure_ = why;
    state_ = State::kFailed;
}

void VisitorSession::abandon(const std::string& why) {
    fail(why);
    if (terminal_ && !reaped_) {
        kill(terminal_->pid(), SIGKILL);
        terminal_->waitForExit(5000);
        reaped_ = true;
    }
}

}  // namespace kestravon::load
