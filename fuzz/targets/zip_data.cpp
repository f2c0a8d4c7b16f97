// zipdata.dat: the sales offices, one a line, read as the ZIP look-up's panel reads them
// and as the form prints the sales contact.

#include "lookup/zip_data.h"

#include "console/printer.h"
#include "fuzz/support/fuzz_shell.h"
#include "lookup/lookup_records.h"
#include "mailform/sales_contact.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& catalog = fuzz::ScratchCatalog();
    catalog.WriteBytes("zipdata.dat", fuzz::BytesOf(data, size));
    const console::CatalogDir dir(catalog.Dir());
    // An index record names line 1..255, and each look-up reads its line from the top: a
    // few lines, one of them picked by the input, rather than every line of every input.
    const int picked = size > 0 ? data[0] + 1 : 1;
    for (int n : {0, 1, 2, picked, 255}) {
        if (auto panelLine = lookup::ReadZipDataLine(dir, n, lookup::kPanelLineLength)) {
            lookup::SplitOfficeLine(*panelLine);
        }
        if (auto printLine = lookup::ReadZipDataLine(dir, n, lookup::kPrintLineLength)) {
            lookup::OfficeFields(*printLine);
        }
    }
    // The contact printed for ZIP 00012: the office of the one prefix 000.
    lookup::ZipIndexRecord office;
    office.DataLine = static_cast<std::uint8_t>(picked);
    catalog.WriteBytes("zipindex.dat", office.Serialise());
    console::Printer printer;  // the job is never closed: nothing is printed
    console::PrinterTimeLimit wait(console::kDefaultPrinterTimeoutSeconds);
    console::PrintJob job(printer, wait);
    mailform::PrintSalesContact(dir, job, "00012");
    return 0;
}
