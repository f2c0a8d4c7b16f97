// zipindex.dat: the index of the ZIP code look-up, read as its browser lists and searches it.

#include "fuzz/support/index_records.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::fuzzIndexFile<lookup::ZipIndexRecord>("zipindex.dat", data, size);
}
