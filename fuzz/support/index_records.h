#pragma once
// The look-up index files (self.ref, cross.ref, zipindex.dat) read record by record as
// the browser lists and searches them.

#include <array>
#include <string>
#include <string_view>

#include "console/files.h"
#include "fuzz/support/fuzz_shell.h"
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

// The input as the index file of that name, read through.
template <typename Record>
int fuzzIndexFile(std::string_view name, const std::uint8_t* data, std::size_t size) {
    auto& catalog = scratchCatalog();
    catalog.writeBytes(name, bytesOf(data, size));
    readIndexRecords<Record>(console::CatalogDir(catalog.dir()), name);
    return 0;
}

}  // namespace kestravon::fuzz
