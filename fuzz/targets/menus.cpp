// ts.mnu: the menus as start-up loads them, then drawn and walked with a few keys, so that
// a record that passes loading meets the panel drawing and RunMenu too.

#include "shell/menus.h"

#include "fuzz/support/fuzz_shell.h"
#include "shell/panels.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& catalog = fuzz::ScratchCatalog();
    catalog.WriteBytes("ts.mnu", fuzz::BytesOf(data, size));
    catalog.WriteText("ts.scr", "Missing.Doc\r\n");
    fuzz::FuzzShell rig(catalog.Dir(),
                        "<Enter><Down><Enter><Esc><Right><Enter><End><Enter>"
                        "<F1><Space><Home><Enter><Esc><Esc>");
    fuzz::UntilProgramEnds([&] {
        shell::LoadMenus(rig.program);
        for (int m = 2; m <= shell::kMenuCount; ++m) {
            if (rig.program.Menus.Has(m)) shell::DrawPanel(rig.program, m, 1);
        }
        shell::DrawMenuBar(rig.program, 1);
        shell::RunMenu(rig.program, 1);
    });
    return 0;
}
