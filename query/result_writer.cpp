/*
 * Writes a command's results as a table, CSV or JSON. CSV and JSON text goes out through a shared
 * block as the records arrive, while table rows are kept until Finish lays them out. Columns must
 * be set before the first record, because that record makes StartDocument write the CSV header
 * from them. Records come as cells, as named fields or as members of a family, and all are counted
 * in records_, which decides the commas and, with nothingFound_, whether Finish writes a document.
 */
#include "query/result_writer.h"

#include <algorithm>

#include "sources/csv.h"

namespace kestravon::query {

namespace {

// A field's value in one CSV cell: a list of texts one a line, numbers apart by spaces; a
// part's value alone.
std::string CellText(const FieldValue& value) {
    // The items of a part's value are heading, value and unit, in that order; CSV has room for the
    // value alone.
    if (value.kind == FieldValue::Kind::kPartValue) return value.items[1];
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
        case FieldValue::Kind::kPartValue: {
            // The heading and unit make the text around the value; the number flag decides whether
            // the value stands bare or quoted.
            const ValueFrame frame = JsonValueFrame(value.items[0], value.items[2]);
            return frame.before + (value.number ? value.items[1] : JsonString(value.items[1])) +
                   frame.after;
        }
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

// A field's place in the JSON object: a part's value is in "values".
std::vector<std::string> PathOf(const std::string& name) {
    // The prefix less its last character names the object, and what follows stays one name even if
    // it holds a dot.
    if (name.starts_with(kValuesPrefix)) {
        return {std::string(kValuesPrefix.substr(0, kValuesPrefix.size() - 1)),
                name.substr(kValuesPrefix.size())};
    }
    return SplitText(name, '.');
}

// One JSON object on one line; the fields of a nested object follow each other.
std::string JsonObject(const Record& record) {
    // Fields a.b, a.c and d give {"a": {"b": 1, "c": 2}, "d": 3}. An object is closed as soon as a
    // field outside it comes, so the fields of one object must be adjacent in the record, or its
    // name would appear twice.
    std::string text = "{";
    std::vector<std::string> open;  // the nested objects entered
    bool first = true;
    for (const auto& field : record) {
        const auto path = PathOf(field.name);
        std::size_t shared = 0;
        // The last piece of the path is the field's own name, so it is never matched against an
        // open object.
        while (shared < open.size() && shared + 1 < path.size() && open[shared] == path[shared])
            ++shared;
        while (open.size() > shared) {
            text += "}";
            open.pop_back();
        }
        for (std::size_t k = shared; k + 1 < path.size(); ++k) {
            text += (first ? "" : ", ") + JsonString(path[k]) + ": {";
            // The first field inside a new object takes no comma. Once a field is written the flag
            // is false again, which also gives the comma after a closed object.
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

// CellText and JsonValue read the three items by position, so their order must stay. The closing
// true marks a number, which JSON writes without quotes; PartTextField does not set it.
Field PartValueField(const std::string& name, std::string heading, const selection::Real6& value,
                     std::string unit) {
    return {std::string(kValuesPrefix) + name,
            {FieldValue::Kind::kPartValue,
             {std::move(heading), value.ToDecimalText(), std::move(unit)},
             true}};
}

Field PartTextField(const std::string& name, std::string heading, std::string text,
                    std::string unit) {
    return {std::string(kValuesPrefix) + name,
            {FieldValue::Kind::kPartValue, {std::move(heading), std::move(text), std::move(unit)}}};
}

// The table is written to stream_ directly; the other formats go through out_, which pieces_
// shares so that copied members and other text stay in order.
ResultWriter::ResultWriter(std::ostream& out, std::ostream& notices, Format format)
    : stream_(out), out_(out), notices_(notices), format_(format), pieces_(format, out_) {}

void ResultWriter::SetColumns(std::vector<std::string> columns,
                              std::vector<std::string> tableColumns) {
    // The columns are copied here before they are moved below; the names are quoted for JSON once,
    // not again for every record.
    table_.columns = tableColumns.empty() ? columns : std::move(tableColumns);
    columns_ = std::move(columns);
    jsonNames_.clear();
    for (const auto& column : columns_) jsonNames_.push_back(JsonString(column));
    pieces_.SetColumns(columns_);
}

void ResultWriter::StartDocument() {
    // Run by every record and again by Finish, so the opening must be written once only.
    if (started_) return;
    started_ = true;
    if (format_ == Format::kJson) {
        Put("{\n  \"version\": " + std::to_string(kDocumentVersion) + ",\n  \"results\": [");
    } else if (format_ == Format::kCsv) {
        // RFC 4180: CR LF after every record, the header first.
        std::vector<std::string> header;
        for (const auto& column : columns_) header.push_back(CsvHeader(column));
        Put(sources::CsvLine(header));
        Put("\r\n");
    }
}

void ResultWriter::StartRecord() {
    StartDocument();
    ++records_;
    // The record is already counted, so the first one sees 1 and gets no comma.
    if (format_ == Format::kJson) Put(records_ > 1 ? ",\n    " : "\n    ");
}

void ResultWriter::WriteCells(const Cells& cells) {
    // The views point into the caller's cells and are used only during this call.
    CellViews views;
    views.reserve(cells.size());
    for (const auto& cell : cells) {
        views.push_back(cell ? std::optional<std::string_view>(*cell) : std::nullopt);
    }
    WriteCells(views);
}

void ResultWriter::WriteCells(const CellViews& cells) {
    StartRecord();
    switch (format_) {
        case Format::kTable: {
            std::vector<std::string> row;
            row.reserve(cells.size());
            for (const auto& cell : cells) row.emplace_back(cell.value_or(std::string_view()));
            table_.rows.push_back(std::move(row));
            return;
        }
        case Format::kCsv:
            scratch_.clear();
            sources::AppendCsvLine(scratch_, cells);
            scratch_ += "\r\n";
            Put(scratch_);
            return;
        case Format::kJson:
            break;
    }
    Put("{");
    bool first = true;
    for (std::size_t c = 0; c < cells.size() && c < columns_.size(); ++c) {
        // An absent cell is left out of the JSON object, while the table shows it as empty text.
        if (!cells[c]) continue;
        Put(first ? "" : ", ");
        Put(jsonNames_[c]);
        Put(": ");
        Put(JsonString(*cells[c]));
        first = false;
    }
    Put("}");
}

void ResultWriter::StartFamily(const FamilyStart& family) {
    // Keeps a pointer into the caller's family, which must therefore outlive the writing of its
    // members.
    family_ = &family.cells;
    varying_ = family.varying;
    partHead_ = family.partHead;
    partTail_ = family.partTail;
    if (format_ != Format::kTable) pieces_.Start(family);
}

void ResultWriter::WriteMembers(std::span<const Member> members) {
    for (std::size_t m = 0; m < members.size();) {
        // The first record begins the output, and a member that is not plain needs its
        // part number quoted or escaped: written alone.
        if (format_ == Format::kTable || records_ == 0 || !pieces_.Copies(members[m])) {
            WriteMember(Text(*members[m].partText), Text(*members[m].cell));
            ++m;
            continue;
        }
        // Copied members bypass StartRecord, so they are counted here. If three plain members open
        // the output, the first goes through WriteMember and makes records_ 1; copying the other
        // two makes it 3. At least one must be copied, or the loop would not advance.
        const std::size_t written = pieces_.CopyMembers(members.subspan(m));
        records_ += written;
        m += written;
    }
}

void ResultWriter::WriteMember(std::string_view partText, std::string_view cell) {
    if (format_ != Format::kTable) {
        StartRecord();
        pieces_.WriteMember(partText, cell);
        return;
    }
    StartRecord();
    const FamilyCells& cells = *family_;
    std::vector<std::string> row(cells.size());
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (cells[c].text) row[c] = *cells[c].text;
    }
    // The family's cells are filled in first, then the two that differ by member are replaced:
    // "K10P-", "103" and "-L" make K10P-103-L.
    row[0].assign(partHead_).append(partText).append(partTail_);
    row[varying_] = cell;
    table_.rows.push_back(std::move(row));
}

void ResultWriter::WriteRecord(const Record& record, std::vector<std::string> tableRow) {
    StartRecord();
    switch (format_) {
        case Format::kTable:
            table_.rows.push_back(std::move(tableRow));
            return;
        case Format::kCsv: {
            std::vector<std::string> line;
            // The columns set the order, not the record: a field the record lacks becomes an empty
            // cell, and a field without a column is dropped. JSON takes the record's own fields
            // and order.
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
    // JSON notices wait for Finish, which puts them in the document; the other formats tell them
    // at once.
    if (format_ == Format::kJson) {
        jsonNotices_.push_back(text);
    } else {
        notices_ << "kestravon-query: " << text << '\n';
    }
}

void ResultWriter::DamagedFileNotice(std::string_view fileName, const std::string& text) {
    // One notice per file name: a later text about the same file is dropped even if it differs.
    if (std::find(damagedFiles_.begin(), damagedFiles_.end(), fileName) != damagedFiles_.end()) {
        return;
    }
    damagedFiles_.emplace_back(fileName);
    Notice(text);
}

void ResultWriter::NothingFound(const std::string& reason) {
    if (format_ != Format::kJson) return;
    // Lets Finish write a JSON document with empty results, the reason among its notices. In the
    // other formats this call does nothing.
    nothingFound_ = true;
    jsonNotices_.push_back(reason);
}

void ResultWriter::AddSection(std::string name, std::vector<Record> records) {
    sections_.emplace_back(std::move(name), std::move(records));
}

void ResultWriter::Finish() {
    // With no records and no reason given, nothing goes to the output, not even the CSV header;
    // JSON notices kept so far go to the notices stream instead.
    if (records_ == 0 && !nothingFound_) {
        // No document to hold them.
        for (const auto& text : jsonNotices_) notices_ << "kestravon-query: " << text << '\n';
        jsonNotices_.clear();
        return;
    }
    if (format_ == Format::kTable) {
        WriteTable(stream_, table_);
        return;
    }
    if (format_ != Format::kJson) {
        out_.Flush();
        return;
    }
    // Needed when nothing was found, as no record has opened the document; otherwise it returns at
    // once.
    StartDocument();
    Put(records_ == 0 ? "],\n" : "\n  ],\n");
    // Sections are written in JSON alone, in the order they were added, between the results and
    // the notices.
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
    out_.Flush();
}

}  // namespace kestravon::query
