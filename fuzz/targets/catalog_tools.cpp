// A binary catalog as the toolchain reads it: `kestravon-data check` validates every file
// and `dump` turns them back into sources. The files come from the input as for the
// whole-program target (see program_input.h); its keys are not used.

#include "fuzz/support/fuzz_shell.h"
#include "fuzz/support/program_input.h"
#include "tools/check_catalog.h"
#include "tools/dump_catalog.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ProgramInput input = fuzz::UnpackProgramInput(fuzz::TextOf(data, size));
    auto& catalog = fuzz::EmptyScratchCatalog();
    for (const auto& [name, bytes] : input.files) {
        if (fuzz::PlainFileName(name)) catalog.WriteText(name, bytes);
    }
    sources::Diagnostics checked;
    tools::CheckCatalog(catalog.Dir(), checked);
    sources::Diagnostics dumped;
    tools::DecompileCatalog(catalog.Dir(), dumped);
    return 0;
}
