#include "tests/load/load_round.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "tests/daemons/proc_status.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace kestravon::load {

namespace {

// Counted from the end of the ramp, not from the start of the round: a ramp of 10 s puts the
// deadline at 250 s.
constexpr int kRoundLimitSeconds = 240;

// User and system time together, so 1.7 s and 0.6 s give 1 + 0 whole seconds plus 1300000 / 1e6,
// or 2.3. With RUSAGE_CHILDREN the kernel counts just children that have ended and been waited
// for, so a client adds nothing until it is reaped.
double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The visitors' programs at the far end, found by their tags.
class ProgramFinder {
  public:
    ProgramFinder(std::string executable, const std::string& tagPrefix)
        : executable_(std::move(executable)),
          prefix_(std::string(kTagVariable) + "=" + tagPrefix) {}

    // Tag -> program for the programs not yet seen.
    std::map<std::string, pid_t> Scan() {
        std::map<std::string, pid_t> found;
        for (pid_t pid : daemons::AllProcesses()) {
            if (seen_.contains(pid) || daemons::ExecutableOf(pid) != executable_) continue;
            seen_.insert(pid);
            for (const auto& entry : daemons::EnvironmentOf(pid)) {
                if (entry.starts_with(prefix_)) {
                    found[entry.substr(std::string(kTagVariable).size() + 1)] = pid;
                }
            }
        }
        return found;
    }
    // Those of this round that still run.
    std::vector<pid_t> Running() const { return daemons::FindProcesses(executable_, prefix_); }

  private:
    std::string executable_;
    std::string prefix_;
    // Grows over the round; because of it Scan reports a program once, and the caller has to store
    // the pid at that moment.
    std::set<pid_t> seen_;
};

// What sshd leaves behind comes to us (the subreaper) when it ends, to be reaped here: a
// program whose sshd ended first, and the session process of sshd that its monitor
// did not wait for (as the catalog account's is not). Each is reaped with the CPU seconds
// it used (its own and those of the children it waited for, a session process's program
// among them), which then are in no sshd's times. Only those: the listener and the
// driver's own children (clients, daemons) are waited for by their owners.
void ReapOrphans(pid_t listener, std::map<pid_t, double>& cpuOfReaped) {
    for (pid_t pid : daemons::AllProcesses()) {
        const auto stat = daemons::ReadProcStat(pid);
        if (!stat || stat->parent != getpid() || stat->state != 'Z' || pid == listener ||
            (stat->name != "kestravon" && stat->name != "sshd")) {
            continue;
        }
        rusage usage{};
        if (wait4(pid, nullptr, WNOHANG, &usage) == pid) {
            cpuOfReaped[pid] =
                static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        }
    }
}

// Changes the first occurrence alone and returns the text as it was when there is none.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    if (const auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

void CheckInbox(const std::filesystem::path& inbox, const RoundSettings& settings,
                const std::vector<std::unique_ptr<VisitorSession>>& visitors, RoundResult& result) {
    std::map<std::string, int> byName;
    for (const auto& visitor : visitors) byName[visitor->Name()] = visitor->Index();
    std::map<int, int> printoutsOf;
    for (const auto& entry : std::filesystem::directory_iterator(inbox)) {
        const std::string text = testing::ReadFileText(entry.path());
        const std::string file = entry.path().filename().string();
        // Readers of the inbox pass over dot-names; a printout left under one is a fault.
        if (file.starts_with(".") || !file.ends_with(".prn")) {
            result.printoutProblems.push_back(file + ": not a printout's name");
            continue;
        }
        if (!result.firstPrintout) result.firstPrintout = text;
        const auto at = text.find("Name: Visitor ");
        const std::string name = at == std::string::npos ? "" : text.substr(at + 6, 12);
        if (!byName.contains(name)) {
            result.printoutProblems.push_back(file + ": no visitor's name in it (" +
                                              std::to_string(text.size()) + " bytes)");
            continue;
        }
        const int index = byName[name];
        ++printoutsOf[index];
        if (settings.referencePrintout &&
            text != Replaced(*settings.referencePrintout, "Visitor 0000", name)) {
            result.printoutProblems.push_back(file + ": " + name + "'s printout is not whole (" +
                                              std::to_string(text.size()) + " bytes)");
            continue;
        }
        if (printoutsOf[index] == 1) ++result.printoutsWhole;
    }
    for (const auto& visitor : visitors) {
        const int count = printoutsOf[visitor->Index()];
        const bool printed =
            visitor->CurrentState() == VisitorSession::State::kDone && !visitor->Killed();
        if (printed) ++result.printoutsExpected;
        if (count > 1) {
            result.printoutProblems.push_back(visitor->Name() + ": " + std::to_string(count) +
                                              " printouts");
        } else if (printed && count == 0) {
            result.printoutProblems.push_back(visitor->Name() + ": no printout");
        } else if (!printed && count == 1) {
            // Killed after its print, or failed later in the tour: the printout must be
            // whole all the same.
            ++result.printoutsExpected;
        }
    }
}

}  // namespace

