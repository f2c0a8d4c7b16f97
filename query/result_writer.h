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

#include <cstring>
#include <optional>
#include <ostream>
#include <span>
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

Field TextField(std::string name, std::string text);
Field NumberField(std::string name, const selection::Real6& number);
Field CountField(std::string name, long long count);
Field TextListField(std::string name, std::vector<std::string> texts);
Field NumberListField(std::string name, const std::vector<selection::Real6>& numbers);
Field NullField(std::string name);

// Whether the format writes the text of a cell as it is: no quotes or escapes.
bool PlainCell(Format format, std::string_view text);

// Short texts are copied in blocks of this many bytes, whatever their length, from room
// that holds a whole block.
inline constexpr std::size_t kCopyBlock = 32;

// A cell of a family's records: its text (none when absent), whether the format writes it
// as it is, and whether it is at most kCopyBlock bytes long with a whole block of room
// from its start (as CellTexts keeps its texts).
struct FamilyCell {
    std::optional<std::string_view> text;
    bool plain = false;
    bool inBlock = false;
};
using FamilyCells = std::vector<FamilyCell>;

class ResultWriter {
  public:
    // Notices go to notices beside a table or CSV, into the document with JSON.
    ResultWriter(std::ostream& out, std::ostream& notices, Format format);

    // The columns of the records: the CSV header and the order of the cells. The table
    // shows tableColumns where the records give their own table rows.
    void SetColumns(std::vector<std::string> columns, std::vector<std::string> tableColumns = {});

    void WriteCells(const Cells& cells);
    void WriteCells(const CellViews& cells);

    // The records of a part family, which differ only in the part number (cell 0) and in
    // one other cell, the varying one (the resistance): the family's other cells are made
    // ready for the format once, and then a member costs little more than copying its
    // line. A member's part number is the family's partHead, a text of the member's and
    // the family's partTail. cells[0] and cells[varying] are not looked at; the texts of
    // the others, and partHead and partTail, must last until the family's last member is
    // written.
    void StartFamily(const FamilyCells& cells, std::size_t varying, std::string_view partHead = {},
                     std::string_view partTail = {});
    // A text that members share (the code of a standard value, its resistance cell), kept
    // by the writer and made ready once: a member of plain texts is copied together from
    // its pieces.
    class ReadyText {
        friend class ResultWriter;
        std::size_t at_ = 0;
        std::size_t size_ = 0;
        bool plain_ = false;  // a PlainCell, and not empty
    };
    ReadyText MakeReady(std::string_view text);
    std::string_view Text(const ReadyText& ready) const {
        return {ready_.data() + ready.at_, ready.size_};
    }
    // Members of the family last started, in order: the text in each one's part number,
    // and its varying cell.
    struct Member {
        const ReadyText* partText;
        const ReadyText* cell;
    };
    void WriteMembers(std::span<const Member> members);
    void WriteMember(std::string_view partText, std::string_view cell);

    // The fields by name for CSV and JSON; tableRow is the record as the table shows it.
    void WriteRecord(const Record& record, std::vector<std::string> tableRow);

    // Something the user should know about the records (a widened range).
    void Notice(const std::string& text);
    // A catalog file the command read is damaged (cut short): told once per file, as a
    // notice; the command then ends with exit status 1, though what it found is written.
    void DamagedFileNotice(std::string_view fileName, const std::string& text);
    bool DamagedFileNoticed() const { return !damagedFiles_.empty(); }
    // A further array of the JSON document, after the results (the series searched);
    // nothing in the other formats.
    void AddSection(std::string name, std::vector<Record> records);

    // Writes what is held back: the table, or the end of the JSON document. Nothing at
    // all when no record was written; JSON's notices then go where the other formats' do.
    void Finish();

    std::size_t RecordCount() const { return records_; }
    Format OutputFormat() const { return format_; }
    // The table as it stands (table format only): for the tests.
    const ResultTable& Table() const { return table_; }

  private:
    // Begins the output with the first record; fieldNames: the columns are the names of
    // fields, which CSV writes with underscores for the dots.
    void StartRecord(bool fieldNames);

    std::ostream& out_;
    std::ostream& notices_;
    Format format_;
    std::vector<std::string> columns_;
    ResultTable table_;
    std::vector<std::string> jsonNotices_;
    std::vector<std::string> damagedFiles_;
    std::vector<std::pair<std::string, std::vector<Record>>> sections_;
    std::size_t records_ = 0;
    void WriteCsvCells(const CellViews& cells);
    // Pieces of text are copied 32 bytes at a time, so each is kept with room to the
    // next multiple of 32 past its end, and is given as much room where it goes.
    static constexpr std::size_t kPieceStep = kCopyBlock;
    static std::size_t PieceRoom(std::size_t size) { return (size / kPieceStep + 1) * kPieceStep; }
    struct Piece {
        std::size_t at = 0;
        std::size_t size = 0;
    };
    static Piece AddPiece(std::string& store, std::string_view text);
    static char* CopyPiece(char* to, const char* from, std::size_t size) {
        std::memcpy(to, from, kPieceStep);
        for (std::size_t at = kPieceStep; at < size; at += kPieceStep) {
            std::memcpy(to + at, from + at, kPieceStep);
        }
        return to + size;
    }
    // The pieces of a member's record around its part text and its varying cell.
    void MakePieces(const FamilyCells& cells);

    // The output goes out in blocks: a line at a time costs more than making it.
    static constexpr std::size_t kBlockBytes = 65536;
    void Put(std::string_view text);
    void Flush();
    std::vector<char> block_ = std::vector<char>(kBlockBytes);
    std::size_t blockUsed_ = 0;

    std::vector<std::string> jsonNames_;  // the columns as JSON strings
    std::string scratch_;                 // room for a line being made
    std::string ready_;                   // the texts of MakeReady
    // The family started: its cells (for members written whole), and the pieces of a
    // plain member's record: beforePart_, its part text, betweenCells_, its varying cell,
    // afterCell_.
    const FamilyCells* family_ = nullptr;
    std::size_t varying_ = 0;
    std::string_view partHead_, partTail_;
    Cells whole_;               // a member's cells when it is written as any record
    bool familyPlain_ = false;  // the part number's head and tail written as they are
    std::string pieces_;
    Piece beforePart_, betweenCells_, afterCell_;
    // Where a member after the first record begins: the records' separator and
    // beforePart_ in one.
    Piece nextMember_;
    std::size_t memberRoom_ = 0;  // the most the family's pieces take of a block
};

}  // namespace kestravon::query
