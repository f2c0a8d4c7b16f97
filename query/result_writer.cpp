#include "query/result_writer.h"

#include <algorithm>
#include <cstring>

#include "sources/csv.h"
#include "sources/quoted_string.h"

namespace kestravon::query {

namespace {

// A TOML basic string escapes exactly as JSON needs: quotes, backslashes and control
// characters (as \uXXXX); everything else, UTF-8 included, stays as it is.
std::string JsonString(std::string_view text) { return sources::TomlString(text); }

std::string CsvName(std::string name) {
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

// A field's value in one CSV cell: a list of texts one a line, numbers apart by spaces.
std::string CellText(const FieldValue& value) {
    const bool lines = value.kind == FieldValue::Kind::kTextList;
    std::string text;
    for (std::size_t i = 0; i < value.items.size(); ++i) {
        if (i > 0) text += lines ? "\n" : " ";
        text += value.items[i];
    }
    return text;
}

std::string JsonValue(const FieldValue& value) {
    switch (value.kind) {
        case FieldValue::Kind::kText:
            return JsonString(value.items.front());
        case FieldValue::Kind::kNumber:
            return value.items.front();
        case FieldValue::Kind::kNull:
            return "null";
        case FieldValue::Kind::kTextList:
        case FieldValue::Kind::kNumberList:
            break;
    }
    const bool texts = value.kind == FieldValue::Kind::kTextList;
    std::string text = "[";
    for (std::size_t i = 0; i < value.items.size(); ++i) {
        text += (i == 0 ? "" : ", ") + (texts ? JsonString(value.items[i]) : value.items[i]);
    }
    return text + "]";
}

std::vector<std::string> PathOf(const std::string& name) { return SplitText(name, '.'); }

// One JSON object on one line; the fields of a nested object follow each other.
std::string JsonObject(const Record& record) {
    std::string text = "{";
    std::vector<std::string> open;  // the nested objects entered
    bool first = true;
    for (const auto& field : record) {
        const auto path = PathOf(field.name);
        std::size_t shared = 0;
        while (shared < open.size() && shared + 1 < path.size() && open[shared] == path[shared])
            ++shared;
        while (open.size() > shared) {
            text += "}";
            open.pop_back();
        }
        for (std::size_t k = shared; k + 1 < path.size(); ++k) {
            text += (first ? "" : ", ") + JsonString(path[k]) + ": {";
            first = true;
            open.push_back(path[k]);
        }
        text += (first ? "" : ", ") + JsonString(path.back()) + ": " + JsonValue(field.value);
        first = false;
    }
    return text + std::string(open.size(), '}') + "}";
}

}  // namespace

Field TextField(std::string name, std::string text) {
    return {std::move(name), {FieldValue::Kind::kText, {std::move(text)}}};
}

Field NumberField(std::string name, const selection::Real6& number) {
    return {std::move(name), {FieldValue::Kind::kNumber, {number.ToDecimalText()}}};
}

Field CountField(std::string name, long long count) {
    return {std::move(name), {FieldValue::Kind::kNumber, {std::to_string(count)}}};
}

Field TextListField(std::string name, std::vector<std::string> texts) {
    return {std::move(name), {FieldValue::Kind::kTextList, std::move(texts)}};
}

Field NumberListField(std::string name, const std::vector<selection::Real6>& numbers) {
    FieldValue value{FieldValue::Kind::kNumberList, {}};
    for (const auto& number : numbers) value.items.push_back(number.ToDecimalText());
    return {std::move(name), std::move(value)};
}

Field NullField(std::string name) { return {std::move(name), {FieldValue::Kind::kNull, {}}}; }

bool PlainCell(Format format, std::string_view text) {
    switch (format) {
        case Format::kCsv:
            return sources::CsvFieldIsPlain(text);
        case Format::kJson:
            return sources::TomlStringIsPlain(text);
        case Format::kTable:
            break;
    }
    return true;
}

ResultWriter::ResultWriter(std::ostream& out, std::ostream& notices, Format format)
    : out_(out), notices_(notices), format_(format) {}

void ResultWriter::SetColumns(std::vector<std::string> columns,
                              std::vector<std::string> tableColumns) {
    table_.columns = tableColumns.empty() ? columns : std::move(tableColumns);
    columns_ = std::move(columns);
    jsonNames_.clear();
    for (const auto& column : columns_) jsonNames_.push_back(JsonString(column));
}

void ResultWriter::StartRecord(bool fieldNames) {
    ++records_;
    if (records_ > 1) {
        if (format_ == Format::kJson) Put(",\n    ");
        return;
    }
    if (format_ == Format::kCsv) {
        // RFC 4180: CR LF after every record, the header first.
        std::vector<std::string> header;
        for (const auto& column : columns_) header.push_back(fieldNames ? CsvName(column) : column);
        Put(sources::CsvLine(header));
        Put("\r\n");
    } else if (format_ == Format::kJson) {
        Put("{\n  \"results\": [\n    ");
    }
}

void ResultWriter::WriteCells(const Cells& cells) {
    CellViews views;
    views.reserve(cells.size());
    for (const auto& cell : cells) {
        views.push_back(cell ? std::optional<std::string_view>(*cell) : std::nullopt);
    }
    WriteCells(views);
}

void ResultWriter::WriteCells(const CellViews& cells) {
    StartRecord(false);
    switch (format_) {
        case Format::kTable: {
            std::vector<std::string> row;
            row.reserve(cells.size());
            for (const auto& cell : cells) row.emplace_back(cell.value_or(std::string_view()));
            table_.rows.push_back(std::move(row));
            return;
        }
        case Format::kCsv:
            WriteCsvCells(cells);
            return;
        case Format::kJson:
            break;
    }
    Put("{");
    bool first = true;
    for (std::size_t c = 0; c < cells.size() && c < columns_.size(); ++c) {
        if (!cells[c]) continue;
        Put(first ? "" : ", ");
        Put(jsonNames_[c]);
        Put(": ");
        Put(JsonString(*cells[c]));
        first = false;
    }
    Put("}");
}

void ResultWriter::WriteCsvCells(const CellViews& cells) {
    scratch_.clear();
    sources::AppendCsvLine(scratch_, cells);
    scratch_ += "\r\n";
    Put(scratch_);
}

ResultWriter::Piece ResultWriter::AddPiece(std::string& store, std::string_view text) {
    const Piece piece{store.size(), text.size()};
    store.append(text);
    store.append(PieceRoom(text.size()) - text.size(), '\0');
    return piece;
}

ResultWriter::ReadyText ResultWriter::MakeReady(std::string_view text) {
    const Piece piece = AddPiece(ready_, text);
    ReadyText ready;
    ready.at_ = piece.at;
    ready.size_ = piece.size;
    ready.plain_ = !text.empty() && text.size() <= kBlockBytes / 8 && PlainCell(format_, text);
    return ready;
}

void ResultWriter::StartFamily(const FamilyCells& cells, std::size_t varying,
                               std::string_view partHead, std::string_view partTail) {
    family_ = &cells;
    varying_ = varying;
    partHead_ = partHead;
    partTail_ = partTail;
    // A part number of a plain head, a plain code and a plain tail is plain: its first
    // and last characters are theirs, and none has a character to quote or escape. (Some
    // plain numbers have a head or tail that is not plain alone: they are written whole.)
    familyPlain_ = format_ != Format::kTable && varying < columns_.size() &&
                   PlainCell(format_, partHead) && PlainCell(format_, partTail);
    if (!familyPlain_) return;
    MakePieces(cells);
    memberRoom_ =
        PieceRoom(nextMember_.size) + PieceRoom(betweenCells_.size) + PieceRoom(afterCell_.size);
    // A family too wide for a block is written member by member as any record.
    if (memberRoom_ > kBlockBytes / 2) familyPlain_ = false;
}

namespace {

// Text put together in room taken ahead: the pieces of a family's record are made of many
// short texts, one after the other.
class PieceText {
  public:
    explicit PieceText(char* room) : room_(room), at_(room), start_(room) {}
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
    // The piece since the last one, and the room to read past its end, as CopyPiece does.
    template <typename Piece>
    Piece End(std::size_t pieceRoom(std::size_t)) {
        const Piece piece{static_cast<std::size_t>(start_ - room_),
                          static_cast<std::size_t>(at_ - start_)};
        at_ = start_ + pieceRoom(piece.size);
        start_ = at_;
        return piece;
    }

