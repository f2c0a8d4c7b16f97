// A binary catalog as the toolchain reads it: `kestravon-data check` validates every file
// and `dump` turns them back into sources. The files come from the input as for the
// whole-program target (see program_input.h); its keys are not used.

#include "fuzz/support/fuzz_shell.h"
#include "fuzz/support/program_input.h"
#include "tools/check_catalog.h"
#include "tools/dump_catalog.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ProgramInput input = fuzz::unpackProgramInput(fuzz::textOf(data, size));
    auto& catalog = fuzz::emptyScratchCatalog();
    for (const auto& [name, bytes] : input.files) {
        if (fuzz::plainFileName(name)) catalog.writeText(name, bytes);
    }
    sources::Diagnostics checked;
    tools::checkCatalog(catalog.dir(), checked);
    sources::Diagnostics dumped;
    tools::decompileCatalog(catalog.dir(), dumped);
    return 0;
}
