// zipdata.dat: the sales offices, one a line, read as the ZIP look-up's panel and the
// printed sales contact read them.

#include "lookup/zip_data.h"

#include "fuzz/support/fuzz_shell.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& catalog = fuzz::scratchCatalog();
    catalog.writeBytes("zipdata.dat", fuzz::bytesOf(data, size));
    const console::CatalogDir dir(catalog.dir());
    // An index record names line 1..255; reading stops at the first line that is not there.
    for (int n = 0; n <= 255; ++n) {
        const auto panelLine = lookup::ReadZipDataLine(dir, n, lookup::kPanelLineLength);
        if (n > 0 && !panelLine) break;
        if (panelLine) lookup::splitOfficeLine(*panelLine);
        if (auto printLine = lookup::ReadZipDataLine(dir, n, lookup::kPrintLineLength)) {
            lookup::officeFields(*printLine);
        }
    }
    return 0;
}
