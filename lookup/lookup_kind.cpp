#include "lookup/lookup_kind.h"

#include "lookup/lookup_records.h"

namespace kestravon::lookup {

std::optional<LookupKind> lookupKindFromByte(int kind) {
    if (kind < 1 || kind > 3) return std::nullopt;
    return static_cast<LookupKind>(kind);
}

LookupFile lookupFile(LookupKind kind) {
    switch (kind) {
        case LookupKind::kPartNumber:
            return {kPartRefName, PartRefRecord::kSize};
        case LookupKind::kCrossReference:
            return {kCrossRefName, CrossRefRecord::kSize};
        case LookupKind::kZipCode:
            break;
    }
    return {kZipIndexName, ZipIndexRecord::kSize};
}

std::string_view lookupTitle(LookupKind kind) {
    switch (kind) {
        case LookupKind::kPartNumber:
            return "INQUIRY by Part Number";
        case LookupKind::kCrossReference:
            return "INQUIRY from Industry Cross Reference";
        case LookupKind::kZipCode:
            break;
    }
    return "ZIP Code Locator";
}

int lookupColumns(LookupKind kind) { return kind == LookupKind::kZipCode ? 8 : 4; }

std::int16_t lookupRecordCount(std::size_t fileSize, std::size_t recordSize) {
    if (recordSize == 0) return 0;
    const std::size_t count = fileSize / recordSize;
    return count > static_cast<std::size_t>(kMaxLookupRecords) ? kMaxLookupRecords
                                                               : static_cast<std::int16_t>(count);
}

}  // namespace kestravon::lookup
