/*
 * Pairs each kind of look-up with the name of its index file and the size of its records, with the
 * ZIP index as the fall-through case.
 */
#include "lookup/lookup_files.h"

#include "lookup/lookup_records.h"

namespace kestravon::lookup {

LookupFile LookupFileOf(LookupKind kind) {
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

}  // namespace kestravon::lookup
