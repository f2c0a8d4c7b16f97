/*
 * Words the message for a record file whose size is not a multiple of its record size, either from
 * two numbers or from a file opened only to learn its size.
 */
#include "console/cut_short.h"

namespace kestravon::console {

namespace {

std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

std::optional<std::string> CutShortProblem(std::size_t fileSize, std::size_t recordSize) {
    // A record size of 0 passes as whole, which also keeps it from reaching the divisions.
    if (recordSize == 0 || fileSize % recordSize == 0) return std::nullopt;
    const std::size_t whole = fileSize / recordSize;
    const std::string size = Counted(fileSize, "byte", "bytes");
    const std::string ofRecords = " of " + std::to_string(recordSize) + " bytes";
    if (whole == 0)
        return "cut short: " + size + ", less than one record" + ofRecords +
               "; nothing of it is read";
    return "cut short: " + size + ", " + Counted(whole, "whole record", "whole records") +
           ofRecords + " and " + Counted(fileSize % recordSize, "byte", "bytes") + " of record " +
           std::to_string(whole + 1) + "; only the whole records are read";
}

std::optional<std::string> CutShortProblemOf(const CatalogDir& dir, std::string_view name,
                                             std::size_t recordSize) {
    const auto file = RecordFile::Open(dir, name, recordSize);
    // The sizes come from the opened file, where a record size of 0 has become 1, so such a file
    // counts as whole.
    return file ? CutShortProblem(file->FileSize(), file->RecordSize()) : std::nullopt;
}

}  // namespace kestravon::console
