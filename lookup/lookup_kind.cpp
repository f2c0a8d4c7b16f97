/*
 * Range-checks a kind number, 1 to 3, before casting it to the enum.
 */
#include "lookup/lookup_kind.h"

namespace kestravon::lookup {

std::optional<LookupKind> LookupKindFromByte(int kind) {
    if (kind < 1 || kind > static_cast<int>(kLookupKinds.size())) return std::nullopt;
    return static_cast<LookupKind>(kind);
}

}  // namespace kestravon::lookup
