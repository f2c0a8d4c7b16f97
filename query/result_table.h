#pragma once
// What a command found, as named columns and rows of UTF-8 text, and its three ways out:
// an aligned table for people, CSV (RFC 4180) for spreadsheets, one JSON document for
// scripts. A cell may hold several lines (an office's contact lines).

#include <ostream>
#include <string>
#include <vector>

#include "query/command_line.h"

namespace kestravon::query {

struct ResultTable {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;  // one text per column
    // What the user should know about the results (the widened ranges of a search):
    // on standard error beside a table or CSV, in the document with JSON.
    std::vector<std::string> notices;
};

void writeTable(std::ostream& out, const ResultTable& table);
void writeCsv(std::ostream& out, const ResultTable& table);
void writeJson(std::ostream& out, const ResultTable& table);

// Writes the rows in the format; the notices of a table or CSV go to notices.
void writeResults(std::ostream& out, std::ostream& notices, const ResultTable& table,
                  Format format);

}  // namespace kestravon::query
