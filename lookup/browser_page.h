#pragma once
// The look-up browser's page: its frame, and the key texts in it, 17 rows to each of the
// kind's columns. A list text is held to 14 characters before it is fitted to its cell.

#include <algorithm>
#include <cstddef>

#include "lookup/lookup_kind.h"

namespace kestravon::lookup {

inline constexpr int kLookupFrameLeft = 1;
inline constexpr int kLookupFrameTop = 2;
inline constexpr int kLookupFrameInner = 75;  // columns between the frame's borders
// The first cell, inside the frame's top-left corner after a blank column.
inline constexpr int kPageLeft = kLookupFrameLeft + 2;
inline constexpr int kPageTop = kLookupFrameTop + 1;
inline constexpr int kPageRows = 17;
inline constexpr std::size_t kPageEntryCapacity = 14;
inline constexpr int kMaxPageEntries = 136;
static_assert(std::ranges::all_of(kLookupKinds, [](const LookupKindFacts& k) {
    return kPageRows * k.columns <= kMaxPageEntries;
}));

constexpr int PageSize(LookupKind kind) { return kPageRows * FactsOf(kind).columns; }
// The screen columns of one browser column, and the characters of its cell.
constexpr int ColumnWidth(LookupKind kind) { return kLookupFrameInner / FactsOf(kind).columns; }
constexpr std::size_t CellWidth(LookupKind kind) {
    return static_cast<std::size_t>(ColumnWidth(kind) - 2);
}
// How many characters of a list text a cell shows.
constexpr std::size_t ShownKeyLength(LookupKind kind) {
    return CellWidth(kind) < kPageEntryCapacity ? CellWidth(kind) : kPageEntryCapacity;
}

}  // namespace kestravon::lookup
