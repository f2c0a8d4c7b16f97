#include "query/result_writer.h"

#include <algorithm>

#include "sources/csv.h"
#include "sources/quoted_string.h"

namespace kestravon::query {

namespace {

// A TOML basic string escapes exactly as JSON needs: quotes, backslashes and control
// characters (as \uXXXX); everything else, UTF-8 included, stays as it is.
std::string jsonString(const std::string& text) { return sources::tomlString(text); }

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

ResultWriter::ResultWriter(std::ostream& out, std::ostream& notices, Format format)
    : out_(out), notices_(notices), format_(format) {}

void ResultWriter::setColumns(std::vector<std::string> columns,
                              std::vector<std::string> tableColumns) {
    table_.columns = tableColumns.empty() ? columns : std::move(tableColumns);
    columns_ = std::move(columns);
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
        put(sources::csvLine(header));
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
    lastCells_.resize(cells.size());
    for (std::size_t c = 0; c < cells.size(); ++c) {
        lastCells_[c] = cells[c] ? std::optional<std::string>(*cells[c]) : std::nullopt;
    }
    put("{");
    bool first = true;
    for (std::size_t c = 0; c < cells.size() && c < columns_.size(); ++c) {
        if (!cells[c]) continue;
        put(first ? "" : ", ");
        put(jsonString(columns_[c]));
        put(": ");
        put(jsonString(std::string(*cells[c])));
        first = false;
    }
    put("}");
}

void ResultWriter::writeCsvCells(const CellViews& cells) {
    line_.clear();
    cellEnds_.resize(cells.size());
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c > 0) line_.push_back(',');
        if (cells[c]) sources::appendCsvField(line_, *cells[c]);
        cellEnds_[c] = line_.size();
    }
    if (line_.empty()) {
        line_ = "\"\"";  // one empty field would read as a blank line
        cellEnds_.assign(1, line_.size());
    }
    line_ += "\r\n";
    put(line_);
}

void ResultWriter::writeChangedCells(const ChangedCells& changed) {
    switch (format_) {
        case Format::kTable: {
            auto row = table_.rows.back();
            for (const auto& [c, text] : changed) row[c] = text;
            startRecord(false);
            table_.rows.push_back(std::move(row));
            return;
        }
        case Format::kJson: {
            Cells cells = lastCells_;
            for (const auto& [c, text] : changed) cells[c] = std::string(text);
            writeCells(cells);
            return;
        }
        case Format::kCsv:
            break;
    }
    startRecord(false);
    // The line before, its changed cells written anew; the cells after each one move by as
    // much as the line has grown or shrunk so far.
    std::vector<std::size_t>& before = spareEnds_;
    before.swap(cellEnds_);
    cellEnds_.resize(before.size());
    std::string& line = spareLine_;
    line.clear();
    std::size_t from = 0;  // in the line before
    std::ptrdiff_t shift = 0;
    std::size_t next = 0;  // the first cell whose end is not set yet
    const auto moved = [&](std::size_t end) {
        return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(end) + shift);
    };
    for (const auto& [c, text] : changed) {
        const std::size_t start = c == 0 ? 0 : before[c - 1] + 1;
        line.append(line_, from, start - from);
        sources::appendCsvField(line, text);
        for (; next < c; ++next) cellEnds_[next] = moved(before[next]);
        cellEnds_[c] = line.size();
        shift = static_cast<std::ptrdiff_t>(line.size()) - static_cast<std::ptrdiff_t>(before[c]);
        next = c + 1;
        from = before[c];
    }
    for (; next < cellEnds_.size(); ++next) cellEnds_[next] = moved(before[next]);
    line.append(line_, from, std::string::npos);
    line_.swap(line);
    put(line_);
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
            put(sources::csvLine(line));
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
    pending_.append(text);
    if (pending_.size() >= kPendingBytes) flush();
}

void ResultWriter::flush() {
    out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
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
