// Sorting found parts by two parameters: 900 parts sorted and the list drawn again,
// against the same with the standard library's sort; the largest result a catalog at the
// formats' limits gives, against std::sort of the same key pairs; and the largest result
// of the sample catalog, against a wait a user would notice.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/catalog_actions.h"
#include "bench/figure_report.h"
#include "bench/limit_catalog.h"
#include "bench/screen_tour.h"
#include "console/console.h"
#include "console/headless_backend.h"
#include "selection/inquiry_form.h"
#include "selection/parametric_search.h"
#include "selection/result_sorting.h"
#include "selection/results_list.h"
#include "selection/series_files.h"
#include "tests/support/temp_dir.h"

namespace kestravon::bench {
namespace {

// The program's shell on the headless back-end, to run the list and its sort outside it.
struct HeadlessShell {
    console::HeadlessBackend backend;
    console::Console console{backend, console::CatalogDir(".")};
    app::CatalogActions actions;
    shell::Program program{console, actions};
};

std::vector<selection::PartRecord> RandomParts(int count) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> value(0, 40);
    std::vector<selection::PartRecord> parts;
    for (int n = 1; n <= count; ++n) {
        selection::PartRecord part;
        part.ModelNumber = "P" + std::to_string(n);
        part.Value(1) = selection::Real6::FromDouble(10.0 * value(random));
        part.Value(3) = selection::Real6::FromDouble(25.0 * value(random));
        parts.push_back(part);
    }
    return parts;
}

void SortNineHundredPartsAndRedraw(benchmark::State& state) {
    HeadlessShell rig;
    shell::Program& program = rig.program;
    selection::InquiryState inquiry;
    const auto parts = RandomParts(900);
    const auto byOneThenThree = [](const selection::PartRecord& a, const selection::PartRecord& b) {
        return a.Value(1) < b.Value(1) || (a.Value(1) == b.Value(1) && a.Value(3) < b.Value(3));
    };
    SideBySide timing;
    for (auto _ : state) {
        timing.Round(
            [&] {
                inquiry.FoundParts = parts;
                selection::SortResults(program, inquiry, 1, 3);
                selection::ResultsList(program, inquiry).BuildResultsPanel();
            },
            [&] {
                inquiry.FoundParts = parts;
                std::sort(inquiry.FoundParts.begin(), inquiry.FoundParts.end(), byOneThenThree);
                selection::ResultsList(program, inquiry).BuildResultsPanel();
            });
    }
    timing.Report(state, 3.0);
}
BENCHMARK(SortNineHundredPartsAndRedraw)->Iterations(20)->Unit(benchmark::kMillisecond);

// The parts a search over the whole ranges of the series finds; empty when it finds none.
std::vector<selection::PartRecord> WholeSeries(const console::CatalogDir& catalog,
                                               const std::string& code) {
    const auto header = selection::FindSeriesHeader(catalog, code);
    auto file = selection::SeriesDataFile::Open(catalog, code);
    if (!header || !file) return {};
    console::HeapBudget heap;
    selection::InquiryState found;
    selection::SearchParts(*file, selection::OpenInquiryForm(*header), heap, found, nullptr);
    return found.FoundParts;
}

// The program's sort of the parts by columns first and second, each round on a fresh copy
// of them; the copy alone is taken off, and `reference` is timed beside it.
void TimeTheSort(benchmark::State& state, SideBySide& timing,
                 const std::vector<selection::PartRecord>& parts, int first, int second,
                 const std::function<void()>& reference) {
    HeadlessShell rig;
    selection::InquiryState inquiry;
    for (auto _ : state) {
        timing.RoundLess(
            [&] {
                inquiry.FoundParts = parts;
                selection::SortResults(rig.program, inquiry, first, second);
            },
            [&] { inquiry.FoundParts = parts; }, reference);
    }
    state.counters["parts"] = static_cast<double>(parts.size());
}

// Every family of a full series in every standard value, sorted by the second parameter
// (50 values) and then the resistance (20), against std::sort of those key pairs.
void SortTheLargestResultAtTheLimits(benchmark::State& state) {
    testing::TempDir dir;
    WriteLimitCatalog(dir.Path());
    const auto parts = WholeSeries(console::CatalogDir(dir.Path()), LimitSeriesCode(1));
    if (parts.empty()) {
        state.SkipWithError("the search found nothing");
        return;
    }
    constexpr int kFirst = 2;
    constexpr int kSecond = 4;
    std::vector<std::pair<selection::Real6, selection::Real6>> pairs;
    for (const auto& part : parts) pairs.emplace_back(part.Value(kFirst), part.Value(kSecond));
    SideBySide timing;
    TimeTheSort(state, timing, parts, kFirst, kSecond, [&] {
        auto keys = pairs;
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    });
    timing.Report(state, 3.0);
}
BENCHMARK(SortTheLargestResultAtTheLimits)->Iterations(10)->Unit(benchmark::kMillisecond);

// The series of the sample catalog with the most families, over its whole ranges: the
// sort's time against a tenth of a second, about where a user starts to wait.
void SortTheLargestSampleResult(benchmark::State& state) {
    const console::CatalogDir catalog(kSampleCatalog);
    std::vector<selection::PartRecord> parts;
    for (const auto& header : selection::ReadSeriesHeaders(catalog)) {
        auto found = WholeSeries(catalog, header.MechanicalCode);
        if (found.size() > parts.size()) parts = std::move(found);
    }
    if (parts.empty()) {
        state.SkipWithError("the sample catalog gives no parts");
        return;
    }
    SideBySide timing;
    TimeTheSort(state, timing, parts, 1, 2, [] {});
    timing.ReportAgainst(state, 0.1, 1.0);
}
BENCHMARK(SortTheLargestSampleResult)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestravon::bench
