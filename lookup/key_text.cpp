#include "lookup/key_text.h"

#include <type_traits>

#include "shell/counted_string.h"

namespace kestravon::lookup {

namespace {

// A competitor's part number that begins with the micro sign is searched under U.
void MicroSignAsU(std::string& key) {
    if (!key.empty() && key[0] == kMicroSign) key[0] = 'U';
}

}  // namespace

std::string ShowRcPlaceholder(std::string_view partNumber) {
    std::string text(partNumber);
    const std::size_t at = text.find('@');
    if (at == std::string::npos) {
        text.insert(0, "(RC)");
    } else {
        text.replace(at, 1, "(RC)");
    }
    return shell::FitCapacity(text, 255);
}

// The padding goes in front of a minus sign too: -5 becomes "0-5".
std::string ZipPrefixText(std::int32_t prefix) {
    std::string text = std::to_string(prefix);
    while (text.size() < 3) text.insert(text.begin(), '0');
    return text;
}

std::string ListedKeyText(const PartRefRecord& record) {
    return ShowRcPlaceholder(record.PartNumber);
}
std::string ListedKeyText(const CrossRefRecord& record) { return record.CompetitorPartNumber; }
std::string ListedKeyText(const ZipIndexRecord& record) { return ZipPrefixText(record.ZipPrefix); }

std::string SearchKeyText(const PartRefRecord& record) { return record.PartNumber; }
std::string SearchKeyText(const CrossRefRecord& record) {
    std::string key = record.CompetitorPartNumber;
    MicroSignAsU(key);
    return key;
}
std::string SearchKeyText(const ZipIndexRecord& record) { return ZipPrefixText(record.ZipPrefix); }

namespace {

// The searched form straight from the bytes of a record of that kind, so that a scan over
// a whole index file parses nothing else: a view of the bytes, or of storage (used again
// from record to record) where the text differs from them.
std::string_view SearchKeyOfBytes(std::type_identity<PartRefRecord>,
                                  std::span<const std::uint8_t> record, std::string&) {
    return shell::CountedStringView(record, PartRefRecord::kPartNumberOffset,
                                    PartRefRecord::kPartNumberCapacity);
}
std::string_view SearchKeyOfBytes(std::type_identity<CrossRefRecord>,
                                  std::span<const std::uint8_t> record, std::string& storage) {
    const std::string_view key = shell::CountedStringView(
        record, CrossRefRecord::kCompetitorPartOffset, CrossRefRecord::kCompetitorPartCapacity);
    if (key.empty() || key[0] != kMicroSign) return key;
    storage.assign(key);
    MicroSignAsU(storage);
    return storage;
}
std::string_view SearchKeyOfBytes(std::type_identity<ZipIndexRecord>,
                                  std::span<const std::uint8_t> record, std::string& storage) {
    storage = SearchKeyText(ZipIndexRecord::Parse(record.first<ZipIndexRecord::kSize>()));
    return storage;
}

}  // namespace

std::size_t FirstKeyAfterIn(LookupKind kind, std::span<const std::uint8_t> block,
                            std::string_view text, const std::function<void()>& look) {
    // One loop for each kind, its record size a constant, so that the key of each record
    // is a few inlined loads.
    return WithRecordType(kind, [&](auto type) {
        using Record = typename decltype(type)::type;
        std::string storage;
        std::size_t n = 0;
        std::size_t sinceLook = 0;
        for (std::size_t at = 0; at + Record::kSize <= block.size(); at += Record::kSize, ++n) {
            const auto record = block.subspan(at).template first<Record::kSize>();
            if (CompareKeyText(SearchKeyOfBytes(type, record, storage), text) > 0) break;
            if (++sinceLook == kRecordsBetweenLooks) {
                sinceLook = 0;
                look();
            }
        }
        return n;
    });
}

}  // namespace kestravon::lookup