// Pads to four digits, so 7 gives "Visitor 0007". The index has to stay within 0 to 9999:
// CheckInbox cuts exactly 12 characters out of a printout, and a fifth digit would be lost there.
std::string VisitorName(int index) {
    char name[16];
    std::snprintf(name, sizeof name, "Visitor %04d", index);
    return name;
}

RoundResult RunRound(const RoundSettings& settings) {
    RoundResult result;
    result.sessions = settings.sessions;
    testing::TempDir inbox;
    // The listener's connections outlive it when it is restarted; they come to us, to be
    // reaped when they end, rather than to an init that may leave them waiting.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    daemons::PrivateSshd sshd(daemons::SshdSetup{
        settings.program, settings.catalog, inbox.Path(), "MaxStartups 400\n", {}, {}});
    static int roundNumber = 0;
    const std::string prefix = std::to_string(getpid()) + "-" + std::to_string(++roundNumber) + "-";
    ProgramFinder finder(std::filesystem::canonical(settings.program).string(), prefix);

    std::vector<std::unique_ptr<VisitorSession>> visitors;
    const int killEvery =
        settings.killShare > 0 ? static_cast<int>(std::lround(1 / settings.killShare)) : 0;
    const std::size_t tourLength = CatalogTour(VisitorName(0)).size();
    const std::size_t printAt = PrintStep(CatalogTour(VisitorName(0)));
    int killedSoFar = 0;
    for (int i = 0; i < settings.sessions; ++i) {
        auto visitor =
            std::make_unique<VisitorSession>(i, prefix + std::to_string(i), VisitorName(i),
                                             settings.thinkMs, 1000u + static_cast<unsigned>(i));
        if (killEvery > 0 && i % killEvery == killEvery - 1) {
            // The first one dies with its print key on its way, the others anywhere after
            // the terms and before the farewell.
            const std::size_t step =
                killedSoFar == 0
                    ? printAt
                    : 5 + (static_cast<std::size_t>(killedSoFar) * 7) % (tourLength - 8);
            visitor->KillAtStep(step);
            ++killedSoFar;
        }
        visitors.push_back(std::move(visitor));
    }
    result.meantToFinish = settings.sessions - killedSoFar;

    const double driverCpuBefore = CpuSeconds(RUSAGE_SELF);
    const double clientsCpuBefore = CpuSeconds(RUSAGE_CHILDREN);
    const auto start = Clock::now();
    const auto gap = std::chrono::milliseconds(
        settings.sessions > 1 ? settings.rampMs / (settings.sessions - 1) : 0);
    const auto deadline = start + std::chrono::milliseconds(settings.rampMs) +
                          std::chrono::seconds(kRoundLimitSeconds);
    int launched = 0;
    auto nextLaunch = start;
    std::atomic<bool> restarting{false};
    bool restartDue = false;  // half have started: the restart waits for them to connect
    bool restarted = false;
    std::thread restarter;
    std::string restartFailure;  // written by the restarting thread before it clears `restarting`
    std::set<int> startedBeforeRestart;
    std::map<int, std::pair<pid_t, Clock::time_point>> dying;  // killed visitor -> its program
    std::map<pid_t, double> cpuOfReaped;  // programs reaped here: their CPU seconds
    auto lastScan = start - std::chrono::seconds(1);

    for (;;) {
        const auto now = Clock::now();
        // Start the next visitor, unless the listener is about to be or being restarted.
        while (launched < settings.sessions && now >= nextLaunch && !restarting && !restartDue) {
            auto& visitor = *visitors[static_cast<std::size_t>(launched)];
            visitor.Connect(sshd, now);
            visitor.SetListener(sshd.ListenerPid());
            ++launched;
            nextLaunch += gap;
            restartDue =
                settings.restartListener && !restarted && launched == (settings.sessions + 1) / 2;
        }
        // The restart, once every visitor started so far has its session.
        if (restartDue && std::none_of(visitors.begin(), visitors.end(),
                                       [](const auto& v) { return v->Connecting(); })) {
            for (const auto& v : visitors) {
                if (v->CurrentState() != VisitorSession::State::kWaiting && !v->Finished()) {
                    startedBeforeRestart.insert(v->Index());
                }
            }
            restartDue = false;
            restarting = true;
            restarted = true;
            restarter = std::thread([&] {
                try {
                    sshd.RestartListener();
                } catch (const std::exception& error) {
                    restartFailure = error.what();
                }
                restarting = false;
            });
        }
        if (!restarting && !restartDue && nextLaunch < now - gap) nextLaunch = now;
        // What arrived, then the keys whose pause is over.
        std::vector<pollfd> fds;
        std::vector<VisitorSession*> polled;
        for (auto& visitor : visitors) {
            if (visitor->MasterFd() >= 0 && !visitor->Finished()) {
                fds.push_back({visitor->MasterFd(), POLLIN, 0});
                polled.push_back(visitor.get());
            }
        }
        std::set<VisitorSession*> hungUp;
        if (poll(fds.data(), fds.size(), 5) > 0) {
            const auto arrived = Clock::now();
            for (std::size_t i = 0; i < fds.size(); ++i) {
                if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                    polled[i]->ReadAndAdvance(arrived);
                if ((fds[i].revents & (POLLHUP | POLLERR)) && !(fds[i].revents & POLLIN)) {
                    hungUp.insert(polled[i]);
                }
            }
        }
        const auto later = Clock::now();
        for (auto& visitor : visitors) {
            if (visitor->CurrentState() == VisitorSession::State::kWaiting) continue;
            const bool wasKilled = visitor->Killed();
            visitor->Tick(later);
            if (!wasKilled && visitor->Killed()) {
                dying[visitor->Index()] = {visitor->Program().value_or(0), *visitor->KilledAt()};
            }
            // A client that has gone, or that should go.
            const bool ending = visitor->Finished() || hungUp.contains(visitor.get()) ||
                                visitor->CurrentState() == VisitorSession::State::kQuitting;
            if (ending && !visitor->ReapClient() &&
                visitor->CurrentState() == VisitorSession::State::kFailed) {
                visitor->Abandon(visitor->Failure());
            }
        }
        // The far ends' programs, every 100 ms while some are not known yet.
        if (later - lastScan > std::chrono::milliseconds(100)) {
            lastScan = later;
            const bool someUnknown =
                std::any_of(visitors.begin(), visitors.end(), [](const auto& v) {
                    return v->CurrentState() != VisitorSession::State::kWaiting && !v->Program() &&
                           !v->Finished();
                });
            if (someUnknown) {
                for (const auto& [tag, pid] : finder.Scan()) {
                    for (auto& v : visitors) {
                        if (v->Tag() == tag) {
                            v->SetProgram(pid,
                                          daemons::AncestorsNamed(pid, "sshd", sshd.ListenerPid()));
                        }
                    }
                }
            }
            if (!restarting) {
                sshd.ReapFormerConnections();
                ReapOrphans(sshd.ListenerPid(), cpuOfReaped);
            }
        }
        // Killed visitors: their programs must end.
        for (auto it = dying.begin(); it != dying.end();) {
            const auto& [pid, when] = it->second;
            const double waited = std::chrono::duration<double, std::milli>(later - when).count();
            if (pid == 0 || daemons::HasEnded(pid) || waited > 10000) {
                KilledVisitor killed;
                killed.index = it->first;
                killed.programKnown = pid != 0;
                if (pid != 0 && daemons::HasEnded(pid)) killed.programGoneMs = waited;
                killed.sentPrint = visitors[static_cast<std::size_t>(it->first)]->SentPrint();
                result.killed.push_back(killed);
                it = dying.erase(it);
            } else {
                ++it;
            }
        }
        const bool allDone = launched == settings.sessions && dying.empty() &&
                             std::all_of(visitors.begin(), visitors.end(), [](const auto& v) {
                                 return v->Finished() && v->ReapClient();
                             });
        if (allDone && !restarting) break;
        if (later > deadline) {
            for (auto& v : visitors) {
                if (!v->Finished()) v->Abandon("the round's time ran out");
            }
            if (!restarting) break;
        }
    }
    if (restarter.joinable()) restarter.join();
    if (!restartFailure.empty())
        result.failures.push_back("the listener's restart: " + restartFailure);
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.driverCpuSeconds = CpuSeconds(RUSAGE_SELF) - driverCpuBefore;
    result.clientsCpuSeconds = CpuSeconds(RUSAGE_CHILDREN) - clientsCpuBefore;

    for (const auto& visitor : visitors) {
        const bool done =
            visitor->CurrentState() == VisitorSession::State::kDone && !visitor->Killed();
        if (done) {
            ++result.finished;
            result.latencies.insert(result.latencies.end(), visitor->Latencies().begin(),
                                    visitor->Latencies().end());
            if (visitor->TourSeconds()) result.tourSeconds.push_back(*visitor->TourSeconds());
            if (visitor->SampledFarEnd()) result.farEnds.push_back(*visitor->SampledFarEnd());
        } else if (!visitor->Killed()) {
            result.failures.push_back(visitor->Name() + ": " + visitor->Failure());
        }
        if (visitor->ConnectMs()) result.connectMs.push_back(*visitor->ConnectMs());
        if (restarted && !visitor->Killed()) {
            if (startedBeforeRestart.contains(visitor->Index())) {
                ++result.runningAtRestart;
                result.runningAtRestartFinished += done ? 1 : 0;
            } else if (visitor->Index() >= (settings.sessions + 1) / 2) {
                ++result.startedAfterRestart;
                result.startedAfterRestartFinished += done ? 1 : 0;
            }
        }
    }
    // What is left of the round once it has had the time to go: programs, and connections
    // still held.
    testing::WaitUntil([&] {
        sshd.ReapFormerConnections();
        ReapOrphans(sshd.ListenerPid(), cpuOfReaped);
        return finder.Running().empty() && sshd.ConnectionsRunning().empty();
    });
    const int firstOnLastListener = restarted ? (settings.sessions + 1) / 2 : 0;
    const int onLastListener = settings.sessions - firstOnLastListener;
    if (const auto listener = daemons::ReadProcStat(sshd.ListenerPid());
        listener && onLastListener > 0) {
        // Besides the listener's times, those of its sessions' processes that sshd left to
        // us.
        double leftToUs = 0;
        for (const auto& visitor : visitors) {
            if (visitor->Index() < firstOnLastListener || !visitor->Program()) continue;
            std::vector<pid_t> session = visitor->SshdProcesses();
            session.push_back(*visitor->Program());
            for (pid_t pid : session) {
                if (const auto reaped = cpuOfReaped.find(pid); reaped != cpuOfReaped.end())
                    leftToUs += reaped->second;
            }
        }
        result.serverCpuSecondsPerVisitor =
            (listener->cpuSeconds + listener->childrenCpuSeconds + leftToUs) / onLastListener;
    }
    for (pid_t pid : finder.Running()) {
        result.leftovers.push_back("program " + std::to_string(pid));
    }
    for (pid_t pid : sshd.ConnectionsRunning()) {
        result.leftovers.push_back("sshd connection " + std::to_string(pid));
    }
    CheckInbox(inbox.Path(), settings, visitors, result);
    sshd.ReapFormerConnections();
    ReapOrphans(sshd.ListenerPid(), cpuOfReaped);
    return result;
}

}  // namespace kestravon::load
