/*
 * Reads and searches the fixed-size records of one index file. Stepwise reads take bytes from a
 * read-ahead block and parse them into the buffer of the index's kind, which the text methods then
 * use. The key scan shares the file position but leaves that buffer alone, so stepping on after a
 * scan needs a numbered read first.
 */
#include "lookup/lookup_index.h"

#include <span>
#include <type_traits>

#include "lookup/key_text.h"

namespace kestravon::lookup {

namespace {

// Records read ahead at a time: a page of the widest look-up (8 columns of 17) and more.
constexpr std::size_t kReadAhead = 512;
// A scan of the whole file reads blocks of about 64 KiB.
constexpr std::size_t kScanBytes = 65536;

}  // namespace

std::int16_t LookupRecordCount(std::size_t fileSize, std::size_t recordSize) {
    if (recordSize == 0) return 0;
    const std::size_t count = fileSize / recordSize;
    // A partial record at the end is not counted: 25 bytes of 10-byte records give 2.
    return count > static_cast<std::size_t>(kMaxLookupRecords) ? kMaxLookupRecords
                                                               : static_cast<std::int16_t>(count);
}

// The count comes from the member file_, since the parameter has been moved from by then.
LookupIndex::LookupIndex(LookupKind kind, console::RecordFile file)
    : kind_(kind),
      file_(std::move(file)),
      count_(LookupRecordCount(file_.FileSize(), file_.RecordSize())) {}

std::optional<LookupIndex> LookupIndex::OpenLookup(const console::CatalogDir& dir,
                                                   LookupKind kind) {
    const LookupKindFacts& facts = FactsOf(kind);
    auto file = console::RecordFile::Open(dir, facts.fileName, facts.recordSize);
    if (!file) return std::nullopt;
    return LookupIndex(kind, std::move(*file));
}

bool LookupIndex::ReadLookupRecord(int n) {
    ahead_.clear();
    aheadAt_ = 0;
    if (n < 1 || !file_.Seek(static_cast<std::size_t>(n - 1))) {
        // Empties the buffers, so no earlier record shows through.
        records_ = {};
        return false;
    }
    return ReadNextRecord();
}

bool LookupIndex::ReadNextRecord() {
    return WithRecord(*this, [this](auto& record) {
        using Record = std::remove_reference_t<decltype(record)>;
        if (aheadAt_ >= ahead_.size()) {
            aheadAt_ = 0;
            if (!file_.ReadRecords(ahead_, kReadAhead)) ahead_.clear();
        }
        // Also reached at the end of the file or after a failed read, where ahead_ is empty.
        if (aheadAt_ + Record::kSize > ahead_.size()) {
            record = Record{};
            return false;
        }
        record = Record::Parse(std::span<const std::uint8_t>(ahead_)
                                   .subspan(aheadAt_)
                                   .template first<Record::kSize>());
        aheadAt_ += Record::kSize;
        return true;
    });
}

int LookupIndex::FirstKeyAfter(std::string_view text, const std::function<void()>& reading) {
    ahead_.clear();
    aheadAt_ = 0;
    if (!file_.Seek(0)) return 0;
    // For 100-byte records: 655 fit, rounded down to 640, a multiple of 16.
    const std::size_t size = file_.RecordSize();
    // Whole runs between looks at the clock in every block, so the looks come evenly.
    const std::size_t scanRecords = kScanBytes / size / kRecordsBetweenLooks * kRecordsBetweenLooks;
    std::vector<std::uint8_t> buffer;
    int before = 0;  // records in the blocks already looked at
    while (before < count_) {
        const auto block = file_.ReadRecords(buffer, scanRecords);
        if (!block || block->empty()) return 0;
        const auto found = static_cast<int>(FirstKeyAfterIn(kind_, *block, text, reading));
        if (found < static_cast<int>(block->size() / size)) {
            // With 640 records before and 5 passed over, the answer is 646. A hit beyond the
            // capped count gives 0.
            return before + found + 1 <= count_ ? before + found + 1 : 0;
        }
        // No hit: found is the whole block's record count.
        before += found;
    }
    return 0;
}

std::string LookupIndex::ListedText() const {
    return WithRecord(*this, [](const auto& record) { return ListedKeyText(record); });
}

std::string LookupIndex::SearchText() const {
    return WithRecord(*this, [](const auto& record) { return SearchKeyText(record); });
}

}  // namespace kestravon::lookup
