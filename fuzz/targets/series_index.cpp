// ts.hdr: the series index as the selection and the part look-up read it: every record
// in the inquiry's order, one by code, one by number.

#include <algorithm>

#include "fuzz/support/fuzz_shell.h"
#include "selection/mechanical_code.h"
#include "selection/series_files.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& catalog = fuzz::scratchCatalog();
    catalog.writeBytes("ts.hdr", fuzz::bytesOf(data, size));
    const console::CatalogDir dir(catalog.dir());
    auto headers = selection::readSeriesHeaders(dir);
    for (const auto& header : headers) {
        selection::hasUpperX(header.MechanicalCode);
        selection::hasLowerX(header.MechanicalCode);
    }
    std::sort(headers.begin(), headers.end(), [](const auto& a, const auto& b) {
        return selection::mechanicalCodeBefore(a.MechanicalCode, b.MechanicalCode);
    });
    selection::findSeriesHeader(dir, "CCLSSLBT");
    const int count = static_cast<int>(headers.size());
    for (int n : {0, 1, count, count + 1}) selection::readSeriesHeader(dir, n);
    return 0;
}
