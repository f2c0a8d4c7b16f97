// Replay: 10,000 scripted keys through the program on the headless back-end, over the
// menus, help pages and documents of the sample catalog. Goal: under a second of CPU time.

#include <ctime>

#include "bench/figure_report.h"
#include "bench/screen_tour.h"
#include "console/headless_backend.h"
#include "tests/support/headless_run.h"

namespace kestravon::bench {
namespace {

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void replayTenThousandKeys(benchmark::State& state) {
    constexpr std::size_t kKeys = 10000;
    const std::string script = screenTour(false, kKeys);
    double seconds = 0;
    for (auto _ : state) {
        console::HeadlessBackend backend(script);
        backend.keepLastFrames(1);
        const double start = processCpuSeconds();
        const auto run = testing::runProgram(backend, kSampleCatalog);
        seconds = processCpuSeconds() - start;
        if (!run.exit.outOfKeys) {
            state.SkipWithError("the program ended before the keys ran out");
            return;
        }
    }
    reportFigure(state, seconds, 1.0, 1.0);
}
BENCHMARK(replayTenThousandKeys)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestravon::bench
