// A picture file, name + ".pic", shown as the program shows the manufacturer picture.

#include "fuzz/support/fuzz_shell.h"
#include "shell/pictures.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& catalog = fuzz::scratchCatalog();
    catalog.writeBytes("Vorlan.pic", fuzz::bytesOf(data, size));
    fuzz::FuzzShell rig(catalog.dir(), "<Space>");
    fuzz::untilProgramEnds([&] { shell::ShowPicture(rig.program, "Vorlan"); });
    return 0;
}
