// Memory: the peak resident memory of the program for a tour of every screen (ScreenTour)
// with the sample catalog and with a catalog at the formats' limits, each against the
// same program with the sample catalog stopped at the terms prompt.

#include <filesystem>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "bench/figure_report.h"
#include "bench/limit_catalog.h"
#include "bench/screen_tour.h"
#include "tests/support/temp_dir.h"

namespace kestravon::bench {
namespace {

void PeakMemoryOfATourWith(benchmark::State& state, const std::string& catalog) {
    const std::vector<std::string> tour{KESTRAVON_HEADLESS, catalog, ScreenTour(false, 2000)};
    const std::vector<std::string> started{KESTRAVON_HEADLESS, kSampleCatalog, PastTheTerms(false)};
    ChildResult toured, prompt;
    for (auto _ : state) {
        toured = RunChild(tour);
        prompt = RunChild(started);
    }
    if (toured.exitCode != 0 || prompt.exitCode != 0) {
        state.SkipWithError("the headless catalog did not finish its keys");
        return;
    }
    ReportFigure(state, static_cast<double>(toured.peakKib), static_cast<double>(prompt.peakKib),
                 2.0);
    state.counters["peak KiB"] = static_cast<double>(toured.peakKib);
}

void PeakMemoryOfATour(benchmark::State& state) { PeakMemoryOfATourWith(state, kSampleCatalog); }
BENCHMARK(PeakMemoryOfATour)->Iterations(1)->Unit(benchmark::kMillisecond);

void PeakMemoryOfATourAtTheLimits(benchmark::State& state) {
    testing::TempDir dir;
    WriteLimitCatalog(dir.Path());
    PeakMemoryOfATourWith(state, dir.Path().string());
}
BENCHMARK(PeakMemoryOfATourAtTheLimits)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestravon::bench
