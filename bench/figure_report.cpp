/*
 * Times work, reduces repeated timings to medians and stores the results as named counters on a
 * benchmark run. SideBySide gathers one pair of times per round, and its report methods hand the
 * medians to ReportFigure.
 */
#include "bench/figure_report.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>

namespace kestravon::bench {

// Takes a copy because nth_element reorders it. For an even number of values this is the upper of
// the two middle ones: 1, 2, 3, 4 gives index 2, which is 3.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

namespace {

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

}  // namespace

void ReportFigure(benchmark::State& state, double measured, double limit, double goal) {
    state.counters["measured"] = measured;
    state.counters["limit"] = limit;
    // A limit of zero gives the ratio 0 instead of a division by zero.
    state.counters["ratio"] = limit > 0 ? measured / limit : 0;
    state.counters["goal"] = goal;
}

void ReportNcurses(benchmark::State& state, double measured, double ncurses, double goal) {
    state.counters["ncurses"] = ncurses;
    state.counters["vsNcurses"] = ncurses > 0 ? measured / ncurses : 0;
    state.counters["ncursesGoal"] = goal;
}

void SideBySide::Round(const std::function<void()>& work, const std::function<void()>& limit) {
    // Alternate which goes first, so neither always runs on a warm or a cold machine.
    if (workSeconds_.size() % 2 == 0) {
        workSeconds_.push_back(SecondsOf(work));
        limitSeconds_.push_back(SecondsOf(limit));
    } else {
        limitSeconds_.push_back(SecondsOf(limit));
        workSeconds_.push_back(SecondsOf(work));
    }
}

void SideBySide::RoundLess(const std::function<void()>& workWithSetup,
                           const std::function<void()>& setup, const std::function<void()>& limit) {
    const double alone = SecondsOf(setup);
    Round(workWithSetup, limit);
    // Round has just appended this round's time, so back() is the right entry. Noise can make the
    // setup alone slower than the whole, hence the floor of 0: 5 ms less 6 ms counts as 0.
    workSeconds_.back() = std::max(0.0, workSeconds_.back() - alone);
}

void SideBySide::Report(benchmark::State& state, double goal) const {
    ReportFigure(state, Median(workSeconds_), Median(limitSeconds_), goal);
}

void SideBySide::ReportAgainst(benchmark::State& state, double limitSeconds, double goal) const {
    ReportFigure(state, Median(workSeconds_), limitSeconds, goal);
}

// The totals run from the start of the process, so the cost of some work is the difference between
// two calls. A child counts only once it has been waited for, as RunChild does.
double CpuSeconds() {
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return Seconds(self.ru_utime) + Seconds(self.ru_stime) + Seconds(children.ru_utime) +
           Seconds(children.ru_stime);
}

}  // namespace kestravon::bench
