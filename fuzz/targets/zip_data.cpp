// zipdata.dat: the sales offices, one a line, read as the ZIP look-up's panel and the
// printed sales contact read them.

#include "lookup/zip_data.h"

#include "fuzz/support/fuzz_shell.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& catalog = fuzz::scratchCatalog();
    catalog.writeBytes("zipdata.dat", fuzz::bytesOf(data, size));
    const console::CatalogDir dir(catalog.dir());
    // An index record names line 1..255, and each look-up reads its line from the top: a
    // few lines, one of them picked by the input, rather than every line of every input.
    const int picked = size > 0 ? data[0] + 1 : 1;
    for (int n : {0, 1, 2, picked, 255}) {
        if (auto panelLine = lookup::ReadZipDataLine(dir, n, lookup::kPanelLineLength)) {
            lookup::splitOfficeLine(*panelLine);
        }
        if (auto printLine = lookup::ReadZipDataLine(dir, n, lookup::kPrintLineLength)) {
            lookup::officeFields(*printLine);
        }
    }
    return 0;
}
