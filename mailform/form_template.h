#pragma once
// The information form template mail.Doc: text lines in which runs of "_" are fields.
// A line with a "^" anywhere is printed but not shown and holds no fields.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/files.h"

namespace kestravon::mailform {

inline constexpr std::string_view kFormTemplateName = "mail.Doc";
inline constexpr std::size_t kFormLineLength = 78;  // each line is read up to this
inline constexpr std::size_t kMaxFormLines = 50;
inline constexpr std::size_t kMaxFormFields = 50;
inline constexpr std::size_t kFieldTextCapacity = 80;
// What fits on the screen: the panel shows the screen lines from row 2, inside a frame
// with an information line and a shadow.
inline constexpr std::size_t kMaxScreenLines = 20;
inline constexpr std::size_t kMaxScreenLineLength = 73;
inline constexpr std::size_t kZipCodeField = 10;  // the field that selects the sales contact
inline constexpr char kPrintOnlyMark = '^';
inline constexpr char kFieldMark = '_';

struct FormField {
    std::uint8_t FieldRow = 0;    // screen row: number of its template line + 1
    std::uint8_t FieldCol = 0;    // position of its first "_" + 2
    std::uint8_t FieldWidth = 0;  // number of "_" in the run
    std::string FieldText;        // the entry, never longer than FieldWidth

    bool operator==(const FormField&) const = default;
};

inline bool isPrintOnlyLine(std::string_view line) {
    return line.find(kPrintOnlyMark) != std::string_view::npos;
}

// FormLines: every line of the template, print-only lines included, each cut to 78
// characters. Reading stops after 50 lines; the lines beyond would not fit the table.
std::vector<std::string> readFormLines(console::TextFile& file);
std::vector<std::string> readFormLines(const console::CatalogDir& dir,
                                       std::string_view name = kFormTemplateName);
// The same from the bytes of a template file (line ends CR, LF or CR LF; 0x1A ends it).
std::vector<std::string> formLinesFromBytes(std::string_view bytes);

// The screen lines in order, as the form panel shows them (underscores included).
std::vector<std::string> screenLines(const std::vector<std::string>& formLines);

// ScanFormFields: finds the fields of every screen line, numbered in line order and left
// to right, and replaces their underscores in formLines by spaces. At most 50 fields;
// the underscores of further runs stay as they are.
std::vector<FormField> ScanFormFields(std::vector<std::string>& formLines);

}  // namespace kestravon::mailform
