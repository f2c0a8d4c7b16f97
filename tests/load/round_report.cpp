#include "tests/load/round_report.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace kestravon::load {

namespace {

constexpr double kProgramGoneLimitMs = 2000;

std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string count(int of, int all) { return std::to_string(of) + " of " + std::to_string(all); }

template <typename Field>
std::vector<double> field(const std::vector<FarEnd>& farEnds, Field get) {
    std::vector<double> out;
    for (const auto& far : farEnds) out.push_back(static_cast<double>(get(far)));
    return out;
}

double mean(const std::vector<double>& values) {
    if (values.empty()) return 0;
    double sum = 0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

std::string mib(double kib) { return format("%.1f MiB", kib / 1024); }

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    in >> one >> five >> fifteen;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f %.1f", one, five, fifteen);
    return text;
}

}  // namespace

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank.
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::min(values.size(), std::max<std::size_t>(rank, 1)) - 1];
}

std::vector<std::string> roundProblems(const RoundResult& round) {
    std::vector<std::string> problems = round.failures;
    problems.insert(problems.end(), round.printoutProblems.begin(), round.printoutProblems.end());
    if (round.printoutsWhole != round.printoutsExpected) {
        problems.push_back("printouts whole and distinct: " +
                           count(round.printoutsWhole, round.printoutsExpected));
    }
    for (const auto& killed : round.killed) {
        const std::string name = visitorName(killed.index);
        if (!killed.programKnown) {
            problems.push_back(name + ": killed before its program was found");
        } else if (!killed.programGoneMs || *killed.programGoneMs > kProgramGoneLimitMs) {
            problems.push_back(name + ": its program ran on more than 2 s after the kill");
        }
    }
    if (round.runningAtRestartFinished != round.runningAtRestart) {
        problems.push_back("visitors running through the restart that finished: " +
                           count(round.runningAtRestartFinished, round.runningAtRestart));
    }
    if (round.startedAfterRestartFinished != round.startedAfterRestart) {
        problems.push_back("visitors started after the restart that finished: " +
                           count(round.startedAfterRestartFinished, round.startedAfterRestart));
    }
    for (const auto& left : round.leftovers) problems.push_back("left running: " + left);
    return problems;
}

std::string reportTable(const std::vector<RoundResult>& rounds, int thinkMs, int rampPerVisitorMs) {
    std::ostringstream out;
    out << "Load test on " << std::thread::hardware_concurrency() << " cores, load average "
        << loadAverage() << " at the end; a pause of " << thinkMs / 2 << "-" << thinkMs * 3 / 2
        << " ms before each key, a visitor started every " << rampPerVisitorMs << " ms.\n\n";
    out << "| figure |";
    for (const auto& round : rounds) {
        out << " " << (round.sessions == 1 ? std::string("1 alone") : std::to_string(round.sessions) + " visitors")
            << " |";
    }
    out << "\n|---|";
    for (std::size_t i = 0; i < rounds.size(); ++i) out << "---|";
    out << "\n";
    const RoundResult& alone = rounds.front();
    auto row = [&](const std::string& name, auto cell) {
        out << "| " << name << " |";
        for (const auto& round : rounds) out << " " << cell(round) << " |";
        out << "\n";
    };
    auto ratio = [&](double value, double base) {
        return base > 0 ? format(" (%.1fx)", value / base) : std::string();
    };
    row("visitors that reached the end of the tour (of those not killed)",
        [](const RoundResult& r) { return count(r.finished, r.meantToFinish); });
    row("printouts whole and distinct",
        [](const RoundResult& r) { return count(r.printoutsWhole, r.printoutsExpected); });
    row("key to its screen change, median", [&](const RoundResult& r) {
        const double v = percentile(r.latencies, 0.5);
        return format("%.1f ms", v) + (&r == &alone ? "" : ratio(v, percentile(alone.latencies, 0.5)));
    });
    row("key to its screen change, 99th percentile", [&](const RoundResult& r) {
        const double v = percentile(r.latencies, 0.99);
        return format("%.1f ms", v) + (&r == &alone ? "" : ratio(v, percentile(alone.latencies, 0.99)));
    });
    row("keys timed", [](const RoundResult& r) { return std::to_string(r.latencies.size()); });
    row("connection to the first screen, median / 99th percentile", [](const RoundResult& r) {
        return format("%.0f", percentile(r.connectMs, 0.5)) + " / " +
               format("%.0f ms", percentile(r.connectMs, 0.99));
    });
    row("the tour, median", [](const RoundResult& r) {
        return format("%.1f s", percentile(r.tourSeconds, 0.5));
    });
    row("clients killed mid-tour: their programs gone within 2 s", [](const RoundResult& r) {
        if (r.killed.empty()) return std::string("-");
        int gone = 0;
        double slowest = 0;
        for (const auto& k : r.killed) {
            if (k.programGoneMs && *k.programGoneMs <= kProgramGoneLimitMs) ++gone;
            if (k.programGoneMs) slowest = std::max(slowest, *k.programGoneMs);
        }
        return count(gone, static_cast<int>(r.killed.size())) + format(" (slowest %.0f ms)", slowest);
    });
    row("listener restarted: visitors running through it / started after it that finished",
        [](const RoundResult& r) {
            if (r.runningAtRestart + r.startedAfterRestart == 0) return std::string("-");
            return count(r.runningAtRestartFinished, r.runningAtRestart) + " / " +
                   count(r.startedAfterRestartFinished, r.startedAfterRestart);
        });
    row("program's peak memory (VmHWM), median / largest", [](const RoundResult& r) {
        const auto peaks = field(r.farEnds, [](const FarEnd& f) { return f.programPeakKib; });
        return mib(percentile(peaks, 0.5)) + " / " + mib(percentile(peaks, 1.0));
    });
    row("program's share of memory (Pss), median", [](const RoundResult& r) {
        return mib(percentile(field(r.farEnds, [](const FarEnd& f) { return f.programShareKib; }), 0.5));
    });
    row("sshd's share per connection (Pss), median; resident", [](const RoundResult& r) {
        return mib(percentile(field(r.farEnds, [](const FarEnd& f) { return f.sshdShareKib; }), 0.5)) +
               "; " +
               mib(percentile(field(r.farEnds, [](const FarEnd& f) { return f.sshdResidentKib; }), 0.5));
    });
    row("CPU seconds per visitor: program + sshd", [](const RoundResult& r) {
        return format("%.3f", mean(field(r.farEnds, [](const FarEnd& f) { return f.programCpuSeconds; }))) +
               " + " +
               format("%.3f", mean(field(r.farEnds, [](const FarEnd& f) { return f.sshdCpuSeconds; })));
    });
    row("server CPU seconds per visitor, all of it (set-up, sshd, shell, program)",
        [](const RoundResult& r) {
            return r.serverCpuSecondsPerVisitor ? format("%.3f", *r.serverCpuSecondsPerVisitor)
                                                : std::string("-");
        });
    row("visitors one core carries at this pace (the tour / all its server CPU)",
        [](const RoundResult& r) {
            const double cpu = r.serverCpuSecondsPerVisitor.value_or(0);
            return cpu > 0 ? format("%.0f", percentile(r.tourSeconds, 0.5) / cpu) : std::string("-");
        });
    row("the driver's and the ssh clients' CPU seconds", [](const RoundResult& r) {
        return format("%.1f", r.driverCpuSeconds) + " + " + format("%.1f", r.clientsCpuSeconds);
    });
    row("processes of the round left after it", [](const RoundResult& r) {
        return std::to_string(r.leftovers.size());
    });
    return out.str();
}

}  // namespace kestravon::load
