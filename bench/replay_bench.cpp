// Replay: 10,000 scripted keys through the program on the headless back-end, over the
// menus, help pages, documents, the inquiry and its results, the look-up browsers and the
// information form (screenTour), with the sample catalog and with a catalog at the
// formats' limits. Goal: under a second of CPU time.

#include <ctime>
#include <filesystem>
#include <string>

#include "bench/figure_report.h"
#include "bench/limit_catalog.h"
#include "bench/screen_tour.h"
#include "console/headless_backend.h"
#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace kestravon::bench {
namespace {

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void replayTenThousandKeysWith(benchmark::State& state, const std::filesystem::path& catalog) {
    constexpr std::size_t kKeys = 10000;
    const std::string script = screenTour(false, kKeys);
    double seconds = 0;
    for (auto _ : state) {
        console::HeadlessBackend backend(script);
        backend.keepLastFrames(1);
        const double start = processCpuSeconds();
        const auto run = testing::runProgram(backend, catalog);
        seconds = processCpuSeconds() - start;
        if (!run.exit.outOfKeys) {
            state.SkipWithError("the program ended before the keys ran out");
            return;
        }
    }
    reportFigure(state, seconds, 1.0, 1.0);
}

void replayTenThousandKeys(benchmark::State& state) {
    replayTenThousandKeysWith(state, kSampleCatalog);
}
BENCHMARK(replayTenThousandKeys)->Iterations(3)->Unit(benchmark::kMillisecond);

void replayTenThousandKeysAtTheLimits(benchmark::State& state) {
    testing::TempDir dir;
    writeLimitCatalog(dir.path());
    replayTenThousandKeysWith(state, dir.path());
}
BENCHMARK(replayTenThousandKeysAtTheLimits)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestravon::bench
