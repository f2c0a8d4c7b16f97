// The TOML sources (menus, document names, help pages, series) as `build` reads them. The
// first input byte picks the file; the series index is compiled with a sample data file.

#include "fuzz/support/source_tree.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    constexpr std::array<std::string_view, 4> kFiles{tools::source::kMenus,
                                                     tools::source::kDocumentNames,
                                                     tools::source::kHelp, tools::source::kSeries};
    const std::string_view file = kFiles[data[0] % kFiles.size()];
    const std::string_view text = fuzz::TextOf(data + 1, size - 1);
    constexpr std::string_view kSampleSeries = "series/CCLSSLBT.csv";
    fuzz::CompileSources(
        std::array{std::pair{file, text},
                   std::pair{kSampleSeries, std::string_view(fuzz::SampleSource(kSampleSeries))}});
    return 0;
}