  private:
    char* room_;
    char* at_;
    char* start_;
};

}  // namespace

void ResultWriter::MakePieces(const FamilyCells& cells) {
    const bool csv = format_ == Format::kCsv;
    const std::size_t width = csv ? cells.size() : std::min(cells.size(), columns_.size());
    // The room it can take: each cell at most a block, or escaped with a quote each way,
    // or with a JSON escape of six characters for each byte, and a JSON cell with its name
    // and its separators; the record's start twice, and a block after each of the four
    // pieces and after the last text.
    const std::size_t start = partHead_.size() + (csv ? 0 : jsonNames_[0].size() + 16);
    std::size_t room =
        2 * start + partTail_.size() + jsonNames_[varying_].size() + 32 + 5 * kPieceStep;
    for (std::size_t c = 1; c < width; ++c) {
        const FamilyCell& cell = cells[c];
        room += 1;
        if (!cell.text) continue;
        room += (cell.plain && cell.inBlock ? kCopyBlock : (csv ? 2 : 6) * cell.text->size() + 2) +
                (csv ? 0 : jsonNames_[c].size() + 6);
    }
    if (pieces_.size() < room) pieces_.resize(room);
    PieceText text(pieces_.data());
    const auto addCell = [&](const FamilyCell& cell) {
        if (!cell.plain) {
            if (csv) {
                scratch_.clear();
                sources::AppendCsvField(scratch_, *cell.text);
                text.Add(scratch_);
            } else {
                text.Add(JsonString(*cell.text));
            }
            return;
        }
        if (!csv) text.Add('"');
        if (cell.inBlock) {
            text.AddInBlock(*cell.text);
        } else {
            text.Add(*cell.text);
        }
        if (!csv) text.Add('"');
    };
    const auto addCells = [&](std::size_t from, std::size_t to) {
        for (std::size_t c = from; c < to && c < width; ++c) {
            const FamilyCell& cell = cells[c];
            if (csv) {
                text.Add(',');
            } else if (cell.text) {
                text.Add(", ");
                text.Add(jsonNames_[c]);
                text.Add(": ");
            }
            if (cell.text) addCell(cell);
        }
    };
    const auto addStart = [&] {
        if (!csv) {
            text.Add('{');
            text.Add(jsonNames_[0]);
            text.Add(": \"");
        }
        text.Add(partHead_);
    };
    addStart();
    beforePart_ = text.End<Piece>(PieceRoom);
    if (!csv) text.Add(",\n    ");
    addStart();
    nextMember_ = text.End<Piece>(PieceRoom);
    text.Add(partTail_);
    if (!csv) text.Add('"');
    addCells(1, varying_);
    if (csv) {
        text.Add(',');
    } else {
        text.Add(", ");
        text.Add(jsonNames_[varying_]);
        text.Add(": \"");
    }
    betweenCells_ = text.End<Piece>(PieceRoom);
    if (!csv) text.Add('"');
    addCells(varying_ + 1, cells.size());
    text.Add(csv ? "\r\n" : "}");
    afterCell_ = text.End<Piece>(PieceRoom);
}

void ResultWriter::WriteMembers(std::span<const Member> members) {
    for (std::size_t m = 0; m < members.size();) {
        // The first record begins the output, and a member that is not plain needs its
        // cells escaped: written as any record.
        const Member& first = members[m];
        if (!familyPlain_ || !first.partText->plain_ || !first.cell->plain_ || records_ == 0) {
            WriteMember(Text(*first.partText), Text(*first.cell));
            ++m;
            continue;
        }
        // The plain members from here, copied together from their pieces. Everything is
        // read into locals first: the bytes written may alias it all.
        const char* pieces = pieces_.data();
        const char* ready = ready_.data();
        const Piece start = nextMember_, between = betweenCells_, after = afterCell_;
        const std::size_t memberRoom = memberRoom_;
        char* const block = block_.data();
        const std::size_t blockSize = block_.size();
        std::size_t used = blockUsed_;
        std::size_t written = 0;
        for (; m < members.size(); ++m, ++written) {
            const ReadyText& partText = *members[m].partText;
            const ReadyText& cell = *members[m].cell;
            if (!partText.plain_ || !cell.plain_) break;
            const std::size_t room = memberRoom + PieceRoom(partText.size_) + PieceRoom(cell.size_);
            if (used + room > blockSize) {
                blockUsed_ = used;
                Flush();
                used = 0;
            }
            char* to = CopyPiece(block + used, pieces + start.at, start.size);
            to = CopyPiece(to, ready + partText.at_, partText.size_);
            to = CopyPiece(to, pieces + between.at, between.size);
            to = CopyPiece(to, ready + cell.at_, cell.size_);
            to = CopyPiece(to, pieces + after.at, after.size);
            used = static_cast<std::size_t>(to - block);
        }
        blockUsed_ = used;
        records_ += written;
    }
}

void ResultWriter::WriteMember(std::string_view partText, std::string_view cell) {
    if (familyPlain_ && !partText.empty() && PlainCell(format_, partText) &&
        PlainCell(format_, cell)) {
        StartRecord(false);
        const auto piece = [&](Piece p) { return std::string_view(pieces_).substr(p.at, p.size); };
        Put(piece(beforePart_));
        Put(partText);
        Put(piece(betweenCells_));
        Put(cell);
        Put(piece(afterCell_));
        return;
    }
    const FamilyCells& cells = *family_;
    whole_.resize(cells.size());
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (cells[c].text) {
            whole_[c].emplace(*cells[c].text);
        } else {
            whole_[c].reset();
        }
    }
    whole_[0].emplace(partHead_).append(partText).append(partTail_);
    whole_[varying_].emplace(cell);
    WriteCells(whole_);
}

void ResultWriter::WriteRecord(const Record& record, std::vector<std::string> tableRow) {
    StartRecord(true);
    switch (format_) {
        case Format::kTable:
            table_.rows.push_back(std::move(tableRow));
            return;
        case Format::kCsv: {
            std::vector<std::string> line;
            for (const auto& column : columns_) {
                const auto field = std::find_if(record.begin(), record.end(),
                                                [&](const Field& f) { return f.name == column; });
                line.push_back(field == record.end() ? std::string() : CellText(field->value));
            }
            Put(sources::CsvLine(line));
            Put("\r\n");
            return;
        }
        case Format::kJson:
            Put(JsonObject(record));
            return;
    }
}

void ResultWriter::Notice(const std::string& text) {
    if (format_ == Format::kJson) {
        jsonNotices_.push_back(text);
    } else {
        notices_ << "kestravon-query: " << text << '\n';
    }
}

void ResultWriter::DamagedFileNotice(std::string_view fileName, const std::string& text) {
    if (std::find(damagedFiles_.begin(), damagedFiles_.end(), fileName) != damagedFiles_.end()) {
        return;
    }
    damagedFiles_.emplace_back(fileName);
    Notice(text);
}

void ResultWriter::AddSection(std::string name, std::vector<Record> records) {
    sections_.emplace_back(std::move(name), std::move(records));
}

void ResultWriter::Put(std::string_view text) {
    if (blockUsed_ + text.size() > block_.size()) {
        Flush();
        if (text.size() > block_.size()) {
            out_.write(text.data(), static_cast<std::streamsize>(text.size()));
            return;
        }
    }
    if (text.empty()) return;  // an empty view may point nowhere
    std::memcpy(block_.data() + blockUsed_, text.data(), text.size());
    blockUsed_ += text.size();
}

void ResultWriter::Flush() {
    out_.write(block_.data(), static_cast<std::streamsize>(blockUsed_));
    blockUsed_ = 0;
}

void ResultWriter::Finish() {
    if (records_ == 0) {
        // No document to hold them.
        for (const auto& text : jsonNotices_) notices_ << "kestravon-query: " << text << '\n';
        jsonNotices_.clear();
        return;
    }
    if (format_ == Format::kTable) {
        WriteTable(out_, table_);
        return;
    }
    if (format_ != Format::kJson) {
        Flush();
        return;
    }
    Put("\n  ],\n");
    for (const auto& [name, records] : sections_) {
        Put("  ");
        Put(JsonString(name));
        Put(": [");
        for (std::size_t r = 0; r < records.size(); ++r) {
            Put(r == 0 ? "\n    " : ",\n    ");
            Put(JsonObject(records[r]));
        }
        Put(records.empty() ? "],\n" : "\n  ],\n");
    }
    Put("  \"notices\": [");
    for (std::size_t k = 0; k < jsonNotices_.size(); ++k) {
        Put(k == 0 ? "" : ", ");
        Put(JsonString(jsonNotices_[k]));
    }
    Put("]\n}\n");
    Flush();
}

}  // namespace kestravon::query
