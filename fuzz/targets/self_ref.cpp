// self.ref: the index of the part-number look-up, read as its browser lists and searches it.

#include "fuzz/support/fuzz_shell.h"
#include "fuzz/support/index_records.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& catalog = fuzz::scratchCatalog();
    catalog.writeBytes("self.ref", fuzz::bytesOf(data, size));
    fuzz::readIndexRecords<lookup::PartRefRecord>(console::CatalogDir(catalog.dir()), "self.ref");
    return 0;
}
