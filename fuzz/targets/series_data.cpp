// A series data file, code + ".dat": the part families as the search and the part
// look-up read them, with their availability masks.

#include "fuzz/support/fuzz_shell.h"
#include "selection/series_files.h"
#include "selection/standard_values.h"

using namespace kestravon;

namespace {

constexpr std::string_view kCode = "CCLSSLBT";

// One series whose data file is the input, so that `check` reads it against its header.
selection::SeriesHeader SampleHeader() {
    selection::SeriesHeader header;
    header.MechanicalCode = std::string(kCode);
    for (int c = 1; c <= selection::kNumericColumns; ++c) {
        header.ColumnHeading1[c] = "Col";
        header.ColumnDecimals[c] = 2;
        header.ColumnMax[c] = *selection::Real6::ParseDecimal("1e6");
    }
    return header;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& catalog = fuzz::ScratchCatalog();
    catalog.WriteBytes("ts.hdr", SampleHeader().Serialise());
    catalog.WriteBytes(std::string(kCode) + ".dat", fuzz::BytesOf(data, size));
    const console::CatalogDir dir(catalog.Dir());
    if (auto records = selection::ReadPartRecords(dir, kCode)) {
        for (const auto& record : *records) {
            const auto mask = selection::MaskFromReal6(record.Value(4));
            for (int j = 1; j <= selection::kStandardValueCount; ++j) {
                if (selection::MaskHas(mask, j)) selection::StandardOhms(j);
            }
        }
    }
    if (auto file = selection::SeriesDataFile::Open(dir, kCode)) {
        file->Read(0);
        file->Read(file->RecordCount() + 1);
    }
    return 0;
}
