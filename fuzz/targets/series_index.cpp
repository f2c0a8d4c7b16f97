// ts.hdr: the series index as the selection and the part look-up read it: every record
// in the inquiry's order, one by code, one by number.

#include <algorithm>

#include "fuzz/support/fuzz_shell.h"
#include "selection/mechanical_code.h"
#include "selection/series_files.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& catalog = fuzz::ScratchCatalog();
    catalog.WriteBytes("ts.hdr", fuzz::BytesOf(data, size));
    const console::CatalogDir dir(catalog.Dir());
    auto headers = selection::ReadSeriesHeaders(dir);
    for (const auto& header : headers) {
        selection::HasUpperX(header.MechanicalCode);
        selection::HasLowerX(header.MechanicalCode);
    }
    std::sort(headers.begin(), headers.end(), [](const auto& a, const auto& b) {
        return selection::MechanicalCodeBefore(a.MechanicalCode, b.MechanicalCode);
    });
    selection::FindSeriesHeader(dir, "CCLSSLBT");
    const int count = static_cast<int>(headers.size());
    for (int n : {0, 1, count, count + 1}) selection::ReadSeriesHeader(dir, n);
    return 0;
}
