// ts.scr: the document names as start-up loads them, and the documents they name opened.

#include "fuzz/support/fuzz_shell.h"
#include "shell/document_viewer.h"
#include "shell/menus.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& catalog = fuzz::ScratchCatalog();
    catalog.WriteMenus({testing::Panel("Top", 1, 2, {{"Doc", 26}, {"Quit", 255}})});
    catalog.WriteBytes("ts.scr", fuzz::BytesOf(data, size));
    catalog.WriteText("Notice.Doc", "Notice\x1b");
    // These three keys serve the whole loop below, not each document; a wait for a key after they
    // run out ends the run, so later names may stay unopened.
    fuzz::FuzzShell rig(catalog.Dir(), "<Space><Space><Space>");
    fuzz::UntilProgramEnds([&] {
        // Comes before the loop because DocumentName takes its names from the program's loaded
        // state.
        shell::LoadMenus(rig.program);
        for (int n = 1; n <= shell::kDocumentCount; ++n) {
            shell::ShowDocument(rig.program, shell::DocumentName(rig.program, n));
        }
    });
    return 0;
}
