/*
 * Turns the figures measured in load rounds into a list of failed checks and a Markdown table, and
 * can put a text between two marker lines of a document. For the table, a field is pulled out of a
 * round's far ends as a list of doubles, reduced to a percentile or a mean, and formatted into one
 * cell per round. The first round is the base that later rounds' latencies are divided by, so the
 * order of the rounds matters. Nothing is kept between calls; the checks and the table read the
 * same round results independently.
 */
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

// Shared by RoundProblems and the table's row on killed clients, so both judge a kill alike. Their
// texts spell the limit out as "2 s" and have to change with it.
constexpr double kProgramGoneLimitMs = 2000;

// The pattern must take exactly one double. The buffer holds 63 characters and the terminator;
// snprintf cuts what is longer.
std::string Format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string Count(int of, int all) { return std::to_string(of) + " of " + std::to_string(all); }

// Fields of type long, int and double all come out as double, so that one Percentile and one Mean
// serve them. The order of the far ends is kept, and no far ends give an empty list.
template <typename Field>
std::vector<double> ValuesOf(const std::vector<FarEnd>& farEnds, Field get) {
    std::vector<double> out;
    for (const auto& far : farEnds) out.push_back(static_cast<double>(get(far)));
    return out;
}

double Mean(const std::vector<double>& values) {
    // Without this, an empty list would divide 0 by 0 and print as a NaN.
    if (values.empty()) return 0;
    double sum = 0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

// Takes KiB, the unit of the far end's memory fields: 1536 gives "1.5 MiB".
std::string Mib(double kib) { return Format("%.1f MiB", kib / 1024); }

}  // namespace

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    // The zeros stand when the file cannot be opened, so the report then says "0.0 0.0 0.0"
    // instead of failing.
    double one = 0, five = 0, fifteen = 0;
    in >> one >> five >> fifteen;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f %.1f", one, five, fifteen);
    return text;
}

double ProgramCpuPerVisitor(const RoundResult& round) {
    return Mean(ValuesOf(round.farEnds, [](const FarEnd& f) { return f.programCpuSeconds; }));
}

// Works on the whole file in memory: both markers are found before the file is opened for writing,
// so a document without them is left untouched. Just the first block is replaced, and its markers
// stay, which lets the next run find it again.
bool ReplaceMarkedBlock(const std::string& path, const std::string& report, std::string* problem) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *problem = path + " cannot be read";
        return false;
    }
    std::stringstream whole;
    whole << in.rdbuf();
    std::string text = whole.str();
    const auto start = text.find(kReadmeBlockStart);
    // The end marker is looked for from the start marker on, so one that stands earlier does not
    // count. A missing start marker passes npos along, and the single check below covers both
    // cases.
    const auto end = start == std::string::npos ? start : text.find(kReadmeBlockEnd, start);
    if (end == std::string::npos) {
        *problem = path + " has no block between \"" + std::string(kReadmeBlockStart) +
                   "\" and \"" + std::string(kReadmeBlockEnd) + "\"";
        return false;
    }
    // The replaced range begins right after the start marker's text. The newline put first moves
    // the report to its own line, and the one added when the report lacks it keeps the end marker
    // at the start of a line.
    const auto from = start + std::string(kReadmeBlockStart).size();
    text.replace(from, end - from, "\n" + report + (report.ends_with("\n") ? "" : "\n"));
    // Opening with trunc empties the file, so this has to come after the text was read and
    // changed. Binary mode on both streams keeps the line ends as they were.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        *problem = path + " cannot be written";
        return false;
    }
    return true;
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank.
    const auto rank =
        static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    // Ranks count from 1 and indexes from 0. The clamp raises the rank 0 of a share of 0 to 1 and
    // holds a rank past the end to the last value.
    return values[std::min(values.size(), std::max<std::size_t>(rank, 1)) - 1];
}

