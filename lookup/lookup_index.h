#pragma once
// The open index file of one look-up and its record buffer, shared by the browser and
// the result panels for as long as one RunLookup runs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "console/files.h"
#include "lookup/lookup_kind.h"
#include "lookup/lookup_records.h"

namespace kestravon::lookup {

// The record count of an index file as the browser holds it: a 16-bit signed number, so
// a file counts at most 32767 records.
inline constexpr std::int16_t kMaxLookupRecords = 32767;
std::int16_t LookupRecordCount(std::size_t fileSize, std::size_t recordSize);

class LookupIndex {
  public:
    // Opens the kind's index file; nullopt when it is not there or cannot be opened.
    static std::optional<LookupIndex> OpenLookup(const console::CatalogDir& dir, LookupKind kind);

    LookupKind Kind() const { return kind_; }
    // The file's name as found in the catalog directory.
    std::string FileName() const { return file_.Path().filename().string(); }
    std::string_view LookupTitle() const { return FactsOf(kind_).title; }
    std::int16_t LookupCount() const { return count_; }
    int LookupColumns() const { return FactsOf(kind_).columns; }

    // Positions on record n (from 1) and reads it into the buffer; sequential reading
    // continues from there. A record that cannot be read leaves an empty record in the
    // buffer and gives false.
    bool ReadLookupRecord(int n);
    bool ReadNextRecord();

    // The first record (from 1) whose searched key text comes after text, reading the
    // file from its start in large blocks; 0 when none does. reading is called after
    // every few records passed over. Read a record by number before reading on.
    int FirstKeyAfter(std::string_view text, const std::function<void()>& reading);

    const PartRefRecord& PartRef() const { return std::get<PartRefRecord>(records_); }
    const CrossRefRecord& CrossRef() const { return std::get<CrossRefRecord>(records_); }
    const ZipIndexRecord& ZipIndex() const { return std::get<ZipIndexRecord>(records_); }

    // The key texts of the record in the buffer (listed and searched forms).
    std::string ListedText() const;
    std::string SearchText() const;

  private:
    LookupIndex(LookupKind kind, console::RecordFile file);

    // Calls f with the buffer of the index's kind.
    template <typename Self, typename F>
    static decltype(auto) WithRecord(Self& self, F&& f) {
        return WithRecordType(self.kind_, [&](auto type) -> decltype(auto) {
            return f(std::get<typename decltype(type)::type>(self.records_));
        });
    }

    LookupKind kind_;
    console::RecordFile file_;
    std::int16_t count_ = 0;
    std::vector<std::uint8_t> ahead_;  // records read ahead of the buffer, from aheadAt_
    std::size_t aheadAt_ = 0;
    LookupRecordTypes records_;  // one buffer of each kind
};

}  // namespace kestravon::lookup
