#pragma once
// Where a command's findings go, one record at a time, in the format asked for: an
// aligned table for people, CSV (RFC 4180) for spreadsheets, one JSON document for
// scripts. CSV and JSON are written as the records come, so that a long list takes no
// more memory than one record; the table holds its rows, as it needs every row's width
// before it can write the first.
//
// A record is either a row of text cells under the writer's columns (select, series) or
// a list of typed fields (part, cross, zip), whose names are ours and stable: a dot in a
// name nests the field in JSON ("column1.heading" is {"column1": {"heading": ...}}) and
// becomes an underscore in the CSV header.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "query/command_line.h"
#include "query/result_table.h"
#include "selection/real6.h"

namespace kestravon::query {

// One text per column; nullopt where the record has no such field (empty in CSV and in
// the table, absent in JSON).
using Cells = std::vector<std::optional<std::string>>;
// The same, pointing at texts the caller keeps until the call returns.
using CellViews = std::vector<std::optional<std::string_view>>;

struct FieldValue {
    enum class Kind { kText, kNumber, kTextList, kNumberList, kNull };
    Kind kind = Kind::kNull;
    std::vector<std::string> items;  // the text, or each number as JSON writes it
};

struct Field {
    std::string name;
    FieldValue value;
};
using Record = std::vector<Field>;

Field textField(std::string name, std::string text);
Field numberField(std::string name, const selection::Real6& number);
Field countField(std::string name, long long count);
Field textListField(std::string name, std::vector<std::string> texts);
Field numberListField(std::string name, const std::vector<selection::Real6>& numbers);
Field nullField(std::string name);

class ResultWriter {
  public:
    // Notices go to notices beside a table or CSV, into the document with JSON.
    ResultWriter(std::ostream& out, std::ostream& notices, Format format);

    // The columns of the records: the CSV header and the order of the cells. The table
    // shows tableColumns where the records give their own table rows.
    void setColumns(std::vector<std::string> columns, std::vector<std::string> tableColumns = {});

    void writeCells(const Cells& cells);
    void writeCells(const CellViews& cells);
    // A record that differs from the one written before (by writeCells or this) only in
    // the cells given, by column, ascending: the members of a part family, which differ
    // in their number and their resistance. A long CSV list then copies the rest of the
    // line before instead of writing every cell again.
    using ChangedCells = std::vector<std::pair<std::size_t, std::string_view>>;
    void writeChangedCells(const ChangedCells& changed);
    // The fields by name for CSV and JSON; tableRow is the record as the table shows it.
    void writeRecord(const Record& record, std::vector<std::string> tableRow);

    // Something the user should know about the records (a widened range).
    void notice(const std::string& text);
    // A further array of the JSON document, after the results (the series searched);
    // nothing in the other formats.
    void addSection(std::string name, std::vector<Record> records);

    // Writes what is held back: the table, or the end of the JSON document. Nothing at
    // all when no record was written.
    void finish();

    std::size_t recordCount() const { return records_; }
    Format format() const { return format_; }
    // The table as it stands (table format only): for the tests.
    const ResultTable& table() const { return table_; }

  private:
    // Begins the output with the first record; fieldNames: the columns are the names of
    // fields, which CSV writes with underscores for the dots.
    void startRecord(bool fieldNames);

    std::ostream& out_;
    std::ostream& notices_;
    Format format_;
    std::vector<std::string> columns_;
    ResultTable table_;
    std::vector<std::string> jsonNotices_;
    std::vector<std::pair<std::string, std::vector<Record>>> sections_;
    std::size_t records_ = 0;
    void writeCsvCells(const CellViews& cells);
    // The output goes out in blocks: a line at a time costs more than making it.
    static constexpr std::size_t kPendingBytes = 65536;
    void put(std::string_view text);
    void flush();
    std::string pending_;
    std::string line_;                   // the last CSV line, its line end included
    std::vector<std::size_t> cellEnds_;  // where each of its cells ends in it
    std::string spareLine_;              // the room of the line before, for the next
    std::vector<std::size_t> spareEnds_;
    Cells lastCells_;  // the last record's cells, for JSON
};

}  // namespace kestravon::query
