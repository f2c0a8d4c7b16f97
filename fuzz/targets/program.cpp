// The whole program on the headless back-end: a catalog directory, the command line and a
// key script, all from the input (see program_input.h), run from the normal entry so that
// every screen the menus reach meets damaged data. The run ends when the program ends or
// the keys run out; anything else escaping is a failure, and a run that never ends is a
// hang the fuzzer's time-out reports.

#include "app/run_catalog.h"
#include "console/key_script.h"
#include "fuzz/support/fuzz_shell.h"
#include "fuzz/support/program_input.h"
#include "tests/support/temp_dir.h"

using namespace kestravon;

namespace {

// Enough keys for any screen's path; more would only make a run slower.
constexpr std::size_t kMaxKeys = 400;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ProgramInput input = fuzz::UnpackProgramInput(fuzz::TextOf(data, size));
    std::vector<console::KeyGroup> groups;
    try {
        groups = console::ParseKeyScript(input.keys);
    } catch (const console::KeyScriptError&) {
        return -1;  // not a key script: not an input worth keeping
    }
    std::size_t keys = 0;
    for (const auto& group : groups) keys += group.size();
    if (keys > kMaxKeys) return -1;

    auto& catalog = fuzz::EmptyScratchCatalog();
    for (const auto& [name, bytes] : input.files) {
        if (fuzz::PlainFileName(name)) catalog.WriteText(name, bytes);
    }
    // Printed forms go to a file of their own, emptied for each run: never to a spooler.
    static testing::TempDir printerFolder;
    console::PrinterSettings printer{
        console::PrinterSettings::Kind::kFile, (printerFolder.Path() / "printed.txt").string(), {}};
    std::filesystem::remove(printer.target);
    console::HeadlessBackend backend(input.keys);
    fuzz::UntilProgramEnds([&] {
        app::RunCatalog(
            backend,
            app::ProgramSetup{console::CatalogDir(catalog.Dir()), input.arguments, printer, {}});
    });
    return 0;
}
