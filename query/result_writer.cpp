#include "query/result_writer.h"

#include <algorithm>
#include <cstring>

#include "tools/csv.h"
#include "tools/toml_source.h"

namespace kestravon::query {

namespace {

// A TOML basic string escapes exactly as JSON needs: quotes, backslashes and control
// characters (as \uXXXX); everything else, UTF-8 included, stays as it is.
std::string jsonString(std::string_view text) { return tools::tomlString(text); }

std::string csvName(std::string name) {
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

// A field's value in one CSV cell: a list of texts one a line, numbers apart by spaces.
std::string cellText(const FieldValue& value) {
    const bool lines = value.kind == FieldValue::Kind::kTextList;
    std::string text;
    for (std::size_t i = 0; i < value.items.size(); ++i) {
        if (i > 0) text += lines ? "\n" : " ";
        text += value.items[i];
    }
    return text;
}

std::string jsonValue(const FieldValue& value) {
    switch (value.kind) {
        case FieldValue::Kind::kText:
            return jsonString(value.items.front());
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
        text += (i == 0 ? "" : ", ") + (texts ? jsonString(value.items[i]) : value.items[i]);
    }
    return text + "]";
}

std::vector<std::string> pathOf(const std::string& name) { return splitText(name, '.'); }

// One JSON object on one line; the fields of a nested object follow each other.
std::string jsonObject(const Record& record) {
    std::string text = "{";
    std::vector<std::string> open;  // the nested objects entered
    bool first = true;
    for (const auto& field : record) {
        const auto path = pathOf(field.name);
        std::size_t shared = 0;
        while (shared < open.size() && shared + 1 < path.size() && open[shared] == path[shared])
            ++shared;
        while (open.size() > shared) {
            text += "}";
            open.pop_back();
        }
        for (std::size_t k = shared; k + 1 < path.size(); ++k) {
            text += (first ? "" : ", ") + jsonString(path[k]) + ": {";
            first = true;
            open.push_back(path[k]);
        }
        text += (first ? "" : ", ") + jsonString(path.back()) + ": " + jsonValue(field.value);
        first = false;
    }
    return text + std::string(open.size(), '}') + "}";
}

}  // namespace

Field textField(std::string name, std::string text) {
    return {std::move(name), {FieldValue::Kind::kText, {std::move(text)}}};
}

Field numberField(std::string name, const selection::Real6& number) {
    return {std::move(name), {FieldValue::Kind::kNumber, {number.toDecimalText()}}};
}

Field countField(std::string name, long long count) {
    return {std::move(name), {FieldValue::Kind::kNumber, {std::to_string(count)}}};
}

Field textListField(std::string name, std::vector<std::string> texts) {
    return {std::move(name), {FieldValue::Kind::kTextList, std::move(texts)}};
}

Field numberListField(std::string name, const std::vector<selection::Real6>& numbers) {
    FieldValue value{FieldValue::Kind::kNumberList, {}};
    for (const auto& number : numbers) value.items.push_back(number.toDecimalText());
    return {std::move(name), std::move(value)};
}

Field nullField(std::string name) { return {std::move(name), {FieldValue::Kind::kNull, {}}}; }

bool plainCell(Format format, std::string_view text) {
    switch (format) {
        case Format::kCsv:
            return tools::csvFieldIsPlain(text);
        case Format::kJson:
            return tools::tomlStringIsPlain(text);
        case Format::kTable:
            break;
    }
    return true;
}

ResultWriter::ResultWriter(std::ostream& out, std::ostream& notices, Format format)
    : out_(out), notices_(notices), format_(format) {}

void ResultWriter::setColumns(std::vector<std::string> columns,
                              std::vector<std::string> tableColumns) {
    table_.columns = tableColumns.empty() ? columns : std::move(tableColumns);
    columns_ = std::move(columns);
    jsonNames_.clear();
    for (const auto& column : columns_) jsonNames_.push_back(jsonString(column));
}

void ResultWriter::startRecord(bool fieldNames) {
    ++records_;
    if (records_ > 1) {
        if (format_ == Format::kJson) put(",\n    ");
        return;
    }
    if (format_ == Format::kCsv) {
        // RFC 4180: CR LF after every record, the header first.
        std::vector<std::string> header;
        for (const auto& column : columns_) header.push_back(fieldNames ? csvName(column) : column);
        put(tools::csvLine(header));
        put("\r\n");
    } else if (format_ == Format::kJson) {
        put("{\n  \"results\": [\n    ");
    }
}

void ResultWriter::writeCells(const Cells& cells) {
    CellViews views;
    views.reserve(cells.size());
    for (const auto& cell : cells) {
        views.push_back(cell ? std::optional<std::string_view>(*cell) : std::nullopt);
    }
    writeCells(views);
}

void ResultWriter::writeCells(const CellViews& cells) {
    startRecord(false);
    switch (format_) {
        case Format::kTable: {
            std::vector<std::string> row;
            row.reserve(cells.size());
            for (const auto& cell : cells) row.emplace_back(cell.value_or(std::string_view()));
            table_.rows.push_back(std::move(row));
            return;
        }
        case Format::kCsv:
            writeCsvCells(cells);
            return;
        case Format::kJson:
            break;
    }
    put("{");
    bool first = true;
    for (std::size_t c = 0; c < cells.size() && c < columns_.size(); ++c) {
        if (!cells[c]) continue;
        put(first ? "" : ", ");
        put(jsonNames_[c]);
        put(": ");
        put(jsonString(*cells[c]));
        first = false;
    }
    put("}");
}

void ResultWriter::writeCsvCells(const CellViews& cells) {
    std::string& line = scratch_;
    line.clear();
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c > 0) line.push_back(',');
        if (cells[c]) tools::appendCsvField(line, *cells[c]);
    }
    if (line.empty()) line = "\"\"";  // one empty field would read as a blank line
    line += "\r\n";
    put(line);
}

