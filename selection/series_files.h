#pragma once
// Reading the series index ts.hdr and the series data files.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "console/files.h"
#include "selection/part_record.h"
#include "selection/series_header.h"

namespace kestravon::selection {

inline constexpr std::string_view kSeriesIndexName = "ts.hdr";
// What a message says of a ts.hdr without a series, and of a series data file without a
// part family.
inline constexpr std::string_view kNoSeriesProblem = "holds no series";
inline constexpr std::string_view kNoPartFamilyProblem = "holds no part family";
// The mechanical inquiry holds at most this many codes.
inline constexpr int kMaxSeries = 50;

// The first record whose MechanicalCode equals code (exact, case-sensitive). When no
// record carries it, the last record of the file. nullopt when ts.hdr is missing or
// holds no whole record.
std::optional<SeriesHeader> FindSeriesHeader(const console::CatalogDir& dir, std::string_view code);
// Record n (from 1); nullopt when it is not in the file.
std::optional<SeriesHeader> ReadSeriesHeader(const console::CatalogDir& dir, int n);
// Every whole record in file order; empty when the file is missing.
std::vector<SeriesHeader> ReadSeriesHeaders(const console::CatalogDir& dir);

// A series data file, open for reading records by number.
class SeriesDataFile {
  public:
    // nullopt when the file code + ".dat" is not there.
    static std::optional<SeriesDataFile> Open(const console::CatalogDir& dir,
                                              std::string_view code);
    // Whole records; a trailing partial record does not count.
    int RecordCount() const { return static_cast<int>(file_.RecordCount()); }
    // Record n (from 1); nullopt when it is not a whole record of the file.
    std::optional<PartRecord> Read(int n);

    // Sequential reading through a buffer, for going over the whole file: rewind, then
    // NextRecords until it gives nothing. A read by number in between calls for a rewind.
    void Rewind();
    // The bytes of the next run of whole records, a multiple of the record size (valid
    // until the next call); empty after the last one, or when a read failed (ReadFailed
    // then tells so).
    std::span<const std::uint8_t> NextRecords();
    bool ReadFailed() const { return readFailed_; }

  private:
    static constexpr std::size_t kBufferRecords = 851;  // just under 64 KiB

    explicit SeriesDataFile(console::RecordFile file) : file_(std::move(file)) {}
    console::RecordFile file_;
    std::vector<std::uint8_t> buffer_;
    bool readFailed_ = false;
};

// Every whole record of a series data file; nullopt when the file is missing.
std::optional<std::vector<PartRecord>> ReadPartRecords(const console::CatalogDir& dir,
                                                       std::string_view code);

}  // namespace kestravon::selection
