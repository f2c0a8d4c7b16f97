/*
 * Writes a text the way each output format wants it. PlainCell and FieldText switch over the same
 * formats and agree: CSV asks the CSV helpers, JSON the quoted-string helpers, and the table takes
 * a text unchanged. JsonValueFrame builds the text on either side of a value, so the value itself
 * can be put in between later.
 */
#include "query/format_text.h"

#include <algorithm>

#include "sources/csv.h"
#include "sources/quoted_string.h"

namespace kestravon::query {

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

// A TOML basic string escapes exactly as JSON needs: quotes, backslashes and control
// characters (as \uXXXX); everything else, UTF-8 included, stays as it is.
std::string JsonString(std::string_view text) { return sources::TomlString(text); }

std::string FieldText(Format format, std::string_view text) {
    switch (format) {
        case Format::kCsv: {
            std::string field;
            sources::AppendCsvField(field, text);
            return field;
        }
        case Format::kJson:
            return JsonString(text);
        case Format::kTable:
            break;
    }
    return std::string(text);
}

ValueFrame JsonValueFrame(std::string_view heading, std::string_view unit) {
    return {"{\"heading\": " + JsonString(heading) + ", \"value\": ",
            ", \"unit\": " + JsonString(unit) + "}"};
}

std::string CsvHeader(std::string_view name) {
    // The prefix goes before the dots are replaced, so "values.power" gives power and not
    // values_power, while "a.b" gives a_b.
    std::string header(name.starts_with(kValuesPrefix) ? name.substr(kValuesPrefix.size()) : name);
    std::replace(header.begin(), header.end(), '.', '_');
    return header;
}

}  // namespace kestravon::query
