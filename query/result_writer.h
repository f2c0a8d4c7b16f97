#pragma once
// Where a command's findings go, one record at a time, in the format asked for: an
// aligned table for people, CSV (RFC 4180) for spreadsheets, one JSON document for
// scripts. CSV and JSON are written as the records come, so that a long list takes no
// more memory than one record; the table holds its rows, as it needs every row's width
// before it can write the first.
//
// A record is a row of text cells under the writer's columns (series), the records of a
// part family (select), or a list of typed fields (part, cross, zip). The names are ours
// and stable: a dot in a field's name nests it in JSON ("widened.tolerance.min" is
// {"widened": {"tolerance": {"min": ...}}}) and becomes an underscore in the CSV header;
// a name under kValuesPrefix is one of a part's values (query/format_text.h).
//
// The JSON document is {"version": N, "results": [...], then the sections, "notices": [...]}.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "query/command_line.h"
#include "query/family_pieces.h"
#include "query/format_text.h"
#include "query/output_block.h"
#include "query/result_table.h"
#include "selection/real6.h"

namespace kestravon::query {

// The version of the JSON documents; it goes up with every change a script could notice.
inline constexpr int kDocumentVersion = 2;

// One text per column; nullopt where the record has no such field (empty in CSV and in
// the table, absent in JSON).
using Cells = std::vector<std::optional<std::string>>;
// The same, pointing at texts the caller keeps until the call returns.
using CellViews = std::vector<std::optional<std::string_view>>;

struct FieldValue {
    enum class Kind { kText, kNumber, kTextList, kNumberList, kNull, kPartValue };
    Kind kind = Kind::kNull;
    // The text, or each number as JSON writes it; a part's value: its heading, its value
    // (a JSON number, or a text when number is false) and its unit.
    std::vector<std::string> items;
    bool number = false;
};

struct Field {
    std::string name;
    FieldValue value;
};
using Record = std::vector<Field>;

Field TextField(std::string name, std::string text);
Field NumberField(std::string name, const selection::Real6& number);
Field CountField(std::string name, long long count);
Field TextListField(std::string name, std::vector<std::string> texts);
Field NumberListField(std::string name, const std::vector<selection::Real6>& numbers);
Field NullField(std::string name);
// One of a part's values (name without kValuesPrefix): a number, or a text of the catalog.
Field PartValueField(const std::string& name, std::string heading, const selection::Real6& value,
                     std::string unit);
Field PartTextField(const std::string& name, std::string heading, std::string text,
                    std::string unit);

class ResultWriter {
  public:
    // Notices go to notices beside a table or CSV, into the document with JSON.
    ResultWriter(std::ostream& out, std::ostream& notices, Format format);

    // The columns of the records: the CSV header and the order of the cells (the values
    // of a part after every other column). The table shows tableColumns where they are
    // given: the headings of the part records' cells, or the columns of the table rows
    // that records of fields give.
    void SetColumns(std::vector<std::string> columns, std::vector<std::string> tableColumns = {});

    // A row of texts under the columns.
    void WriteCells(const Cells& cells);
    void WriteCells(const CellViews& cells);

    // The records of a part family (family_pieces.h): the cells are as the format writes
    // them, and the family's other cells are made ready for the format once; a member
    // then costs little more than copying its line.
    void StartFamily(const FamilyStart& family);
    // A text that members share, kept by the writer and made ready once.
    using ReadyText = query::ReadyText;
    ReadyText MakeReady(std::string_view text) { return pieces_.MakeReady(text); }
    std::string_view Text(const ReadyText& ready) const { return pieces_.Text(ready); }
    using Member = FamilyMember;
    // Members of the family last started, in order.
    void WriteMembers(std::span<const Member> members);
    // One member: the text in its part number, and its varying cell as the format writes it.
    void WriteMember(std::string_view partText, std::string_view cell);

    // The fields by name for CSV and JSON; tableRow is the record as the table shows it.
    void WriteRecord(const Record& record, std::vector<std::string> tableRow);

    // Something the user should know about the records (a widened range).
    void Notice(const std::string& text);
    // A catalog file the command read is damaged (cut short): told once per file, as a
    // notice; the command then ends with exit status 1, though what it found is written.
    void DamagedFileNotice(std::string_view fileName, const std::string& text);
    bool DamagedFileNoticed() const { return !damagedFiles_.empty(); }
    // The command found nothing, for the reason given: with JSON, the document is written
    // all the same, with no result and the reason among its notices.
    void NothingFound(const std::string& reason);
    // A further array of the JSON document, after the results (the series searched);
    // nothing in the other formats.
    void AddSection(std::string name, std::vector<Record> records);

    // Writes what is held back: the table, or the end of the JSON document. Nothing at
    // all when no record was written, but for the JSON of NothingFound; JSON's notices
    // then go where the other formats' do.
    void Finish();

    std::size_t RecordCount() const { return records_; }
    Format OutputFormat() const { return format_; }
    // The table as it stands (table format only): for the tests.
    const ResultTable& Table() const { return table_; }

  private:
    // Begins the output with the first record; then separates the records.
    void StartRecord();
    void StartDocument();
    void Put(std::string_view text) { out_.Put(text); }

    std::ostream& stream_;  // the table is written straight to it
    OutputBlock out_;
    std::ostream& notices_;
    Format format_;
    std::vector<std::string> columns_;
    std::vector<std::string> jsonNames_;  // the columns as JSON strings
    ResultTable table_;
    std::vector<std::string> jsonNotices_;
    std::vector<std::string> damagedFiles_;
    std::vector<std::pair<std::string, std::vector<Record>>> sections_;
    std::size_t records_ = 0;
    bool started_ = false;  // the output has begun
    bool nothingFound_ = false;
    std::string scratch_;  // room for a line being made

    // The family started, for the table and for members written whole.
    FamilyPieces pieces_;
    const FamilyCells* family_ = nullptr;
    std::size_t varying_ = 0;
    std::string_view partHead_, partTail_;
};

}  // namespace kestravon::query
