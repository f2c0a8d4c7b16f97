// cross.ref: the index of the industry cross reference, read as its browser lists and searches it.

#include "fuzz/support/fuzz_shell.h"
#include "fuzz/support/index_records.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& catalog = fuzz::scratchCatalog();
    catalog.writeBytes("cross.ref", fuzz::bytesOf(data, size));
    fuzz::readIndexRecords<lookup::CrossRefRecord>(console::CatalogDir(catalog.dir()), "cross.ref");
    return 0;
}
