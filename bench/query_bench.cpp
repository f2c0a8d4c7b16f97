// kestravon-query's select over every series at once, at the formats' limits: its time
// against the least that any program giving the same answer must do, side by side: read
// each file that the select reads once (the series index and the data file of every
// series searched) and write the select's own output once (its bytes, made beforehand,
// copied into the output in the writer's blocks). The list holds twenty parts for each
// family that the files hold, so writing it is most of that least. And the peak memory
// of the program writing the whole list, against the same program answering `series`,
// which holds no part at all.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "bench/figure_report.h"
#include "bench/limit_catalog.h"
#include "query/commands.h"
#include "query/inquiry_ranges.h"
#include "query/series_choice.h"
#include "selection/found_parts.h"
#include "selection/inquiry_form.h"
#include "selection/mechanical_code.h"
#include "selection/parametric_search.h"
#include "selection/series_files.h"
#include "tests/support/temp_dir.h"

namespace kestravon::bench {
namespace {

// Output thrown away, counted.
class CountingBuffer : public std::streambuf {
  public:
    std::size_t bytes = 0;

  protected:
    int overflow(int c) override {
        ++bytes;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        bytes += static_cast<std::size_t>(n);
        return n;
    }
};

struct Selected {
    int status = 0;
    std::size_t parts = 0;
    std::size_t bytes = 0;
};

Selected Select(const console::CatalogDir& catalog, const query::Request& request,
                std::ostream& out) {
    query::ResultWriter writer(out, out, query::Format::kCsv);
    const auto result = query::RunSelect(catalog, request, writer);
    writer.Finish();
    return {result.status, writer.RecordCount(), 0};
}

Selected Select(const console::CatalogDir& catalog, const query::Request& request) {
    CountingBuffer counted;
    std::ostream out(&counted);
    Selected selected = Select(catalog, request, out);
    selected.bytes = counted.bytes;
    return selected;
}

// The series that the select searches (those that fit the characteristics and whose
// limits meet the ranges), as the select finds them.
std::vector<selection::SeriesHeader> SearchedSeries(const console::CatalogDir& catalog,
                                                    const query::Request& request) {
    const auto ranges = std::get<query::InquiryRanges>(query::ReadRanges(request));
    auto fitting = query::FittingSeries(catalog, request.mechanical);
    std::vector<selection::SeriesHeader> searched;
    for (const auto& header : std::get<std::vector<selection::SeriesHeader>>(fitting)) {
        auto form = selection::OpenInquiryForm(header);
        if (query::FitForm(form, ranges)) searched.push_back(header);
    }
    return searched;
}

// What the screens do for the same question, series by series: each series' search with
// the ranges, its data file read once, its parts made and let go; nothing written.
std::size_t SearchEverySeries(const console::CatalogDir& catalog, const query::Request& request) {
    const auto ranges = std::get<query::InquiryRanges>(query::ReadRanges(request));
    std::size_t parts = 0;
    for (const auto& header : SearchedSeries(catalog, request)) {
        auto form = selection::OpenInquiryForm(header);
        query::FitForm(form, ranges);
        auto file = selection::SeriesDataFile::Open(catalog, header.MechanicalCode);
        console::HeapBudget heap;
        selection::InquiryState state;
        selection::SearchParts(*file, form, heap, state, nullptr);
        parts += state.FoundParts.size();
        selection::ReleaseFoundParts(heap, state);
    }
    return parts;
}

// The least work of the same answer: each file read once, sequentially, and the output's
// bytes written once.
class ReadAndWrite {
  public:
    ReadAndWrite(std::vector<std::filesystem::path> files, std::string output)
        : files_(std::move(files)), output_(std::move(output)) {}

    std::size_t operator()() {
        std::size_t sum = 0;
        for (const auto& file : files_) {
            std::FILE* in = std::fopen(file.c_str(), "rb");
            if (!in) continue;
            while (std::size_t got = std::fread(block_.data(), 1, block_.size(), in)) {
                sum += got + block_[got - 1];
            }
            std::fclose(in);
        }
        CountingBuffer counted;
        std::ostream out(&counted);
        for (std::size_t at = 0; at < output_.size(); at += block_.size()) {
            const std::size_t size = std::min(block_.size(), output_.size() - at);
            std::memcpy(block_.data(), output_.data() + at, size);
            out.write(block_.data(), static_cast<std::streamsize>(size));
        }
        return sum + counted.bytes;
    }

