// Start-up: from process start to the terms prompt, the catalog on the headless back-end
// with the sample catalog, against starting and ending a trivial process.

#include <string>
#include <vector>

#include "bench/child_process.h"
#include "bench/figure_report.h"
#include "bench/screen_tour.h"

namespace kestravon::bench {
namespace {

void StartUpToTheTermsPrompt(benchmark::State& state) {
    // A key ends the picture, one the notice; the script runs dry at the terms prompt.
    const std::vector<std::string> catalog{KESTRAVON_HEADLESS, kSampleCatalog, "xy"};
    const std::vector<std::string> trivial{"/bin/true"};
    const ChildResult check = RunChild(catalog);
    if (check.exitCode != 0 || check.output.find("Press [F7]") == std::string::npos) {
        state.SkipWithError("the headless catalog did not reach the terms prompt");
        return;
    }
    SideBySide timing;
    for (auto _ : state) timing.Round([&] { RunChild(catalog); }, [&] { RunChild(trivial); });
    timing.Report(state, 3.0);
}
BENCHMARK(StartUpToTheTermsPrompt)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestravon::bench
