// Sorting 900 found parts by two parameters and drawing the list again, against the same
// with the standard library's sort: the exchange sort with a gap that shrinks by one is
// the program's own, and this keeps an eye on what it costs.

#include <algorithm>
#include <random>
#include <vector>

#include "app/catalog_actions.h"
#include "bench/figure_report.h"
#include "console/console.h"
#include "console/headless_backend.h"
#include "selection/result_sorting.h"
#include "selection/results_list.h"

namespace kestravon::bench {
namespace {

std::vector<selection::PartRecord> randomParts(int count) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> value(0, 40);
    std::vector<selection::PartRecord> parts;
    for (int n = 1; n <= count; ++n) {
        selection::PartRecord part;
        part.ModelNumber = "P" + std::to_string(n);
        part.value(1) = selection::Real6::fromDouble(10.0 * value(random));
        part.value(3) = selection::Real6::fromDouble(25.0 * value(random));
        parts.push_back(part);
    }
    return parts;
}

void sortNineHundredPartsAndRedraw(benchmark::State& state) {
    console::HeadlessBackend backend;
    console::Console console(backend, console::CatalogDir("."));
    app::CatalogActions actions;
    shell::Shell shell(console, actions);
    selection::InquiryState inquiry;
    const auto parts = randomParts(900);
    const auto byOneThenThree = [](const selection::PartRecord& a, const selection::PartRecord& b) {
        return a.value(1) < b.value(1) || (a.value(1) == b.value(1) && a.value(3) < b.value(3));
    };
    SideBySide timing;
    for (auto _ : state) {
        timing.round(
            [&] {
                inquiry.FoundParts = parts;
                selection::SortResults(shell, inquiry, 1, 3);
                selection::ResultsList(shell, inquiry).BuildResultsPanel();
            },
            [&] {
                inquiry.FoundParts = parts;
                std::sort(inquiry.FoundParts.begin(), inquiry.FoundParts.end(), byOneThenThree);
                selection::ResultsList(shell, inquiry).BuildResultsPanel();
            });
    }
    timing.report(state, 25.0);
}
BENCHMARK(sortNineHundredPartsAndRedraw)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestravon::bench