// Gathers the problems without stopping at the first, starting with those the round recorded
// itself. The latencies play no part; the one time that can fail a round is how long a killed
// client's program lived on.
std::vector<std::string> RoundProblems(const RoundResult& round) {
    std::vector<std::string> problems = round.failures;
    problems.insert(problems.end(), round.printoutProblems.begin(), round.printoutProblems.end());
    if (round.printoutsWhole != round.printoutsExpected) {
        problems.push_back("printouts whole and distinct: " +
                           Count(round.printoutsWhole, round.printoutsExpected));
    }
    for (const auto& killed : round.killed) {
        const std::string name = VisitorName(killed.index);
        if (!killed.programKnown) {
            // A program that was never found cannot be watched, so this is reported apart from one
            // that outlived its client. An absent time counts as too long, and exactly 2000 ms
            // still passes.
            problems.push_back(name + ": killed before its program was found");
        } else if (!killed.programGoneMs || *killed.programGoneMs > kProgramGoneLimitMs) {
            problems.push_back(name + ": its program ran on more than 2 s after the kill");
        }
    }
    // A round without a restart passes if both counts are 0. The same goes for the visitors
    // started afterwards.
    if (round.runningAtRestartFinished != round.runningAtRestart) {
        problems.push_back("visitors running through the restart that finished: " +
                           Count(round.runningAtRestartFinished, round.runningAtRestart));
    }
    if (round.startedAfterRestartFinished != round.startedAfterRestart) {
        problems.push_back("visitors started after the restart that finished: " +
                           Count(round.startedAfterRestartFinished, round.startedAfterRestart));
    }
    for (const auto& left : round.leftovers) problems.push_back("left running: " + left);
    return problems;
}

