/*
 * Reads series headers out of the index file and part records out of the data file of one series.
 * The header functions share no state: each opens the index afresh and takes its records through
 * ReadHeaderAt, one seek and one read per record. SeriesDataFile keeps its file open instead, and
 * its numbered and sequential reads move the same file position. ReadPartRecords shows the
 * sequential order: open, rewind, then take blocks until an empty one comes.
 */
#include "selection/series_files.h"

#include <algorithm>
#include <array>

#include "selection/mechanical_code.h"

namespace kestravon::selection {

namespace {

std::optional<SeriesHeader> ReadHeaderAt(console::RecordFile& file, std::size_t index) {
    std::array<std::uint8_t, SeriesHeader::kSize> bytes{};
    // index counts from 0 here, while the public functions count from 1. The bounds test comes
    // first, so a seek is tried only for a record that exists.
    if (index >= file.RecordCount() || !file.Seek(index) || !file.Read(bytes)) {
        return std::nullopt;
    }
    return SeriesHeader::Parse(bytes);
}

}  // namespace

std::optional<SeriesHeader> FindSeriesHeader(const console::CatalogDir& dir,
                                             std::string_view code) {
    auto file = console::RecordFile::Open(dir, kSeriesIndexName, SeriesHeader::kSize);
    if (!file) return std::nullopt;
    std::optional<SeriesHeader> last;
    for (std::size_t i = 0; i < file->RecordCount(); ++i) {
        last = ReadHeaderAt(*file, i);
        if (!last) break;
        // The first match wins when two records carry the same code. As the fallback is also a
        // filled result, a caller that needs a true match must compare MechanicalCode itself.
        if (last->MechanicalCode == code) return last;
    }
    return last;
}

std::optional<SeriesHeader> ReadSeriesHeader(const console::CatalogDir& dir, int n) {
    // Must precede the cast below: n = 0 would turn n - 1 into a huge unsigned index.
    if (n < 1) return std::nullopt;
    auto file = console::RecordFile::Open(dir, kSeriesIndexName, SeriesHeader::kSize);
    if (!file) return std::nullopt;
    return ReadHeaderAt(*file, static_cast<std::size_t>(n - 1));
}

std::vector<SeriesHeader> ReadSeriesHeaders(const console::CatalogDir& dir) {
    std::vector<SeriesHeader> headers;
    auto file = console::RecordFile::Open(dir, kSeriesIndexName, SeriesHeader::kSize);
    if (!file) return headers;
    for (std::size_t i = 0; i < file->RecordCount(); ++i) {
        auto header = ReadHeaderAt(*file, i);
        // Stopping rather than skipping keeps element i equal to record i + 1.
        if (!header) break;
        headers.push_back(std::move(*header));
    }
    return headers;
}

std::optional<SeriesDataFile> SeriesDataFile::Open(const console::CatalogDir& dir,
                                                   std::string_view code) {
    auto file = console::RecordFile::Open(dir, SeriesDataFileName(code), PartRecord::kSize);
    if (!file) return std::nullopt;
    return SeriesDataFile(std::move(*file));
}

std::optional<PartRecord> SeriesDataFile::Read(int n) {
    std::array<std::uint8_t, PartRecord::kSize> bytes{};
    if (n < 1 || static_cast<std::size_t>(n) > file_.RecordCount()) return std::nullopt;
    if (!file_.Seek(static_cast<std::size_t>(n - 1)) || !file_.Read(bytes)) return std::nullopt;
    return PartRecord::Parse(bytes);
}

void SeriesDataFile::Rewind() { readFailed_ = !file_.Seek(0); }

std::span<const std::uint8_t> SeriesDataFile::NextRecords() {
    // A failure sticks: further calls give nothing until Rewind manages its seek and clears the
    // flag.
    if (readFailed_) return {};
    const auto block = file_.ReadRecords(buffer_, kBufferRecords);
    if (!block) {
        readFailed_ = true;
        return {};
    }
    return *block;
}

std::optional<std::vector<PartRecord>> ReadPartRecords(const console::CatalogDir& dir,
                                                       std::string_view code) {
    auto file = SeriesDataFile::Open(dir, code);
    if (!file) return std::nullopt;
    std::vector<PartRecord> records;
    file->Rewind();
    for (auto block = file->NextRecords(); !block.empty(); block = file->NextRecords()) {
        // The block holds whole records only, so first always finds kSize bytes left.
        for (std::size_t at = 0; at < block.size(); at += PartRecord::kSize) {
            records.push_back(PartRecord::Parse(block.subspan(at).first<PartRecord::kSize>()));
        }
    }
    return records;
}

}  // namespace kestravon::selection
