#pragma once
// The information form template mail.Doc: text lines in which runs of "_" are fields.
// A line with a "^" anywhere is printed but not shown and holds no fields.

#include <cstddef>
#include <cstdint>
#include <optional>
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
// What fits on the screen: the panel at column 2, row 1 shows the screen lines from row 2,
// then a separator, its information line and the bottom frame, all within the text window
// of rows 1-24 (row 25 holds the copyright line), and its right-hand frame and shadow
// within 80 columns. With 20 lines the shadow below the box would fall on row 25 and is
// left off there; the shadow beside it still stands on rows 2-24.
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

inline bool IsPrintOnlyLine(std::string_view line) {
    return line.find(kPrintOnlyMark) != std::string_view::npos;
}

// FormLines: every line of the template, print-only lines included, each cut to 78
// characters. Reading stops after 50 lines; the lines beyond would not fit the table.
std::vector<std::string> ReadFormLines(console::TextFile& file);
std::vector<std::string> ReadFormLines(const console::CatalogDir& dir,
                                       std::string_view name = kFormTemplateName);
// The same from the bytes of a template file (line ends CR, LF or CR LF; 0x1A ends it).
std::vector<std::string> FormLinesFromBytes(std::string_view bytes);

// The screen lines in order, as the form panel shows them (underscores included).
std::vector<std::string> ScreenLines(const std::vector<std::string>& formLines);

// ScanFormFields: finds the fields of every screen line, numbered in line order and left
// to right, and replaces their underscores in formLines by spaces. At most 50 fields;
// the underscores of further runs stay as they are.
std::vector<FormField> ScanFormFields(std::vector<std::string>& formLines);

// A reason the form cannot be shown from a template; line is its line number (from 1),
// 0 for the template as a whole.
struct TemplateProblem {
    std::size_t line = 0;
    std::string text;
    bool operator==(const TemplateProblem&) const = default;
};

// Every limit the template breaks: lines is what the form reads (at most 50 lines, each
// cut to 78 characters), lineCount the number of lines in the file.
std::vector<TemplateProblem> TemplateProblems(const std::vector<std::string>& lines,
                                              std::size_t lineCount);

// The template as the form reads it, or why it cannot.
struct LoadedTemplate {
    std::vector<std::string> lines;
    std::optional<TemplateProblem> problem;  // the first one
};
LoadedTemplate LoadFormTemplate(const console::CatalogDir& dir,
                                std::string_view name = kFormTemplateName);

}  // namespace kestravon::mailform
