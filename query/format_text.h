#pragma once
// How each output format writes a text, and the names of what it writes: one home for the
// quoting of CSV and the strings of JSON, the names of a part's values and the CSV header
// that a field's name gives.

#include <string>
#include <string_view>

#include "query/command_line.h"

namespace kestravon::query {

// A field whose name begins so is one of a part's values: JSON writes it in the part's
// "values" object, CSV under the name after it ("values.power" is the column power).
inline constexpr std::string_view kValuesPrefix = "values.";

// Whether the format writes the text as it is: no quotes or escapes.
bool PlainCell(Format format, std::string_view text);
// A JSON string.
std::string JsonString(std::string_view text);
// The text as the format writes a text field: quoted where CSV needs it, a JSON string,
// or as it is in the table.
std::string FieldText(Format format, std::string_view text);

// A part's value in JSON is {"heading": ..., "value": ..., "unit": ...}: the text before
// its value and after it.
struct ValueFrame {
    std::string before;
    std::string after;
};
ValueFrame JsonValueFrame(std::string_view heading, std::string_view unit);

// The CSV header of a field or column: a value's name, or the name with "_" for its dots.
std::string CsvHeader(std::string_view name);

}  // namespace kestravon::query
