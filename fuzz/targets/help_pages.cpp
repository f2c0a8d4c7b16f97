// ts.hlp: the help pages as start-up loads them, each then drawn as its box.

#include "fuzz/support/fuzz_shell.h"
#include "shell/help.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& catalog = fuzz::ScratchCatalog();
    catalog.WriteBytes("ts.hlp", fuzz::BytesOf(data, size));
    fuzz::FuzzShell rig(catalog.Dir());
    fuzz::UntilProgramEnds([&] {
        shell::LoadHelpPages(rig.program);
        for (int page = 0; page <= shell::kHelpPageCount + 1; ++page) {
            shell::ShowHelp(rig.program, page);
        }
    });
    return 0;
}
