#pragma once
// A catalog at the limits of its formats, written with the program's own record writers
// over a copy of the sample catalog (menus, help, documents, pictures and form stay):
// 50 series of 255 families, each family made in all 20 standard values and inside every
// limit of its series, so that a search over a series' whole ranges finds 5,100 parts;
// and the three look-up index files at 32,767 records each.

#include <filesystem>
#include <string>

namespace kestravon::bench {

inline constexpr int kLimitSeries = 50;
inline constexpr int kLimitFamilies = 255;
inline constexpr int kLimitIndexRecords = 32767;

// Writes the catalog into dir (which exists). The part numbers of self.ref begin with
// the letters A to Y, so a jump to Z reads the whole file.
void WriteLimitCatalog(const std::filesystem::path& dir);

// The code of series n (from 1) of that catalog.
std::string LimitSeriesCode(int n);

}  // namespace kestravon::bench
