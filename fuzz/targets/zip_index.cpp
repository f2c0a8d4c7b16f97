// zipindex.dat: the index of the ZIP code look-up, read and browsed as its look-up does
// and as the form finds the office of a ZIP code.

#include "fuzz/support/index_records.h"
#include "mailform/sales_contact.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzIndexFile(lookup::LookupKind::kZipCode, data, size);
    const console::CatalogDir dir(fuzz::ScratchCatalog().Dir());
    for (std::string_view zip : {"", "005", "12345", "9999999"})
        mailform::SalesOfficeLine(dir, zip);
    return 0;
}