  private:
    std::vector<std::filesystem::path> files_;
    std::string output_;
    std::vector<char> block_ = std::vector<char>(65536);
};

void SelectAcrossSeriesAtTheLimits(benchmark::State& state,
                                   const std::vector<std::string_view>& arguments) {
    testing::TempDir dir;
    WriteLimitCatalog(dir.Path());
    const console::CatalogDir catalog(dir.Path());
    const auto line = query::ParseCommandLine(arguments, std::nullopt);
    std::ostringstream output;
    Selected selected = Select(catalog, *line.request, output);
    if (selected.status != query::kExitFound ||
        SearchEverySeries(catalog, *line.request) != selected.parts) {
        state.SkipWithError("the select and the searches differ");
        return;
    }
    std::vector<std::filesystem::path> files{dir.Path() / selection::kSeriesIndexName};
    for (const auto& header : SearchedSeries(catalog, *line.request)) {
        files.push_back(dir.Path() / selection::SeriesDataFileName(header.MechanicalCode));
    }
    ReadAndWrite least(std::move(files), output.str());
    SideBySide timing;
    std::vector<double> searches;
    for (auto _ : state) {
        timing.Round([&] { selected = Select(catalog, *line.request); },
                     [&] { benchmark::DoNotOptimize(least()); });
        searches.push_back(SecondsOf(
            [&] { benchmark::DoNotOptimize(SearchEverySeries(catalog, *line.request)); }));
    }
    timing.Report(state, 2.0);
    state.counters["parts"] = static_cast<double>(selected.parts);
    state.counters["CSV MiB"] = static_cast<double>(selected.bytes) / (1 << 20);
    // Beside the figure: the screens' own search of the same series, in seconds.
    state.counters["screens"] = Median(std::move(searches));
}

// Every part of every series offered, over its whole ranges: 49 series of 5,100 parts.
void AcrossSeriesSelectOfEveryPart(benchmark::State& state) {
    SelectAcrossSeriesAtTheLimits(state, {"select"});
}
BENCHMARK(AcrossSeriesSelectOfEveryPart)->Iterations(10)->Unit(benchmark::kMillisecond);

// The question of an engineer: multiturn trimmers from 4.7K to 20K, at most 10 %.
void AcrossSeriesSelectOfAQuestion(benchmark::State& state) {
    SelectAcrossSeriesAtTheLimits(
        state, {"select", "--turns=multi", "--resistance=4k7..20k", "--tolerance=..10%"});
}
BENCHMARK(AcrossSeriesSelectOfAQuestion)->Iterations(30)->Unit(benchmark::kMillisecond);

// The program's peak resident memory (KiB), its output thrown away; -1 when it fails.
long PeakKibOf(const std::vector<std::string>& argv) {
    std::vector<std::string> measured{KESTRAVON_PEAK_MEMORY_OF};
    measured.insert(measured.end(), argv.begin(), argv.end());
    const ChildResult run = RunChild(measured);
    return run.exitCode == 0 ? run.peakKib : -1;
}

// The whole list streamed (249,900 parts, about 15 MiB of CSV or 40 of JSON) against
// the program that lists the 50 series.
void PeakMemoryOfEveryPartStreamed(benchmark::State& state, const std::string& format) {
    testing::TempDir dir;
    WriteLimitCatalog(dir.Path());
    const std::string program = KESTRAVON_BINARY_DIR "/kestravon-query";
    const std::string catalog = "--catalog=" + dir.Path().string();
    long streamed = 0, series = 0;
    for (auto _ : state) {
        streamed = PeakKibOf({program, catalog, "--format=" + format, "select"});
        series = PeakKibOf({program, catalog, "--format=" + format, "series"});
    }
    if (streamed <= 0 || series <= 0) {
        state.SkipWithError("kestravon-query did not finish");
        return;
    }
    ReportFigure(state, static_cast<double>(streamed), static_cast<double>(series), 1.5);
    state.counters["peak KiB"] = static_cast<double>(streamed);
}

void PeakMemoryOfEveryPartAsCsv(benchmark::State& state) {
    PeakMemoryOfEveryPartStreamed(state, "csv");
}
BENCHMARK(PeakMemoryOfEveryPartAsCsv)->Iterations(1)->Unit(benchmark::kMillisecond);

void PeakMemoryOfEveryPartAsJson(benchmark::State& state) {
    PeakMemoryOfEveryPartStreamed(state, "json");
}
BENCHMARK(PeakMemoryOfEveryPartAsJson)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestravon::bench
