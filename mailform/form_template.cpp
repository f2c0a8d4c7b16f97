#include "mailform/form_template.h"

#include "console/text_lines.h"

namespace kestravon::mailform {

std::vector<std::string> readFormLines(console::TextFile& file) {
    std::vector<std::string> lines;
    while (lines.size() < kMaxFormLines && !file.atEnd()) {
        lines.push_back(file.readLine(kFormLineLength));
    }
    return lines;
}

std::vector<std::string> readFormLines(const console::CatalogDir& dir, std::string_view name) {
    auto file = console::TextFile::open(dir, name);
    if (!file) return {};
    return readFormLines(*file);
}

std::vector<std::string> formLinesFromBytes(std::string_view bytes) {
    return console::splitTextLines(bytes, kFormLineLength, kMaxFormLines);
}

std::vector<std::string> screenLines(const std::vector<std::string>& formLines) {
    std::vector<std::string> lines;
    for (const auto& line : formLines) {
        if (!isPrintOnlyLine(line)) lines.push_back(line);
    }
    return lines;
}

std::vector<FormField> ScanFormFields(std::vector<std::string>& formLines) {
    std::vector<FormField> fields;
    for (std::size_t i = 0; i < formLines.size(); ++i) {
        std::string& line = formLines[i];
        if (isPrintOnlyLine(line)) continue;
        for (std::size_t a = line.find(kFieldMark);
             a != std::string::npos && fields.size() < kMaxFormFields; a = line.find(kFieldMark)) {
            FormField field;
            field.FieldRow = static_cast<std::uint8_t>(i + 2);
            field.FieldCol = static_cast<std::uint8_t>(a + 3);  // 1-based position + 2
            std::size_t end = a;
            while (end < line.size() && line[end] == kFieldMark) line[end++] = ' ';
            field.FieldWidth = static_cast<std::uint8_t>(end - a);
            fields.push_back(std::move(field));
        }
    }
    return fields;
}

}  // namespace kestravon::mailform
