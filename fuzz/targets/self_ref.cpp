// self.ref: the index of the part-number look-up, read and browsed as its look-up does.

#include "fuzz/support/index_records.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::FuzzIndexFile(lookup::LookupKind::kPartNumber, data, size);
}
