#pragma once
// The rule for a file of fixed-size records whose size is not a whole number of them: it has
// been cut short (or has bytes past its last record). The screens, kestravon-query and
// kestravon-data check all say it in these words, with the file's size and the whole records
// in it; what the whole records hold is still read.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/files.h"

namespace kestravon::console {

// "cut short: 578 bytes, 7 whole records of 77 bytes and 39 bytes of record 8; only the
// whole records are read"; nullopt for a whole file.
std::optional<std::string> CutShortProblem(std::size_t fileSize, std::size_t recordSize);

// The same of the named record file of the directory; nullopt also when it is not there.
std::optional<std::string> CutShortProblemOf(const CatalogDir& dir, std::string_view name,
                                             std::size_t recordSize);

}  // namespace kestravon::console
