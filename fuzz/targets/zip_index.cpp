// zipindex.dat: the index of the ZIP code look-up, read as its browser lists and searches it.

#include "fuzz/support/fuzz_shell.h"
#include "fuzz/support/index_records.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& catalog = fuzz::scratchCatalog();
    catalog.writeBytes("zipindex.dat", fuzz::bytesOf(data, size));
    fuzz::readIndexRecords<lookup::ZipIndexRecord>(console::CatalogDir(catalog.dir()),
                                                   "zipindex.dat");
    return 0;
}
