#include "query/family_pieces.h"

#include <algorithm>

#include "query/format_text.h"
#include "sources/csv.h"

namespace kestravon::query {

namespace {

// Text put together in room taken ahead: the pieces of a family's record are made of many
// short texts, one after the other.
class RoomText {
  public:
    explicit RoomText(char* room) : room_(room), at_(room), start_(room) {}
    void Add(std::string_view text) {
        if (text.empty()) return;  // an empty view may point nowhere
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    void Add(char c) { *at_++ = c; }
    // A text of at most one block, with a whole block of room from its start.
    void AddInBlock(std::string_view text) {
        std::memcpy(at_, text.data(), kCopyBlock);
        at_ += text.size();
    }
    void AddCell(const FamilyCell& cell) {
        if (cell.inBlock) {
            AddInBlock(*cell.text);
        } else {
            Add(*cell.text);
        }
    }
    // The piece since the last one, and the room to read past its end, as CopyPiece does.
    template <typename Piece>
    Piece End(std::size_t pieceRoom(std::size_t)) {
        const Piece piece{static_cast<std::size_t>(start_ - room_),
                          static_cast<std::size_t>(at_ - start_)};
        at_ = start_ + pieceRoom(piece.size);
        start_ = at_;
        return piece;
    }
    std::size_t SincePiece() const { return static_cast<std::size_t>(at_ - start_); }

  private:
    char* room_;
    char* at_;
    char* start_;
};

constexpr std::string_view kJsonSeparator = ",\n    ";
constexpr std::string_view kValuesStart = ", \"values\": {";

}  // namespace

void FamilyPieces::SetColumns(const std::vector<std::string>& columns) {
    keys_.clear();
    valuesFrom_ = columns.size();
    // Each column's separator, and in JSON its name; the values' start, the record's
    // start and end; and a block after each of the three pieces and after the last text.
    namesRoom_ = kValuesStart.size() + 32 + 4 * kPieceStep;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const bool value = columns[c].starts_with(kValuesPrefix);
        if (value && valuesFrom_ == columns.size()) valuesFrom_ = c;
        keys_.push_back(JsonString(value ? columns[c].substr(kValuesPrefix.size()) : columns[c]));
        namesRoom_ += 1 + (format_ == Format::kJson ? keys_.back().size() + 4 : 0);
    }
}

ReadyText FamilyPieces::MakeReady(std::string_view text) {
    ReadyText ready;
    ready.at_ = ready_.size();
    ready.size_ = text.size();
    ready.plain_ =
        !text.empty() && text.size() <= OutputBlock::kBytes / 8 && PlainCell(format_, text);
    ready_.append(text);
    ready_.append(PieceRoom(text.size()) - text.size(), '\0');
    return ready;
}

void FamilyPieces::Start(const FamilyStart& family) {
    partHead_ = family.partHead;
    partTail_ = family.partTail;
    const std::size_t varying = family.varying;
    const std::size_t columns = keys_.size();
    familyPlain_ = varying < columns && PlainCell(format_, family.partHead) &&
                   PlainCell(format_, family.partTail);
    const bool json = format_ == Format::kJson;
    // Columns past the cells given have none.
    const std::size_t width = std::min(family.cells.size(), columns);
    const FamilyCell* const cells = family.cells.data();
    std::size_t room = namesRoom_ + family.partHead.size() + family.partTail.size() +
                       family.cellBefore.size() + family.cellAfter.size();
    for (std::size_t c = 0; c < width; ++c) {
        if (cells[c].text) room += cells[c].inBlock ? kCopyBlock : cells[c].text->size();
    }
    if (pieces_.size() < room) pieces_.resize(room);
    RoomText text(pieces_.data());
    bool valuesOpen = false;
    // A column's separator and, in JSON, its name: the first of the values opens them.
    const auto addName = [&](std::size_t c) {
        if (!json) {
            text.Add(',');
            return;
        }
        if (c >= valuesFrom_ && !valuesOpen) {
            text.Add(kValuesStart);
            valuesOpen = true;
        } else {
            text.Add(", ");
        }
        text.Add(keys_[c]);
        text.Add(": ");
    };
    const auto addCells = [&](std::size_t from, std::size_t to) {
        if (!json) {
            for (std::size_t c = from; c < to; ++c) {
                text.Add(',');
                if (c < width && cells[c].text) text.AddCell(cells[c]);
            }
            return;
        }
        for (std::size_t c = from; c < to; ++c) {
            if (c >= width || !cells[c].text) continue;
            addName(c);
            text.AddCell(cells[c]);
        }
    };
    if (json) text.Add(kJsonSeparator);
    separator_ = text.SincePiece();
    if (json) {
        text.Add('{');
        text.Add(keys_[0]);
        text.Add(": ");
    }
    recordStart_ = text.SincePiece() - separator_;
    if (json) text.Add('"');
    text.Add(family.partHead);
    nextMember_ = text.End<Piece>(PieceRoom);
    text.Add(family.partTail);
    if (json) text.Add('"');
    cellsFrom_ = text.SincePiece();
    addCells(1, std::min(varying, columns));
    if (varying < columns) addName(varying);
    text.Add(family.cellBefore);
    betweenCells_ = text.End<Piece>(PieceRoom);
    text.Add(family.cellAfter);
    addCells(varying + 1, columns);
    if (valuesOpen) text.Add('}');
    text.Add(json ? "}" : "\r\n");
    afterCell_ = text.End<Piece>(PieceRoom);
    memberRoom_ =
        PieceRoom(nextMember_.size) + PieceRoom(betweenCells_.size) + PieceRoom(afterCell_.size);
    // A family too wide for a block is written member by member.
    if (memberRoom_ > OutputBlock::kBytes / 2) familyPlain_ = false;
}

std::size_t FamilyPieces::CopyMembers(std::span<const FamilyMember> members) {
    // Everything is read into locals first: the bytes written may alias it all.
    const char* pieces = pieces_.data();
    const char* ready = ready_.data();
    const Piece start = nextMember_, between = betweenCells_, after = afterCell_;
    const std::size_t memberRoom = memberRoom_;
    char* const block = out_.Data();
    std::size_t used = out_.Used();
    std::size_t written = 0;
    for (; written < members.size() && Copies(members[written]); ++written) {
        const ReadyText& partText = *members[written].partText;
        const ReadyText& cell = *members[written].cell;
        const std::size_t room = memberRoom + PieceRoom(partText.size_) + PieceRoom(cell.size_);
        if (used + room > OutputBlock::kBytes) {
            out_.SetUsed(used);
            out_.Flush();
            used = 0;
        }
        char* to = CopyPiece(block + used, pieces + start.at, start.size);
        to = CopyPiece(to, ready + partText.at_, partText.size_);
        to = CopyPiece(to, pieces + between.at, between.size);
        to = CopyPiece(to, ready + cell.at_, cell.size_);
        to = CopyPiece(to, pieces + after.at, after.size);
        used = static_cast<std::size_t>(to - block);
    }
    out_.SetUsed(used);
    return written;
}

void FamilyPieces::WriteMember(std::string_view partText, std::string_view cell) {
    if (familyPlain_ && !partText.empty() && PlainCell(format_, partText)) {
        out_.Put(PieceText(nextMember_, separator_));
        out_.Put(partText);
        out_.Put(PieceText(betweenCells_));
    } else {
        out_.Put(PieceText(nextMember_, separator_).substr(0, recordStart_));
        scratch_.assign(partHead_).append(partText).append(partTail_);
        out_.Put(FieldText(format_, scratch_));
        out_.Put(PieceText(betweenCells_, cellsFrom_));
    }
    out_.Put(cell);
    out_.Put(PieceText(afterCell_));
}

}  // namespace kestravon::query
