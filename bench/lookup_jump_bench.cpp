// Look-up jump: a typed character in the part-number browser over a self.ref of 32,767
// records, against one plain sequential read of that file. Z lies past every part number,
// so the jump reads the whole file; it reads it as the limit does and compares a key per
// record besides. Goal: within 3x.

#include <array>
#include <cstdio>

#include "app/catalog_actions.h"
#include "bench/figure_report.h"
#include "bench/limit_catalog.h"
#include "console/console.h"
#include "console/headless_backend.h"
#include "lookup/lookup_browser.h"
#include "lookup/lookup_kind.h"
#include "shell/help.h"
#include "shell/program.h"
#include "tests/support/temp_dir.h"

namespace kestravon::bench {
namespace {

std::size_t PlainRead(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return 0;
    std::array<unsigned char, 65536> buffer{};
    std::size_t sum = 0;
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in)) {
        sum += got + buffer[got - 1];
    }
    std::fclose(in);
    return sum;
}

void JumpOverThirtyTwoThousandRecords(benchmark::State& state) {
    testing::TempDir dir;
    WriteLimitCatalog(dir.Path());
    console::HeadlessBackend backend;
    backend.KeepLastFrames(2);
    console::Console console(backend, console::CatalogDir(dir.Path()));
    app::CatalogActions actions;
    shell::Program program(console, actions);
    shell::LoadHelpPages(program);  // the jump's notice
    const auto browse = [&](std::string_view keys) {
        backend.Type(keys);
        lookup::RunLookup(program, 1);
    };
    browse("Z<Esc>");
    // The highlight ends on the first record when no part number comes after Z.
    if (backend.Frames().empty()) {
        state.SkipWithError("the browser showed nothing");
        return;
    }
    SideBySide timing;
    for (auto _ : state) {
        timing.RoundLess([&] { browse("Z<Esc>"); }, [&] { browse("<Esc>"); },
                         [&] { benchmark::DoNotOptimize(PlainRead(dir.Path() / "self.ref")); });
    }
    timing.Report(state, 3.0);
}
BENCHMARK(JumpOverThirtyTwoThousandRecords)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestravon::bench
