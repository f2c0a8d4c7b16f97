#pragma once
// A strict reader of RFC 4180 CSV for the tests: every record ends with CR LF, a field is
// plain (no quote, comma, CR or LF) or in double quotes with "" for a quote. Anything else
// is refused, so output that only a lenient reader would take fails the test.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestravon::query {

using CsvRecords = std::vector<std::vector<std::string>>;

inline std::optional<CsvRecords> ReadRfc4180(std::string_view text) {
    CsvRecords records;
    std::vector<std::string> record;
    std::size_t at = 0;
    while (at < text.size()) {
        std::string field;
        if (text[at] == '"') {
            ++at;
            while (true) {
                if (at >= text.size()) return std::nullopt;  // unterminated
                if (text[at] == '"') {
                    if (at + 1 < text.size() && text[at + 1] == '"') {
                        field.push_back('"');
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                field.push_back(text[at++]);
            }
        } else {
            while (at < text.size() && text[at] != ',' && text[at] != '\r') {
                if (text[at] == '"' || text[at] == '\n') return std::nullopt;
                field.push_back(text[at++]);
            }
        }
        record.push_back(std::move(field));
        if (at < text.size() && text[at] == ',') {
            ++at;
            if (at == text.size()) return std::nullopt;  // a record cut after a comma
            continue;
        }
        if (text.substr(at, 2) != "\r\n") return std::nullopt;
        at += 2;
        records.push_back(std::move(record));
        record.clear();
    }
    if (!record.empty()) return std::nullopt;
    return records;
}

}  // namespace kestravon::query
