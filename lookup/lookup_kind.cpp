/*
 * Checks a menu's kind code and gives each look-up its title.
 */
#include "lookup/lookup_kind.h"

namespace kestravon::lookup {

std::optional<LookupKind> LookupKindFromByte(int kind) {
    // The range is tested before the cast, so that no LookupKind without a named value gets out.
    if (kind < 1 || kind > 3) return std::nullopt;
    return static_cast<LookupKind>(kind);
}

std::string_view LookupTitleOf(LookupKind kind) {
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

}  // namespace kestravon::lookup
