#pragma once
// What a command found as an aligned table for people: named columns and rows of UTF-8
// text, where a cell may hold several lines (an office's contact lines).

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kestravon::query {

struct ResultTable {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;  // one text per column
};

// The pieces of text between the separators (one piece when there is none).
std::vector<std::string> SplitText(std::string_view text, char separator);

// The columns line up by characters; every character of the catalog's code page is one
// column wide on a terminal.
void WriteTable(std::ostream& out, const ResultTable& table);

}  // namespace kestravon::query
