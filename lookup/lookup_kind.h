#pragma once
// The three look-ups, as the menus' action codes name them, and the facts of each: its
// title, its index file and record, and the columns of its browser page.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "lookup/lookup_records.h"

namespace kestravon::lookup {

enum class LookupKind : std::uint8_t { kPartNumber = 1, kCrossReference = 2, kZipCode = 3 };

struct LookupKindFacts {
    std::string_view title;  // of the browser, and of the cross-reference panel
    std::string_view fileName;
    std::size_t recordSize;
    int columns;  // of the browser's page, of 17 rows each
};

// Entry k - 1 is kind k.
inline constexpr std::array<LookupKindFacts, 3> kLookupKinds{{
    {"INQUIRY by Part Number", "self.ref", PartRefRecord::kSize, 4},
    {"INQUIRY from Industry Cross Reference", "cross.ref", CrossRefRecord::kSize, 4},
    {"ZIP Code Locator", "zipindex.dat", ZipIndexRecord::kSize, 8},
}};

constexpr const LookupKindFacts& FactsOf(LookupKind kind) {
    return kLookupKinds[static_cast<std::size_t>(kind) - 1];
}

// nullopt for a byte that names no look-up (the menu codes 79-100 give kinds 4-25, which
// open nothing).
std::optional<LookupKind> LookupKindFromByte(int kind);

// The record of each kind, in the same order.
using LookupRecordTypes = std::tuple<PartRefRecord, CrossRefRecord, ZipIndexRecord>;

static_assert([]<std::size_t... I>(std::index_sequence<I...>) {
    return sizeof...(I) == kLookupKinds.size() &&
           ((kLookupKinds[I].recordSize == std::tuple_element_t<I, LookupRecordTypes>::kSize) &&
            ...);
}(std::make_index_sequence<std::tuple_size_v<LookupRecordTypes>>{}));

// Calls f with std::type_identity<Record>{} for the kind's record type and gives back what
// f gives, so that code for every kind is written once, with the record's size a constant.
// A chain of tests rather than a table of function pointers, so that the compiler inlines
// f: a scan of a whole index file does the work of one written for its kind.
template <std::size_t I = 0, typename F>
decltype(auto) WithRecordType(LookupKind kind, F&& f) {
    using Record = std::tuple_element_t<I, LookupRecordTypes>;
    if constexpr (I + 1 < std::tuple_size_v<LookupRecordTypes>) {
        if (static_cast<std::size_t>(kind) != I + 1) {
            return WithRecordType<I + 1>(kind, std::forward<F>(f));
        }
    }
    return f(std::type_identity<Record>{});
}

}  // namespace kestravon::lookup
