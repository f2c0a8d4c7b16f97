#include "bench/figure_report.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>

namespace kestravon::bench {

namespace {

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

}  // namespace

void reportFigure(benchmark::State& state, double measured, double limit, double goal) {
    state.counters["measured"] = measured;
    state.counters["limit"] = limit;
    state.counters["ratio"] = limit > 0 ? measured / limit : 0;
    state.counters["goal"] = goal;
}

void reportNcurses(benchmark::State& state, double measured, double ncurses, double goal) {
    state.counters["ncurses"] = ncurses;
    state.counters["vsNcurses"] = ncurses > 0 ? measured / ncurses : 0;
    state.counters["ncursesGoal"] = goal;
}

void SideBySide::round(const std::function<void()>& work, const std::function<void()>& limit) {
    // Alternate which goes first, so neither always runs on a warm or a cold machine.
    if (workSeconds_.size() % 2 == 0) {
        workSeconds_.push_back(secondsOf(work));
        limitSeconds_.push_back(secondsOf(limit));
    } else {
        limitSeconds_.push_back(secondsOf(limit));
        workSeconds_.push_back(secondsOf(work));
    }
}

void SideBySide::roundLess(const std::function<void()>& workWithSetup,
                           const std::function<void()>& setup, const std::function<void()>& limit) {
    const double alone = secondsOf(setup);
    round(workWithSetup, limit);
    workSeconds_.back() = std::max(0.0, workSeconds_.back() - alone);
}

void SideBySide::report(benchmark::State& state, double goal) const {
    reportFigure(state, median(workSeconds_), median(limitSeconds_), goal);
}

void SideBySide::reportAgainst(benchmark::State& state, double limitSeconds, double goal) const {
    reportFigure(state, median(workSeconds_), limitSeconds, goal);
}

double cpuSeconds() {
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return seconds(self.ru_utime) + seconds(self.ru_stime) + seconds(children.ru_utime) +
           seconds(children.ru_stime);
}

}  // namespace kestravon::bench