ResultWriter::Piece ResultWriter::addPiece(std::string& store, std::string_view text) {
    const Piece piece{store.size(), text.size()};
    store.append(text);
    store.append(pieceRoom(text.size()) - text.size(), '\0');
    return piece;
}

char* ResultWriter::copyPiece(char* to, const std::string& store, Piece piece) {
    const char* from = store.data() + piece.at;
    std::memcpy(to, from, kPieceStep);
    for (std::size_t at = kPieceStep; at < piece.size; at += kPieceStep) {
        std::memcpy(to + at, from + at, kPieceStep);
    }
    return to + piece.size;
}

ResultWriter::ReadyText ResultWriter::readyText(std::string_view text) {
    const Piece piece = addPiece(ready_, text);
    ReadyText ready;
    ready.at_ = piece.at;
    ready.size_ = piece.size;
    ready.plain_ = !text.empty() && text.size() <= kBlockBytes / 8 && plainCell(format_, text);
    return ready;
}

void ResultWriter::startFamily(const CellViews& cells, std::size_t varying,
                               std::string_view partHead, std::string_view partTail,
                               bool cellsPlain) {
    family_ = cells;
    varying_ = varying;
    partHead_.assign(partHead);
    partTail_.assign(partTail);
    // Any part text that is plain and not empty keeps the part number plain when "0" does.
    scratch_.assign(partHead).append("0").append(partTail);
    familyPlain_ = format_ != Format::kTable && varying < columns_.size() &&
                   plainCell(format_, scratch_);
    if (!familyPlain_) return;
    pieces_.clear();
    if (format_ == Format::kCsv) {
        makeCsvPieces(cells, cellsPlain);
    } else {
        makeJsonPieces(cells, cellsPlain);
    }
    memberRoom_ = pieceRoom(recordStart_.size) + pieceRoom(beforePart_.size) +
                  pieceRoom(betweenCells_.size) + pieceRoom(afterCell_.size);
    // A family too wide for a block is written member by member as any record.
    if (memberRoom_ > kBlockBytes / 2) familyPlain_ = false;
}

void ResultWriter::makeCsvPieces(const CellViews& cells, bool cellsPlain) {
    std::string& text = scratch_;
    const auto piece = [&] {
        const Piece made = addPiece(pieces_, text);
        text.clear();
        return made;
    };
    const auto appendCells = [&](std::size_t from, std::size_t to) {
        for (std::size_t c = from; c < to; ++c) {
            text.push_back(',');
            if (!cells[c]) continue;
            if (cellsPlain) {
                text.append(*cells[c]);
            } else {
                tools::appendCsvField(text, *cells[c]);
            }
        }
    };
    text.clear();
    recordStart_ = piece();
    text.append(partHead_);
    beforePart_ = piece();
    text.append(partTail_);
    appendCells(1, varying_);
    text.push_back(',');
    betweenCells_ = piece();
    appendCells(varying_ + 1, cells.size());
    text.append("\r\n");
    afterCell_ = piece();
}

