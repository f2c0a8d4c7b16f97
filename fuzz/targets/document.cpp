// A document (Notice.Doc and those named in ts.scr) shown by the viewer, in colour and in
// the monochrome set, and read back into markup as `dump` does.

#include "fuzz/support/fuzz_shell.h"
#include "shell/document_viewer.h"
#include "sources/document_markup.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& catalog = fuzz::ScratchCatalog();
    catalog.WriteBytes("Notice.Doc", fuzz::BytesOf(data, size));
    for (bool monochrome : {false, true}) {
        // Every page break waits for a key; when the keys run out the run ends.
        fuzz::FuzzShell rig(catalog.Dir(), "<Space><Enter><Esc><F7><Space><Space><Space><Space>",
                            monochrome);
        fuzz::UntilProgramEnds([&] { shell::ShowDocument(rig.program, "notice.doc"); });
    }
    sources::DecompileDocument(fuzz::TextOf(data, size));
    return 0;
}
