#pragma once
// The sales-office lines of zipdata.dat, which the ZIP look-up's index points into (the
// index files of the three look-ups are named in lookup_kind.h).

#include <string_view>

namespace kestravon::lookup {

inline constexpr std::string_view kZipDataName = "zipdata.dat";

// What a message says of an index file without a record.
inline constexpr std::string_view kNoRecordProblem = "holds no record";

}  // namespace kestravon::lookup