void ResultWriter::makeJsonPieces(const CellViews& cells, bool cellsPlain) {
    std::string& text = scratch_;
    const auto piece = [&] {
        const Piece made = addPiece(pieces_, text);
        text.clear();
        return made;
    };
    const auto appendCells = [&](std::size_t from, std::size_t to) {
        for (std::size_t c = from; c < to && c < columns_.size(); ++c) {
            if (!cells[c]) continue;
            text.append(", ").append(jsonNames_[c]).append(": ");
            if (cellsPlain) {
                text.append("\"").append(*cells[c]).append("\"");
            } else {
                text.append(jsonString(*cells[c]));
            }
        }
    };
    text.assign(",\n    ");
    recordStart_ = piece();
    text.append("{").append(jsonNames_[0]).append(": \"").append(partHead_);
    beforePart_ = piece();
    text.append(partTail_).append("\"");
    appendCells(1, varying_);
    text.append(", ").append(jsonNames_[varying_]).append(": \"");
    betweenCells_ = piece();
    text.append("\"");
    appendCells(varying_ + 1, cells.size());
    text.append("}");
    afterCell_ = piece();
}

void ResultWriter::writeMember(const ReadyText& partText, const ReadyText& cell) {
    // The first record begins the output: written as any other.
    if (!familyPlain_ || !partText.plain_ || !cell.plain_ || records_ == 0) {
        writeMember(text(partText), text(cell));
        return;
    }
    ++records_;
    const std::size_t room = memberRoom_ + pieceRoom(partText.size_) + pieceRoom(cell.size_);
    if (blockUsed_ + room > block_.size()) flush();
    char* to = block_.data() + blockUsed_;
    to = copyPiece(to, pieces_, recordStart_);
    to = copyPiece(to, pieces_, beforePart_);
    to = copyPiece(to, ready_, {partText.at_, partText.size_});
    to = copyPiece(to, pieces_, betweenCells_);
    to = copyPiece(to, ready_, {cell.at_, cell.size_});
    to = copyPiece(to, pieces_, afterCell_);
    blockUsed_ = static_cast<std::size_t>(to - block_.data());
}

void ResultWriter::writeMember(std::string_view partText, std::string_view cell) {
    if (familyPlain_ && !partText.empty() && plainCell(format_, partText) &&
        plainCell(format_, cell)) {
        startRecord(false);
        const auto piece = [&](Piece p) { return std::string_view(pieces_).substr(p.at, p.size); };
        put(piece(beforePart_));
        put(partText);
        put(piece(betweenCells_));
        put(cell);
        put(piece(afterCell_));
        return;
    }
    const std::string part = partHead_ + std::string(partText) + partTail_;
    family_[0] = part;
    family_[varying_] = cell;
    writeCells(family_);
}

void ResultWriter::writeRecord(const Record& record, std::vector<std::string> tableRow) {
    startRecord(true);
    switch (format_) {
        case Format::kTable:
            table_.rows.push_back(std::move(tableRow));
            return;
        case Format::kCsv: {
            std::vector<std::string> line;
            for (const auto& column : columns_) {
                const auto field = std::find_if(record.begin(), record.end(),
                                                [&](const Field& f) { return f.name == column; });
                line.push_back(field == record.end() ? std::string() : cellText(field->value));
            }
            put(tools::csvLine(line));
            put("\r\n");
            return;
        }
        case Format::kJson:
            put(jsonObject(record));
            return;
    }
}

void ResultWriter::notice(const std::string& text) {
    if (format_ == Format::kJson) {
        jsonNotices_.push_back(text);
    } else {
        notices_ << "kestravon-query: " << text << '\n';
    }
}

void ResultWriter::addSection(std::string name, std::vector<Record> records) {
    sections_.emplace_back(std::move(name), std::move(records));
}

void ResultWriter::put(std::string_view text) {
    if (blockUsed_ + text.size() > block_.size()) {
        flush();
        if (text.size() > block_.size()) {
            out_.write(text.data(), static_cast<std::streamsize>(text.size()));
            return;
        }
    }
    std::memcpy(block_.data() + blockUsed_, text.data(), text.size());
    blockUsed_ += text.size();
}

void ResultWriter::flush() {
    out_.write(block_.data(), static_cast<std::streamsize>(blockUsed_));
    blockUsed_ = 0;
}

void ResultWriter::finish() {
    if (records_ == 0) return;
    if (format_ == Format::kTable) {
        writeTable(out_, table_);
        return;
    }
    if (format_ != Format::kJson) {
        flush();
        return;
    }
    put("\n  ],\n");
    for (const auto& [name, records] : sections_) {
        put("  ");
        put(jsonString(name));
        put(": [");
        for (std::size_t r = 0; r < records.size(); ++r) {
            put(r == 0 ? "\n    " : ",\n    ");
            put(jsonObject(records[r]));
        }
        put(records.empty() ? "],\n" : "\n  ],\n");
    }
    put("  \"notices\": [");
    for (std::size_t k = 0; k < jsonNotices_.size(); ++k) {
        put(k == 0 ? "" : ", ");
        put(jsonString(jsonNotices_[k]));
    }
    put("]\n}\n");
    flush();
}

}  // namespace kestravon::query
