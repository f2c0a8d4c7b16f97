// Memory: the peak resident memory of the program for a tour of every screen of the
// sample catalog, against the same program that stops at the terms prompt.

#include <string>
#include <vector>

#include "bench/child_process.h"
#include "bench/figure_report.h"
#include "bench/screen_tour.h"

namespace kestravon::bench {
namespace {

void peakMemoryOfATour(benchmark::State& state) {
    const std::vector<std::string> tour{KESTRAVON_HEADLESS, kSampleCatalog,
                                        screenTour(false, 2000)};
    const std::vector<std::string> started{KESTRAVON_HEADLESS, kSampleCatalog, pastTheTerms(false)};
    ChildResult toured, prompt;
    for (auto _ : state) {
        toured = runChild(tour);
        prompt = runChild(started);
    }
    if (toured.exitCode != 0 || prompt.exitCode != 0) {
        state.SkipWithError("the headless catalog did not finish its keys");
        return;
    }
    reportFigure(state, static_cast<double>(toured.peakKib), static_cast<double>(prompt.peakKib),
                 2.0);
    state.counters["peak KiB"] = static_cast<double>(toured.peakKib);
}
BENCHMARK(peakMemoryOfATour)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestravon::bench
