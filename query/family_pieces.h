#pragma once
// The records of a part family's members in CSV and JSON, the bulk of a long select: the
// members differ only in their part number and one cell (the resistance), so the rest of
// a member's record is made once for the family, as three pieces around those two. A
// member of plain texts is then five copies of whole blocks into the output: the pieces,
// its part number's text and its cell, each kept with room to the next block after its
// end. ResultWriter's family records go through here in these two formats.

#include <cstddef>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "query/command_line.h"
#include "query/output_block.h"

namespace kestravon::query {

// Short texts are copied in blocks of this many bytes, whatever their length, from room
// that holds a whole block.
inline constexpr std::size_t kCopyBlock = 32;

// A cell of a family's records: its text as the format writes it (none when absent), and
// whether it is at most kCopyBlock bytes long with a whole block of room from its start
// (as CellTexts keeps its texts).
struct FamilyCell {
    std::optional<std::string_view> text;
    bool inBlock = false;
};
using FamilyCells = std::vector<FamilyCell>;

// The records of a part family, which differ only in the part number (cell 0) and in
// the varying cell: a member's part number is partHead, a text of the member's and
// partTail; in JSON its varying cell stands between cellBefore and cellAfter (the heading
// and unit of a part's value). cells[0] and cells[varying] are not looked at; the texts
// of the others, and all the views, must last until the family's last member is written.
struct FamilyStart {
    const FamilyCells& cells;
    std::size_t varying = 0;
    std::string_view partHead, partTail;
    std::string_view cellBefore, cellAfter;
};

// A text that members share (the code of a standard value, its resistance cell), kept
// with its room once and told once whether the format writes it as it is.
class ReadyText {
    friend class FamilyPieces;
    std::size_t at_ = 0;
    std::size_t size_ = 0;
    bool plain_ = false;  // a PlainCell, and not empty
};

// A member: the text in its part number, and its varying cell.
struct FamilyMember {
    const ReadyText* partText;
    const ReadyText* cell;
};

class FamilyPieces {
  public:
    FamilyPieces(Format format, OutputBlock& out) : format_(format), out_(out) {}

    // The names of the record's columns; one under kValuesPrefix is among a part's values,
    // which come after the others.
    void SetColumns(const std::vector<std::string>& columns);

    ReadyText MakeReady(std::string_view text);
    std::string_view Text(const ReadyText& ready) const {
        return {ready_.data() + ready.at_, ready.size_};
    }

    // Makes the pieces of the family's records.
    void Start(const FamilyStart& family);
    // Whether the member's record is copied from the pieces as it is: the part number of
    // a plain head, text and tail is plain (its ends are theirs, and none has a character
    // to quote or escape), and so is the cell.
    bool Copies(const FamilyMember& member) const {
        return familyPlain_ && member.partText->plain_ && member.cell->plain_;
    }
    // The members from the first on that are copied, each after a record of the output,
    // with the separator; how many were written.
    std::size_t CopyMembers(std::span<const FamilyMember> members);
    // One member's record without the separator before it, its part number put together
    // and quoted or escaped as the format wants.
    void WriteMember(std::string_view partText, std::string_view cell);

  private:
    // Pieces of text are copied 32 bytes at a time, so each is kept with room to the
    // next multiple of 32 past its end, and is given as much room where it goes.
    static constexpr std::size_t kPieceStep = kCopyBlock;
    static std::size_t PieceRoom(std::size_t size) { return (size / kPieceStep + 1) * kPieceStep; }
    struct Piece {
        std::size_t at = 0;
        std::size_t size = 0;
    };
    static char* CopyPiece(char* to, const char* from, std::size_t size) {
        std::memcpy(to, from, kPieceStep);
        for (std::size_t at = kPieceStep; at < size; at += kPieceStep) {
            std::memcpy(to + at, from + at, kPieceStep);
        }
        return to + size;
    }
    std::string_view PieceText(Piece piece, std::size_t from = 0) const {
        return std::string_view(pieces_).substr(piece.at + from, piece.size - from);
    }

    Format format_;
    OutputBlock& out_;
    std::vector<std::string> keys_;  // each column's name as a JSON string
    std::size_t valuesFrom_ = 0;     // the first of a part's values; they come last
    std::size_t namesRoom_ = 0;      // what the columns' names and separators take
    std::string ready_;              // the texts of MakeReady
    // The family started: nextMember_ is the record separator, the record's start and the
    // part number's head; betweenCells_ its tail and the cells up to the varying one;
    // afterCell_ the rest of the record.
    std::string_view partHead_, partTail_;
    bool familyPlain_ = false;
    std::string pieces_;
    Piece nextMember_, betweenCells_, afterCell_;
    std::size_t separator_ = 0;    // how much of nextMember_ the separator is
    std::size_t recordStart_ = 0;  // and the record's start after it
    std::size_t cellsFrom_ = 0;    // where betweenCells_'s cells begin, after the tail
    std::size_t memberRoom_ = 0;   // the most the family's pieces take of a block
    std::string scratch_;          // a part number being quoted
};

}  // namespace kestravon::query
