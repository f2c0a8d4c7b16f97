// The line sources as `build` reads them: the CSV files (cross references, ZIP prefixes,
// part numbers, a series' part families) and the plain text lines of the offices and the
// form. The first input byte picks the file; the series index is the sample's first series.
// Every CSV row that reads is also written back as `dump` writes it and must read the same.

#include "sources/csv.h"

#include "fuzz/support/fuzz_checks.h"
#include "fuzz/support/source_tree.h"

using namespace kestravon;

namespace {

void CheckRowsReadBack(std::string_view text) {
    sources::Diagnostics ignored;
    sources::FileDiagnostics d(ignored, "fuzz.csv");
    for (const auto& row : sources::ParseCsv(text, d)) {
        sources::Diagnostics diagnostics;
        sources::FileDiagnostics back(diagnostics, "fuzz.csv");
        const auto again = sources::ParseCsv(sources::CsvLine(row.fields), back);
        fuzz::Require(again.size() == 1 && again[0].fields == row.fields,
                      "a written CSV record reads back as the same fields");
    }
}

// The sample's first series, whose code the series CSV of the input is compiled against;
// the other series would only make every run slower.
std::string_view FirstSeries() {
    const std::string& all = fuzz::SampleSource(tools::source::kSeries);
    const std::size_t second = all.find("[[series]]", all.find("[[series]]") + 1);
    return std::string_view(all).substr(0, second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    constexpr std::array<std::string_view, 6> kFiles{
        tools::source::kCrossRef, tools::source::kZipIndex, tools::source::kSelfRef,
        "series/CCLSSLBT.csv",    tools::source::kOffices,  tools::source::kMailForm};
    const std::string_view file = kFiles[data[0] % kFiles.size()];
    const std::string_view text = fuzz::TextOf(data + 1, size - 1);
    fuzz::CompileSources(
        std::array{std::pair{file, text}, std::pair{tools::source::kSeries, FirstSeries()}});
    CheckRowsReadBack(text);
    return 0;
}
