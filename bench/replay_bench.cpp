// Replay: 10,000 scripted keys through the program on the headless back-end, over the
// menus, help pages, documents, the inquiry and its results, the look-up browsers and the
// information form (ScreenTour), with the sample catalog and with a catalog at the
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

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void ReplayTenThousandKeysWith(benchmark::State& state, const std::filesystem::path& catalog) {
    constexpr std::size_t kKeys = 10000;
    const std::string script = ScreenTour(false, kKeys);
    double seconds = 0;
    for (auto _ : state) {
        console::HeadlessBackend backend(script);
        backend.KeepLastFrames(1);
        const double start = ProcessCpuSeconds();
        const auto run = testing::RunProgram(backend, catalog);
        seconds = ProcessCpuSeconds() - start;
        if (!run.exit.outOfKeys) {
            state.SkipWithError("the program ended before the keys ran out");
            return;
        }
    }
    ReportFigure(state, seconds, 1.0, 1.0);
}

void ReplayTenThousandKeys(benchmark::State& state) {
    ReplayTenThousandKeysWith(state, kSampleCatalog);
}
BENCHMARK(ReplayTenThousandKeys)->Iterations(3)->Unit(benchmark::kMillisecond);

void ReplayTenThousandKeysAtTheLimits(benchmark::State& state) {
    testing::TempDir dir;
    WriteLimitCatalog(dir.Path());
    ReplayTenThousandKeysWith(state, dir.Path());
}
BENCHMARK(ReplayTenThousandKeysAtTheLimits)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestravon::bench
