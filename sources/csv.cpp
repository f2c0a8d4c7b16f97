/*
 * Reads and writes comma-separated text. Reading goes from lines to fields in ParseCsv, and
 * ReadCsvTable then takes the first row as header and puts the fields of the others in the
 * caller's column order. Bad lines are reported to the diagnostics and left out, so one pass can
 * show several problems. Writing quotes just the fields that reading would otherwise change or
 * split.
 */
#include "sources/csv.h"

#include <algorithm>

#include "console/text_helpers.h"
#include "shell/message_text.h"
#include "sources/catalog_text.h"

namespace kestravon::sources {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Returns the fields of one line, or nullopt with the reason in problem. Each round of the outer
// loop takes one field, starting at i. A comma at the end leaves i at the line's length, and the
// next round then adds an empty field: "a," gives two fields.
std::optional<std::vector<std::string>> SplitRecord(std::string_view line, std::string& problem) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    for (;;) {
        // j looks past leading blanks for a quote while i stays put, so an unquoted field is still
        // taken from its true start.
        std::size_t j = i;
        while (j < line.size() && IsBlank(line[j])) ++j;
        if (j < line.size() && line[j] == '"') {
            std::string field;
            ++j;
            for (;;) {
                if (j >= line.size()) {
                    problem = "a quoted field has no closing quote";
                    return std::nullopt;
                }
                if (line[j] == '"') {
                    // Two quotes in a row stand for one and the field goes on; a single quote
                    // closes it. The text "a""b" in its quotes gives a"b.
                    if (j + 1 < line.size() && line[j + 1] == '"') {
                        field.push_back('"');
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                field.push_back(line[j++]);
            }
            while (j < line.size() && IsBlank(line[j])) ++j;
            // Blanks may follow the closing quote, but then only a comma or the end of the line.
            if (j < line.size() && line[j] != ',') {
                problem =
                    "text after the closing quote of field " + std::to_string(fields.size() + 1);
                return std::nullopt;
            }
            fields.push_back(std::move(field));
            if (j >= line.size()) return fields;
            i = j + 1;
        } else {
            const std::size_t comma = line.find(',', i);
            const std::string_view raw = line.substr(
                i, comma == std::string_view::npos ? std::string_view::npos : comma - i);
            // A field such as 5" pipe is refused rather than guessed at; it must be written "5""
            // pipe".
            if (raw.find('"') != std::string_view::npos) {
                problem = "a quote inside an unquoted field " + std::to_string(fields.size() + 1) +
                          " (put the field in quotes and double the quote)";
                return std::nullopt;
            }
            fields.emplace_back(console::TrimmedBlanks(raw));
            if (comma == std::string_view::npos) return fields;
            i = comma + 1;
        }
    }
}

}  // namespace

std::vector<CsvRow> ParseCsv(std::string_view text, FileDiagnostics& diagnostics) {
    std::vector<CsvRow> rows;
    // The text is split into lines before quotes are looked at, so a quoted field cannot run over
    // a line end: its first line is reported as having no closing quote.
    for (const auto& line : SplitSourceLines(text)) {
        const std::string content(console::TrimmedBlanks(line.text));
        // The test for # uses the untrimmed line, so only a # in the first column makes a comment.
        // A blank line is caught first, which keeps front() off an empty string.
        if (content.empty() || line.text.front() == '#') continue;
        std::string problem;
        auto fields = SplitRecord(line.text, problem);
        if (!fields) {
            diagnostics.ErrorAtLine(line.number, problem);
            continue;
        }
        rows.push_back({line.number, std::move(*fields)});
    }
    return rows;
}

// Returns nullopt only when the header is absent or wrong. Rows with the wrong number of fields
// are reported and dropped, and the table is still returned, so callers must look at the
// diagnostics to know whether it is complete.
std::optional<CsvTable> ReadCsvTable(std::string_view text,
                                     std::span<const std::string_view> columns,
                                     FileDiagnostics& diagnostics) {
    auto rows = ParseCsv(text, diagnostics);
    const std::string expected = CsvLine(columns);
    if (rows.empty()) {
        diagnostics.Error(shell::LinePlace(1), "no header row: expected " + expected);
        return std::nullopt;
    }
    const CsvRow header = rows.front();
    std::vector<std::size_t> order;  // order[k] = the field index of expected column k
    // Equal counts together with every column found mean that a header has no extra names, given
    // that the expected columns differ from one another.
    bool good = header.fields.size() == columns.size();
    for (auto column : columns) {
        const auto it = std::find(header.fields.begin(), header.fields.end(), column);
        if (it == header.fields.end()) {
            good = false;
            break;
        }
        order.push_back(static_cast<std::size_t>(it - header.fields.begin()));
    }
    if (!good) {
        diagnostics.ErrorAtLine(header.line, "the header row must name the columns " + expected);
        return std::nullopt;
    }
    CsvTable table;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        if (row.fields.size() != columns.size()) {
            diagnostics.ErrorAtLine(
                row.line, shell::Counted(static_cast<long long>(row.fields.size()), "field") +
                              " where the header has " + std::to_string(columns.size()));
            continue;
        }
        CsvRow ordered{row.line, {}};
        // With columns a, b and a header b,a, order is {1, 0}, so the row x,y is stored as y, x.
        for (std::size_t index : order) ordered.fields.push_back(row.fields[index]);
        table.rows.push_back(std::move(ordered));
    }
    return table;
}

// Decides whether a field reads back unchanged without quotes. Blanks at either end would be
// trimmed, and a leading # could turn the line into a comment.
bool CsvFieldIsPlain(std::string_view field) {
    if (field.empty()) return true;
    // Line ends are quoted too, so that a reader of RFC 4180 keeps them in the field.
    if (IsBlank(field.front()) || IsBlank(field.back()) || field.front() == '#') return false;
    // Long lists of short fields: one pass, no search per character.
    unsigned special = 0;
    for (char c : field) special |= c == ',' || c == '"' || c == '\r' || c == '\n';
    return special == 0;
}

void AppendCsvField(std::string& line, std::string_view field) {
    if (CsvFieldIsPlain(field)) {
        line.append(field);
        return;
    }
    line.push_back('"');
    for (char c : field) {
        if (c == '"') line.push_back('"');
        line.push_back(c);
    }
    line.push_back('"');
}

// A nullopt field and an empty one are both written as nothing between the commas, so the
// difference is lost on reading.
void AppendCsvLine(std::string& line, std::span<const std::optional<std::string_view>> fields) {
    // The line may already hold text from the caller, so whether this record wrote anything is
    // measured from here.
    const std::size_t start = line.size();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line.push_back(',');
        if (fields[i]) AppendCsvField(line, *fields[i]);
    }
    // A record of one empty field would read as a blank line.
    if (line.size() == start) line.append("\"\"");
}

namespace {

template <typename Fields>
std::string CsvLineOf(const Fields& fields) {
    // The views point into the caller's fields and are used only within this call. No line end is
    // added to the result.
    const std::vector<std::optional<std::string_view>> views(fields.begin(), fields.end());
    std::string line;
    AppendCsvLine(line, views);
    return line;
}

}  // namespace

std::string CsvLine(const std::vector<std::string>& fields) { return CsvLineOf(fields); }
std::string CsvLine(std::span<const std::string_view> fields) { return CsvLineOf(fields); }

}  // namespace kestravon::sources
