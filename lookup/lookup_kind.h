#pragma once
// The three look-ups, as the menus' action codes name them, and what each is called.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestravon::lookup {

enum class LookupKind : std::uint8_t { kPartNumber = 1, kCrossReference = 2, kZipCode = 3 };

// nullopt for a byte that names no look-up (the menu codes 79-100 give kinds 4-25, which
// open nothing).
std::optional<LookupKind> LookupKindFromByte(int kind);

std::string_view LookupTitleOf(LookupKind kind);

}  // namespace kestravon::lookup
