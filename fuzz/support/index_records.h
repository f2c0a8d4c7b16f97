#pragma once
// The look-up index files (self.ref, cross.ref, zipindex.dat) read record by record as
// the browser lists and searches them.

#include <array>
#include <string>
#include <string_view>

#include "console/files.h"
#include "lookup/key_text.h"

namespace kestravon::fuzz {

template <typename Record>
void readIndexRecords(const console::CatalogDir& dir, std::string_view name) {
    auto file = console::RecordFile::open(dir, name, Record::kSize);
    if (!file) return;
    std::array<std::uint8_t, Record::kSize> bytes{};
    std::string previous;
    for (std::size_t i = 0; i < file->recordCount(); ++i) {
        if (!file->seek(i) || !file->read(bytes)) break;
        const Record record = Record::parse(bytes);
        lookup::listedKeyText(record);
        std::string key = lookup::searchKeyText(record);
        lookup::compareKeyText(previous, key);
        previous = std::move(key);
    }
}

}  // namespace kestravon::fuzz
