#pragma once
// Figures for the benchmarks: each is what was measured against its limit, measured in
// the same run (the machines are shared and noisy, so only figures taken side by side
// compare), reported as measured / limit next to the goal for that ratio.

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace kestravon::bench {

// The median of the values; 0 for none.
double Median(std::vector<double> values);

// The wall-clock seconds the work took, on the steady clock.
double SecondsOf(const std::function<void()>& work);

// Puts the figure on the run: the counters measured, limit, ratio (measured / limit) and
// goal, which the summary at the end of `make bench` lists.
void ReportFigure(benchmark::State& state, double measured, double limit, double goal);

// Puts beside it what ncurses measured for the same work, the ratio of `measured` to that
// and the goal for the ratio; the summary lists them in columns of their own.
void ReportNcurses(benchmark::State& state, double measured, double ncurses, double goal);

// Times a piece of work and its limit in turn, once each per round, and reports the
// ratio of their medians:
//     SideBySide timing;
//     for (auto _ : state) timing.round(work, limit);
//     timing.report(state, 3.0);
class SideBySide {
  public:
    void Round(const std::function<void()>& work, const std::function<void()>& limit);
    // The same where the work can only be run with something around it (opening a
    // screen, say): setup is timed alone in the same round and taken off.
    void RoundLess(const std::function<void()>& workWithSetup, const std::function<void()>& setup,
                   const std::function<void()>& limit);
    void Report(benchmark::State& state, double goal) const;
    // The median of the work against a fixed limit in seconds.
    void ReportAgainst(benchmark::State& state, double limitSeconds, double goal) const;

  private:
    std::vector<double> workSeconds_;
    std::vector<double> limitSeconds_;
};

// Seconds of CPU time (user and system) this process and its waited-for children used.
double CpuSeconds();

}  // namespace kestravon::bench
