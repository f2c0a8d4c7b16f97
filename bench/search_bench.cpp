// The parametric search over a series data file: one search over a synthetic series of
// 100,000 families against one plain sequential read of the same file, and one search
// over the largest series of the sample catalog.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/figure_report.h"
#include "selection/inquiry_form.h"
#include "selection/parametric_search.h"
#include "selection/series_files.h"
#include "selection/standard_values.h"
#include "tests/support/temp_dir.h"

namespace kestravon::bench {
namespace {

using selection::Real6;

constexpr int kFamilies = 100000;
constexpr const char* kCode = "CCLSSLBS";

Real6 Number(double value) { return Real6::FromDouble(value); }

// Families spread over tolerances 1 % to 20.8 % in steps of 0.2 and coefficients of 50 to
// 250 ppm/°C, each made in a run of standard values: an inquiry for one tolerance finds
// one family in a hundred.
void WriteSyntheticSeries(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < kFamilies; ++i) {
        selection::PartRecord family;
        family.ModelNumber = "S" + std::to_string(i) + "-@";
        family.ColumnValue = {Number(0.5), Number(270), Number(50 + 50 * (i % 5)),
                              selection::MaskToReal6(0xFFu << (i % 12)),
                              *Real6::ParseDecimal(std::to_string(1 + (i % 100) / 5) + "." +
                                                   std::to_string((i % 5) * 2))};
        family.ColumnText = {"PC Pins", "Slotted"};
        const auto bytes = family.Serialise();
        out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
}

// Reads the whole file once through a buffer of the size the search uses.
std::size_t PlainRead(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return 0;
    std::array<unsigned char, 65527> buffer{};
    std::size_t sum = 0;
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in)) {
        sum += got + buffer[got - 1];
    }
    std::fclose(in);
    return sum;
}

std::size_t SearchOnce(const console::CatalogDir& dir, const std::string& code,
                       const selection::InquiryForm& form) {
    auto file = selection::SeriesDataFile::Open(dir, code);
    if (!file) return 0;
    console::HeapBudget heap;
    selection::InquiryState state;
    selection::SearchParts(*file, form, heap, state, nullptr);
    return state.FoundParts.size();
}

void SearchOfAHundredThousandFamilies(benchmark::State& state) {
    testing::TempDir dir;
    const auto file = dir.Path() / (std::string(kCode) + ".dat");
    WriteSyntheticSeries(file);
    selection::SeriesHeader header;
    header.MechanicalCode = kCode;
    selection::InquiryForm form = selection::OpenInquiryForm(header);
    form.InquiryMin[1] = Number(1000);
    form.InquiryMax[1] = Number(1000);
    form.InquiryMin[2] = *Real6::ParseDecimal("5");
    form.InquiryMax[2] = *Real6::ParseDecimal("5");
    form.InquiryMin[3] = Number(50);
    form.InquiryMax[3] = Number(250);
    const console::CatalogDir catalog(dir.Path());
    const std::size_t found = SearchOnce(catalog, kCode, form);
    if (found == 0) {
        state.SkipWithError("the search found nothing");
        return;
    }
    state.counters["parts"] = static_cast<double>(found);
    SideBySide timing;
    for (auto _ : state) {
        timing.Round([&] { benchmark::DoNotOptimize(SearchOnce(catalog, kCode, form)); },
                     [&] { benchmark::DoNotOptimize(PlainRead(file)); });
    }
    timing.Report(state, 2.0);
}
BENCHMARK(SearchOfAHundredThousandFamilies)->Iterations(30)->Unit(benchmark::kMillisecond);

// The largest series of the sample catalog, over its whole ranges.
void SearchOfTheLargestSampleSeries(benchmark::State& state) {
    const console::CatalogDir catalog(KESTRAVON_BINARY_DIR "/catalog");
    std::string largest;
    std::uintmax_t largestSize = 0;
    for (const auto& header : selection::ReadSeriesHeaders(catalog)) {
        const auto path = catalog.Find(header.MechanicalCode + ".dat");
        if (path && std::filesystem::file_size(*path) > largestSize) {
            largestSize = std::filesystem::file_size(*path);
            largest = header.MechanicalCode;
        }
    }
    const auto header = selection::FindSeriesHeader(catalog, largest);
    if (!header) {
        state.SkipWithError("the sample catalog has no series");
        return;
    }
    const selection::InquiryForm form = selection::OpenInquiryForm(*header);
    std::size_t found = 0;
    for (auto _ : state) found = SearchOnce(catalog, largest, form);
    state.SetLabel(largest + ", " + std::to_string(largestSize / selection::PartRecord::kSize) +
                   " families");
    state.counters["parts"] = static_cast<double>(found);
}
BENCHMARK(SearchOfTheLargestSampleSeries)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestravon::bench
