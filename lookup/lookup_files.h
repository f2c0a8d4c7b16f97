#pragma once
// The files the look-ups read: the index file of each kind and its record size, and the
// sales-office lines of zipdata.dat.

#include <cstddef>
#include <string_view>

#include "lookup/lookup_kind.h"

namespace kestravon::lookup {

inline constexpr std::string_view kPartRefName = "self.ref";
inline constexpr std::string_view kCrossRefName = "cross.ref";
inline constexpr std::string_view kZipIndexName = "zipindex.dat";
inline constexpr std::string_view kZipDataName = "zipdata.dat";

// What a message says of an index file without a record.
inline constexpr std::string_view kNoRecordProblem = "holds no record";

struct LookupFile {
    std::string_view name;
    std::size_t recordSize;
};
LookupFile LookupFileOf(LookupKind kind);

}  // namespace kestravon::lookup
