// A picture file, name + ".pic", shown as the program shows the manufacturer picture.

#include "fuzz/support/fuzz_shell.h"
#include "shell/pictures.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& catalog = fuzz::ScratchCatalog();
    catalog.WriteBytes("Vorlan.pic", fuzz::BytesOf(data, size));
    fuzz::FuzzShell rig(catalog.Dir(), "<Space>");
    fuzz::UntilProgramEnds([&] { shell::ShowPicture(rig.program, "Vorlan"); });
    return 0;
}
