/*
 * Lays out rows of text as an aligned table in two passes: the first finds the widest line of each
 * column, the second writes the headings, a rule of dashes and the rows. The table must therefore
 * be complete before its first line goes out. Cells are split at line feeds in both passes, so the
 * widths measured are those of the lines written.
 */
#include "query/result_table.h"

#include <algorithm>

namespace kestravon::query {

namespace {

std::vector<std::string> CellLines(const std::string& cell) { return SplitText(cell, '\n'); }

// Columns on a terminal: every character of the catalog's code page is one column wide,
// so UTF-8 continuation bytes take none.
std::size_t DisplayWidth(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // "é" is the bytes C3 A9: C3 counts, A9 is a continuation byte and does not, so the width
        // is 1.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void WritePadded(std::ostream& out, const std::string& text, std::size_t width) {
    // The min keeps the unsigned subtraction from wrapping round when the text is wider than the
    // column.
    out << text << std::string(width - std::min(width, DisplayWidth(text)), ' ');
}

}  // namespace

std::vector<std::string> SplitText(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // At the last piece end is npos, and the huge length that results makes substr take all
        // that is left. Empty text gives one empty piece, so a cell has at least one line.
        pieces.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

void WriteTable(std::ostream& out, const ResultTable& table) {
    std::vector<std::size_t> widths;
    for (const auto& column : table.columns) widths.push_back(DisplayWidth(column));
    for (const auto& row : table.rows) {
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
            for (const auto& line : CellLines(row[c]))
                widths[c] = std::max(widths[c], DisplayWidth(line));
        }
    }
    auto writeLine = [&](auto&& textOf) {
        for (std::size_t c = 0; c < widths.size(); ++c) {
            if (c > 0) out << "  ";
            // The last column is not padded, which keeps blanks off the line ends.
            if (c + 1 == widths.size()) {
                out << textOf(c);
            } else {
                WritePadded(out, textOf(c), widths[c]);
            }
        }
        out << '\n';
    };
    writeLine([&](std::size_t c) { return table.columns[c]; });
    writeLine([&](std::size_t c) { return std::string(widths[c], '-'); });
    for (const auto& row : table.rows) {
        std::vector<std::vector<std::string>> lines;
        std::size_t height = 1;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            // A row that is too short gets empty cells, so lines has an entry for every column.
            lines.push_back(c < row.size() ? CellLines(row[c]) : std::vector<std::string>{""});
            height = std::max(height, lines.back().size());
        }
        // Cells of one and three lines make three output lines, the first cell blank on the last
        // two.
        for (std::size_t k = 0; k < height; ++k) {
            writeLine(
                [&](std::size_t c) { return k < lines[c].size() ? lines[c][k] : std::string(); });
        }
    }
}

}  // namespace kestravon::query
