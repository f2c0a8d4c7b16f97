#pragma once
// The CSV dialect of the catalog sources: fields separated by commas; a field may be put
// in double quotes, inside which a comma is plain text and "" is one quote; spaces
// around an unquoted field are dropped, inside quotes they are kept. A record is one
// line. Blank lines and lines whose first character is "#" are skipped. The first
// record is the header: the names of the columns.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sources/diagnostics.h"

namespace kestravon::sources {

struct CsvRow {
    int line = 0;
    std::vector<std::string> fields;  // UTF-8, as in the file
};

// Parses the rows of a CSV text; problems (an unterminated quote, text after a closing
// quote) are errors at their line, and their rows are left out.
std::vector<CsvRow> ParseCsv(std::string_view text, FileDiagnostics& diagnostics);

// A table whose header must name exactly the expected columns, in any order. Each row is
// given back with its fields in the expected order.
struct CsvTable {
    std::vector<CsvRow> rows;
};
std::optional<CsvTable> ReadCsvTable(std::string_view text,
                                     std::span<const std::string_view> columns,
                                     FileDiagnostics& diagnostics);

// One record line (without its line end), quoting the fields that need it; of column
// names, the header a table of them is read by.
std::string CsvLine(const std::vector<std::string>& fields);
std::string CsvLine(std::span<const std::string_view> fields);
// The same, appended to the line; a field left out (nullopt) is empty.
void AppendCsvLine(std::string& line, std::span<const std::optional<std::string_view>> fields);
void AppendCsvField(std::string& line, std::string_view field);
// Whether the field is written as it is, unquoted.
bool CsvFieldIsPlain(std::string_view field);

}  // namespace kestravon::sources
