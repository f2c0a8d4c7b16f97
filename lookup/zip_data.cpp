/*
 * Reaches an office by counting lines from the top of the data file and splits its text at the
 * bars; SplitOfficeLine builds on OfficeFields and fits the parts to their length limits.
 */
#include "lookup/zip_data.h"

#include "lookup/lookup_files.h"
#include "shell/counted_string.h"

namespace kestravon::lookup {

std::optional<std::string> ReadZipDataLine(const console::CatalogDir& dir, int n,
                                           std::size_t maxLength) {
    if (n < 1) return std::nullopt;
    auto file = console::TextFile::Open(dir, kZipDataName);
    if (!file) return std::nullopt;
    std::string line;
    for (int i = 1; i <= n; ++i) {
        // Tested before each read, so a number past the end gives nullopt and not the last line
        // read.
        if (file->AtEnd()) return std::nullopt;
        line = file->ReadLine(maxLength);
    }
    return line;
}

std::vector<std::string> OfficeFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        if (bar == std::string_view::npos) {
            // What follows the last bar is a field even when empty: "A||B|" gives "A", "", "B" and
            // "", and an empty line gives one empty field.
            fields.emplace_back(line.substr(start));
            return fields;
        }
        fields.emplace_back(line.substr(start, bar - start));
        start = bar + 1;
    }
}

OfficeText SplitOfficeLine(std::string_view line) {
    const auto fields = OfficeFields(line.substr(0, std::min(line.size(), kPanelLineLength)));
    OfficeText office;
    if (fields.size() >= 2) office.heading = shell::FitCapacity(fields[1], kOfficeHeadingLength);
    for (std::size_t i = 2; i < fields.size() && i < kMaxOfficeFields; ++i) {
        office.contactLines.push_back(shell::FitCapacity(fields[i], kContactLineLength));
    }
    return office;
}

}  // namespace kestravon::lookup