// The rounds must not be empty, since the first is taken as the base. Columns follow the order of
// the list.
std::string ReportTable(const std::vector<RoundResult>& rounds, int thinkMs, int rampPerVisitorMs,
                        const std::string& loadAtStart) {
    std::ostringstream out;
    // The range printed repeats the integer arithmetic VisitorSession::Tick draws its pauses with:
    // a thinkMs of 500 reads "250-750". The two must change together. The end load is read here,
    // so the table should be built right after the last round.
    out << "`make loadtest` on " << std::thread::hardware_concurrency()
        << " cores, load average (1, 5, 15 minutes) " << loadAtStart << " at the start and "
        << LoadAverage() << " at the end; a pause of " << thinkMs / 2 << "-" << thinkMs * 3 / 2
        << " ms before each key, a visitor started every " << rampPerVisitorMs << " ms:\n\n";
    out << "| figure |";
    for (const auto& round : rounds) {
        out << " "
            << (round.sessions == 1 ? std::string("1 alone")
                                    : std::to_string(round.sessions) + " visitors")
            << " |";
    }
    out << "\n|---|";
    // Markdown needs as many cells here as in the heading: one for the figure's name, written
    // above, and one per round.
    for (std::size_t i = 0; i < rounds.size(); ++i) out << "---|";
    out << "\n";
    const RoundResult& alone = rounds.front();
    // The round is handed to the cell by reference to the list's own element. The latency rows
    // rely on this, as they recognise the base round by its address; a copy would give it a ratio
    // to itself.
    auto row = [&](const std::string& name, auto cell) {
        out << "| " << name << " |";
        for (const auto& round : rounds) out << " " << cell(round) << " |";
        out << "\n";
    };
    auto ratio = [&](double value, double base) {
        // A base of 0, as from a round without latencies, gives no ratio instead of a division by
        // zero. A value of 30 against 20 gives " (1.5x)".
        return base > 0 ? Format(" (%.1fx)", value / base) : std::string();
    };
    row("visitors that reached the end of the tour (of those not killed)",
        [](const RoundResult& r) { return Count(r.finished, r.meantToFinish); });
    row("printouts whole and distinct",
        [](const RoundResult& r) { return Count(r.printoutsWhole, r.printoutsExpected); });
    row("key to its screen change, median", [&](const RoundResult& r) {
        const double v = Percentile(r.latencies, 0.5);
        return Format("%.1f ms", v) +
               (&r == &alone ? "" : ratio(v, Percentile(alone.latencies, 0.5)));
    });
    row("key to its screen change, 99th percentile", [&](const RoundResult& r) {
        const double v = Percentile(r.latencies, 0.99);
        return Format("%.1f ms", v) +
               (&r == &alone ? "" : ratio(v, Percentile(alone.latencies, 0.99)));
    });
    row("keys timed", [](const RoundResult& r) { return std::to_string(r.latencies.size()); });
    row("connection to the first screen, median / 99th percentile", [](const RoundResult& r) {
        return Format("%.0f", Percentile(r.connectMs, 0.5)) + " / " +
               Format("%.0f ms", Percentile(r.connectMs, 0.99));
    });
    row("the tour, median",
        [](const RoundResult& r) { return Format("%.1f s", Percentile(r.tourSeconds, 0.5)); });
    row("clients killed mid-tour: their programs gone within 2 s", [](const RoundResult& r) {
        // A dash sets a round without kills apart from one where 0 programs went in time.
        if (r.killed.empty()) return std::string("-");
        int gone = 0;
        double slowest = 0;
        for (const auto& k : r.killed) {
            if (k.programGoneMs && *k.programGoneMs <= kProgramGoneLimitMs) ++gone;
            // The slowest time includes programs over the limit but cannot include one never seen
            // gone. Kills with 150 ms, 2600 ms and no time read "1 of 3 (slowest 2600 ms)".
            if (k.programGoneMs) slowest = std::max(slowest, *k.programGoneMs);
        }
        return Count(gone, static_cast<int>(r.killed.size())) +
               Format(" (slowest %.0f ms)", slowest);
    });
    row("listener restarted: visitors running through it / started after it that finished",
        [](const RoundResult& r) {
            if (r.runningAtRestart + r.startedAfterRestart == 0) return std::string("-");
            return Count(r.runningAtRestartFinished, r.runningAtRestart) + " / " +
                   Count(r.startedAfterRestartFinished, r.startedAfterRestart);
        });
    row("program's peak memory (VmHWM), median / largest", [](const RoundResult& r) {
        // A share of 1.0 gives the largest value, so one list serves both figures.
        const auto peaks = ValuesOf(r.farEnds, [](const FarEnd& f) { return f.programPeakKib; });
        return Mib(Percentile(peaks, 0.5)) + " / " + Mib(Percentile(peaks, 1.0));
    });
    row("program's share of memory (Pss), median", [](const RoundResult& r) {
        return Mib(Percentile(
            ValuesOf(r.farEnds, [](const FarEnd& f) { return f.programShareKib; }), 0.5));
    });
    row("sshd's share per connection (Pss), median; resident", [](const RoundResult& r) {
        return Mib(Percentile(ValuesOf(r.farEnds, [](const FarEnd& f) { return f.sshdShareKib; }),
                              0.5)) +
               "; " +
               Mib(Percentile(
                   ValuesOf(r.farEnds, [](const FarEnd& f) { return f.sshdResidentKib; }), 0.5));
    });
    row("program's threads, most seen at a key, median / largest", [](const RoundResult& r) {
        const auto threads = ValuesOf(r.farEnds, [](const FarEnd& f) { return f.programThreads; });
        return Format("%.0f", Percentile(threads, 0.5)) + " / " +
               Format("%.0f", Percentile(threads, 1.0));
    });
    row("CPU seconds per visitor: program + sshd", [](const RoundResult& r) {
        return Format("%.3f", ProgramCpuPerVisitor(r)) + " + " +
               Format("%.3f",
                      Mean(ValuesOf(r.farEnds, [](const FarEnd& f) { return f.sshdCpuSeconds; })));
    });
    row("server CPU seconds per visitor, all of it (set-up, sshd, shell, program)",
        [](const RoundResult& r) {
            return r.serverCpuSecondsPerVisitor ? Format("%.3f", *r.serverCpuSecondsPerVisitor)
                                                : std::string("-");
        });
    row("visitors one core carries at this pace (the tour / all its server CPU)",
        [](const RoundResult& r) {
            // An absent figure becomes 0 and so prints the same dash as a zero, which could not be
            // divided by. A median tour of 60 s at 0.5 CPU seconds per visitor gives 120 visitors.
            const double cpu = r.serverCpuSecondsPerVisitor.value_or(0);
            return cpu > 0 ? Format("%.0f", Percentile(r.tourSeconds, 0.5) / cpu)
                           : std::string("-");
        });
    row("the driver's and the ssh clients' CPU seconds", [](const RoundResult& r) {
        return Format("%.1f", r.driverCpuSeconds) + " + " + Format("%.1f", r.clientsCpuSeconds);
    });
    row("processes of the round left after it",
        [](const RoundResult& r) { return std::to_string(r.leftovers.size()); });
    return out.str();
}

}  // namespace kestravon::load
