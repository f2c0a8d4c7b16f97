#include "lookup/lookup_index.h"

#include <array>

#include "lookup/key_text.h"

namespace kestravon::lookup {

namespace {

template <typename Record>
bool readInto(console::RecordFile& file, Record& record) {
    std::array<std::uint8_t, Record::kSize> bytes{};
    const bool whole = file.read(bytes);
    record = whole ? Record::parse(bytes) : Record{};
    return whole;
}

}  // namespace

LookupIndex::LookupIndex(LookupKind kind, console::RecordFile file)
    : kind_(kind),
      file_(std::move(file)),
      title_(lookupTitle(kind)),
      count_(lookupRecordCount(file_.fileSize(), file_.recordSize())) {}

std::optional<LookupIndex> LookupIndex::OpenLookup(const console::CatalogDir& dir,
                                                   LookupKind kind) {
    const LookupFile spec = lookupFile(kind);
    auto file = console::RecordFile::open(dir, spec.name, spec.recordSize);
    if (!file) return std::nullopt;
    return LookupIndex(kind, std::move(*file));
}

bool LookupIndex::ReadLookupRecord(int n) {
    if (n < 1 || !file_.seek(static_cast<std::size_t>(n - 1))) {
        partRef_ = {};
        crossRef_ = {};
        zipIndex_ = {};
        return false;
    }
    return readNextRecord();
}

bool LookupIndex::readNextRecord() {
    return withRecord(*this, [this](auto& record) { return readInto(file_, record); });
}

std::string LookupIndex::listedText() const {
    return withRecord(*this, [](const auto& record) { return listedKeyText(record); });
}

std::string LookupIndex::searchText() const {
    return withRecord(*this, [](const auto& record) { return searchKeyText(record); });
}

}  // namespace kestravon::lookup
