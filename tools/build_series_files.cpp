/*
 * Compiles the tabular sources of a catalog: series headers from TOML, and part families, part
 * references, competitor parts and zip prefixes from CSV. The functions that read a source note
 * the error count, carry on past a bad cell or row so that the rest is checked too, and return a
 * result only if the count has not risen. CompileSeriesIndex has to run first, since its headers
 * give CompileSeriesData the column units and its order gives the self.ref functions their series
 * numbers. Headers and families are returned as structures for the caller to serialise, while the
 * three lookup files are returned as sorted records laid end to end.
 */
#include <algorithm>
#include <map>

#include "lookup/key_text.h"
#include "lookup/lookup_records.h"
#include "selection/standard_values.h"
#include "shell/message_text.h"
#include "sources/catalog_text.h"
#include "sources/csv.h"
#include "sources/quantity.h"
#include "sources/toml_source.h"
#include "tools/build_parts.h"

namespace kestravon::tools::build {

using namespace sources;

using selection::PartRecord;
using selection::Real6;
using selection::SeriesHeader;

namespace {

// A number of the series file: a string with an optional unit, or a whole number.
std::optional<Real6> QuantityField(TomlFields& fields, const toml::table& table,
                                   std::string_view key, std::string_view unit) {
    // An absent key is no error and gives a default Real6; nullopt is kept for a value that was
    // given but refused.
    if (!fields.Has(key)) {
        fields.Utf8(key, false);  // marks the key as known
        return Real6{};
    }
    const toml::node& node = *table.get(key);
    if (node.is_integer()) {
        fields.Integer(key, INT64_MIN, INT64_MAX, false);
        // Goes through decimal text, so no binary floating-point value comes between the source
        // and Real6. The unit plays no part here: min = 5 is read as plain 5, whereas a string
        // such as "2M" is parsed together with the unit.
        return Real6::ParseDecimal(std::to_string(node.as_integer()->get()));
    }
    if (!node.is_string()) {
        fields.Error(node, "\"" + std::string(key) +
                               "\" must be a string such as \"0.25\" or \"2M\" (a TOML "
                               "floating-point number is not exact enough)");
        fields.Utf8(key, false);
        return std::nullopt;
    }
    const auto text = fields.Utf8(key, false);
    const auto parsed = ParseQuantity(*text, unit);
    if (!parsed.value) fields.Error(node, std::string(key) + ": " + parsed.error);
    return parsed.value;
}

// Accepts ASCII digits only, after a minus sign where that is allowed. Empty text, "+5", " 5" and
// a lone "-" all give nullopt, and leading zeros are fine: "099" is 99.
std::optional<long> WholeNumber(std::string_view text, bool allowMinus) {
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (allowMinus && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // The characters are checked before the conversion because std::stol is more lenient: it skips
    // leading blanks, takes a plus sign and stops at the first other character, so "12a" would
    // pass as 12. The limit of 10 counts leading zeros as well.
    if (text.empty() || text.size() > 10 ||
        text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const long value = std::stol(std::string(text));
    return negative ? -value : value;
}

// For names that are joined to a folder to make a file path. Refusing separators, the drive colon
// and ".." keeps the file directly inside that folder.
bool PlainFileName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\:") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

// Records follow each other with no separator or count, so record k, counted from 0, starts at
// byte k * N.
template <std::size_t N>
void Append(std::string& bytes, const std::array<std::uint8_t, N>& record) {
    bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
}

// The text of a cell; columns are the table's, row.fields[index] is of columns[index].
std::optional<std::string> CellText(const CsvRow& row, std::span<const std::string_view> columns,
                                    std::size_t index, std::size_t capacity, FileDiagnostics& d) {
    return CatalogTextAt(row.fields[index], capacity, std::string(columns[index]), row.line, d);
}

// A message about a cell of the column.
std::string InColumn(std::string_view column, const std::string& message) {
    return std::string(column) + ": " + message;
}

}  // namespace

// The order of the [[series]] tables is kept and matters: a table's place, counted from 1, is the
// number by which self.ref names the series. The result is the complete list or nothing, never a
// list with gaps.
std::optional<std::vector<CompiledSeries>> CompileSeriesIndex(const std::filesystem::path& path,
                                                              FileDiagnostics& d) {
    const auto file = ParseTomlFile(path, d);
    if (!file) return std::nullopt;
    // The count covers all sources compiled so far, not just this one, so success is judged by
    // whether it changes and not by whether it is zero.
    const int errorsBefore = d.All().ErrorCount();
    TomlFields top(*file, d, "top level");
    const toml::array* entries = top.Array("series", false);
    top.Finish();
    std::vector<CompiledSeries> series;
    // A file without a series array leaves entries null and gives an empty list, which is a valid
    // result.
    for (std::size_t s = 0; entries && s < entries->size(); ++s) {
        const toml::table* table = entries->get(s)->as_table();
        if (!table) {
            d.ErrorAtLine(LineOf(*entries->get(s)), "each [[series]] must be a table");
            // Skipping an entry would shift the places of those after it, but the error makes the
            // function return nothing in the end. Messages number the series by s, the place in
            // the file, and so stay right.
            continue;
        }
        TomlFields fields(*table, d, "series " + std::to_string(s + 1));
        CompiledSeries compiled;
        SeriesHeader& header = compiled.header;
        header.MechanicalCode = fields.Text("code", SeriesHeader::kCodeCapacity, true).value_or("");
        // Tested only when the key is present, so a missing code does not also get a message about
        // its form.
        if (table->contains("code") && !PlainFileName(header.MechanicalCode)) {
            fields.Error(*table->get("code"),
                         "the code names the data file and cannot be empty or hold / \\ : or ..");
        }
        const toml::array* columns = fields.Array("columns", true);
        // A wrong count is reported, yet the columns that are there are still checked: five given
        // are read as 1 to 5, and of nine only the first seven are read.
        if (columns && columns->size() != selection::kTextColumns) {
            fields.Error(*columns, "\"columns\" must list the 7 columns, " +
                                       std::to_string(columns->size()) + " given");
        }
        const int columnCount = columns ? static_cast<int>(columns->size()) : 0;
        // The header's column arrays are used from index 1 and the TOML array from 0, hence the c
        // - 1 below.
        for (int c = 1; c <= columnCount && c <= selection::kTextColumns; ++c) {
            const toml::table* column = columns->get(c - 1)->as_table();
            const std::string name =
                "series " + std::to_string(s + 1) + " column " + std::to_string(c);
            if (!column) {
                fields.Error(*columns->get(c - 1),
                             "each column must be { heading = ..., unit = ... }");
                continue;
            }
            TomlFields columnFields(*column, d, name);
            header.ColumnHeading1[c] =
                columnFields.Text("heading", SeriesHeader::kHeadingCapacity, true).value_or("");
            header.ColumnHeading2[c] =
                columnFields.Text("unit", SeriesHeader::kHeadingCapacity, false).value_or("");
            if (c <= selection::kNumericColumns) {
                // The unit is read a second time, now as UTF-8, because min and max are parsed
                // against it in that form; the header above keeps it as catalog text.
                const std::string unit = columnFields.Utf8("unit", false).value_or("");
                header.ColumnDecimals[c] = static_cast<std::uint8_t>(
                    columnFields.Integer("decimals", 0, 255, false).value_or(0));
                header.ColumnMin[c] =
                    QuantityField(columnFields, *column, "min", unit).value_or(Real6{});
                header.ColumnMax[c] =
                    QuantityField(columnFields, *column, "max", unit).value_or(Real6{});
            } else {
                // The header fields for these keys are filled for numeric columns only, so a value
                // given for a text column is refused instead of being silently dropped.
                for (auto key : {"decimals", "min", "max"}) {
                    if (column->contains(key)) {
                        columnFields.Error(
                            *column->get(key),
                            "columns 6 and 7 are text: they have no " + std::string(key));
                        columnFields.Utf8(key, false);
                    }
                }
            }
            // Must come after every key of the table has been asked for, because asking is what
            // marks a key as known.
            columnFields.Finish();
        }
        fields.Finish();
        series.push_back(std::move(compiled));
    }
    // Headers with defaults in place of bad values may be in the list by now; this check keeps
    // them from being used.
    if (d.All().ErrorCount() != errorsBefore) return std::nullopt;
    return series;
}

// The header must be the one CompileSeriesIndex made for this series, since the units of the
// numeric columns are taken from it. Rows keep their file order: a family's place, counted from 1,
// is the number GenerateSelfRef gives it.
std::optional<std::vector<PartRecord>> CompileSeriesData(const std::filesystem::path& path,
                                                         const SeriesHeader& header,
                                                         FileDiagnostics& d) {
    const auto text = ReadSource(path, d);
    if (!text) return std::nullopt;
    const int errorsBefore = d.All().ErrorCount();
    constexpr auto& kColumns = source::kSeriesDataColumns;
    static_assert(kColumns.size() == 1 + selection::kTextColumns);  // the model, then columns 1..7
    const auto table = ReadCsvTable(*text, kColumns, d);
    if (!table) return std::nullopt;
    std::vector<PartRecord> families;
    for (const auto& row : table->rows) {
        PartRecord family;
        // Field 0 is the model number, so column c of the series is simply field c of the row.
        family.ModelNumber = CellText(row, kColumns, 0, PartRecord::kModelCapacity, d).value_or("");
        for (int c = 1; c <= selection::kNumericColumns; ++c) {
            const auto at = static_cast<std::size_t>(c);
            const std::string& cell = row.fields[at];
            // This column holds a mask and not a measured quantity, so it has its own parser and
            // no unit, though the result is stored as a Real6 like the others.
            if (c == PartRecord::kAvailabilityColumn) {
                const auto mask = ParseAvailability(cell);
                if (!mask.mask) d.ErrorAtLine(row.line, InColumn(kColumns[at], mask.error));
                family.Value(c) = mask.mask.value_or(Real6{});
                continue;
            }
            // The header holds the unit as catalog text; it is converted back because the cell is
            // source text.
            const auto value = ParseQuantity(cell, FromCatalogText(header.Heading2(c)));
            if (!value.value) d.ErrorAtLine(row.line, InColumn(kColumns[at], value.error));
            // A failed cell leaves a default value so that the remaining cells of the row are
            // still checked. The error reported above keeps the record from being returned.
            family.Value(c) = value.value.value_or(Real6{});
        }
        for (int c = selection::kNumericColumns + 1; c <= selection::kTextColumns; ++c) {
            // The text columns are stored from index 1 again: with five numeric columns, column 6
            // goes to ColumnText[1] and column 7 to ColumnText[2].
            family.ColumnText[c - selection::kNumericColumns] =
                CellText(row, kColumns, static_cast<std::size_t>(c), PartRecord::kTextCapacity, d)
                    .value_or("");
        }
        families.push_back(std::move(family));
    }
    if (d.All().ErrorCount() != errorsBefore) return std::nullopt;
    return families;
}

namespace {

// Orders the records by their search key under CompareKeyText, whatever order the source had. The
// sort is stable, so records with equal keys stay in the order they came in and the same source
// gives the same bytes.
std::optional<std::string> WriteSelfRef(std::vector<lookup::PartRefRecord> records) {
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return lookup::CompareKeyText(lookup::SearchKeyText(a), lookup::SearchKeyText(b)) < 0;
    });
    std::string bytes;
    for (const auto& record : records) Append(bytes, record.Serialise());
    return bytes;
}

}  // namespace

// Takes the references as written in selfref.csv. The series list must be in the order of the
// series index, because a code is turned into its place in that list.
std::optional<std::string> CompileSelfRef(const std::filesystem::path& path,
                                          const std::vector<CompiledSeries>& series,
                                          FileDiagnostics& d) {
    const auto text = ReadSource(path, d);
    if (!text) return std::nullopt;
    const int errorsBefore = d.All().ErrorCount();
    constexpr auto& kColumns = source::kSelfRefColumns;
    const auto table = ReadCsvTable(*text, kColumns, d);
    if (!table) return std::nullopt;
    std::vector<lookup::PartRefRecord> records;
    for (const auto& row : table->rows) {
        lookup::PartRefRecord record;
        record.PartNumber =
            CellText(row, kColumns, 0, lookup::PartRefRecord::kPartNumberCapacity, d).value_or("");
        const std::string& seriesCell = row.fields[1];
        // Zero also stands for "not found yet" in the search by code below, which works because
        // places found that way start at 1.
        long seriesNumber = 0;
        // "#12" names record 12 directly, without looking at the series list. It is also the only
        // form that can give 0.
        if (seriesCell.starts_with("#")) {
            const auto n = WholeNumber(std::string_view(seriesCell).substr(1), false);
            if (!n || *n > 255) {
                d.ErrorAtLine(row.line,
                              InColumn(kColumns[1],
                                       "\"" + seriesCell + "\" is not a record number #0 to #255"));
            } else {
                seriesNumber = *n;
            }
        } else {
            const auto code = ToCatalogText(seriesCell).value_or("");
            // Stops at the first match, so where several series share a code the earliest is
            // named. A code held by the third series, s = 2, gives 3.
            for (std::size_t s = 0; s < series.size() && seriesNumber == 0; ++s) {
                if (series[s].header.MechanicalCode == code)
                    seriesNumber = static_cast<long>(s + 1);
            }
            if (seriesNumber == 0) {
                d.ErrorAtLine(row.line,
                              InColumn(kColumns[1], "no series in series.toml has the code \"" +
                                                        seriesCell + "\""));
            } else if (seriesNumber > 255) {
                d.ErrorAtLine(row.line,
                              InColumn(kColumns[1], shell::RecordPlace(seriesNumber) +
                                                        " of ts.hdr is beyond the 255 that "
                                                        "self.ref can name"));
                // Keeps the number within the one byte it is stored in; the error above already
                // prevents the file from being made.
                seriesNumber = 0;
            }
        }
        // Both numbers are stored in a single byte each, which is where the limit of 255 comes
        // from. Unlike generated entries, which start at 1, a written one may be 0.
        const auto family = WholeNumber(row.fields[2], false);
        if (!family || *family > 255) {
            d.ErrorAtLine(row.line,
                          InColumn(kColumns[2], "\"" + row.fields[2] +
                                                    "\" is not a record number from 0 to 255"));
        }
        record.SeriesRecNo = static_cast<std::uint8_t>(seriesNumber);
        record.PartRecNo = static_cast<std::uint8_t>(family && *family <= 255 ? *family : 0);
        records.push_back(std::move(record));
    }
    if (d.All().ErrorCount() != errorsBefore) return std::nullopt;
    return WriteSelfRef(std::move(records));
}

// Makes one entry for each family of each series, both numbered from 1: the first family of the
// second series gets series 2, part 1. Series that share a data file each hold a copy of its
// families, so a shared model number gets one entry per series, the earlier series first.
std::optional<std::string> GenerateSelfRef(const std::vector<CompiledSeries>& series,
                                           FileDiagnostics& d) {
    std::vector<lookup::PartRefRecord> records;
    for (std::size_t s = 0; s < series.size(); ++s) {
        const auto& families = series[s].families;
        // Only a series that has families needs a number in self.ref, so an empty one past place
        // 255 does no harm.
        if (!families.empty() && s + 1 > 255) {
            d.Error("", "series " + std::to_string(s + 1) +
                            " is beyond the 255 series that self.ref can name; write selfref.csv");
            return std::nullopt;
        }
        for (std::size_t f = 0; f < families.size(); ++f) {
            // Family 256 would become 0 in the one-byte number, so the build stops here and asks
            // for a hand-written file.
            if (f + 1 > 255) {
                d.Error("", "series " + FromCatalogText(series[s].header.MechanicalCode) +
                                " has more than the 255 families that self.ref can name; write "
                                "selfref.csv");
                return std::nullopt;
            }
            records.push_back({families[f].ModelNumber, static_cast<std::uint8_t>(s + 1),
                               static_cast<std::uint8_t>(f + 1)});
        }
    }
    return WriteSelfRef(std::move(records));
}

// Each row becomes one record. Repeated competitor part numbers are not reported; their records
// are all kept.
std::optional<std::string> CompileCrossRef(const std::filesystem::path& path, FileDiagnostics& d) {
    const auto text = ReadSource(path, d);
    if (!text) return std::nullopt;
    const int errorsBefore = d.All().ErrorCount();
    constexpr auto& kColumns = source::kCrossRefColumns;
    const auto table = ReadCsvTable(*text, kColumns, d);
    if (!table) return std::nullopt;
    std::vector<lookup::CrossRefRecord> records;
    for (const auto& row : table->rows) {
        lookup::CrossRefRecord record;
        record.CompetitorPartNumber =
            CellText(row, kColumns, 0, lookup::CrossRefRecord::kCompetitorPartCapacity, d)
                .value_or("");
        record.CompetitorName =
            CellText(row, kColumns, 1, lookup::CrossRefRecord::kCompetitorNameCapacity, d)
                .value_or("");
        record.EquivalentPartNumber =
            CellText(row, kColumns, 2, lookup::CrossRefRecord::kEquivalentCapacity, d).value_or("");
        records.push_back(std::move(record));
    }
    if (d.All().ErrorCount() != errorsBefore) return std::nullopt;
    // The same order as in self.ref: by search key, with equal keys left in the order of the
    // source.
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return lookup::CompareKeyText(lookup::SearchKeyText(a), lookup::SearchKeyText(b)) < 0;
    });
    std::string bytes;
    for (const auto& record : records) Append(bytes, record.Serialise());
    return bytes;
}

// Expands each row into one record per prefix, so "000-099" gives 100 records with the same
// office. Rows that fail a check are reported and skipped, and any such row means that no file is
// made.
std::optional<std::string> CompileZipIndex(const std::filesystem::path& path, FileDiagnostics& d) {
    const auto text = ReadSource(path, d);
    if (!text) return std::nullopt;
    const int errorsBefore = d.All().ErrorCount();
    constexpr auto& kColumns = source::kZipIndexColumns;
    const auto table = ReadCsvTable(*text, kColumns, d);
    if (!table) return std::nullopt;
    struct Prefix {
        long prefix;
        std::uint8_t office;
        int line;
    };
    std::vector<Prefix> prefixes;
    std::map<long, int> firstLine;  // prefix -> the line that gave it first
    for (const auto& row : table->rows) {
        const std::string& cell = row.fields[0];
        std::optional<long> first;
        std::optional<long> last;
        // The search starts at the second character so that a leading minus is not taken for the
        // dash of a range: "-5" is the single prefix -5, while "000-099" splits into 0 and 99.
        const std::size_t dash = cell.find('-', 1);
        if (dash == std::string::npos) {
            first = last = WholeNumber(cell, true);
        } else {
            // No minus is allowed in either half, so ranges cover only prefixes from 0 up; "-5-3"
            // is refused.
            first = WholeNumber(cell.substr(0, dash), false);
            last = WholeNumber(cell.substr(dash + 1), false);
        }
        const auto office = WholeNumber(row.fields[1], false);
        // Ten digits can exceed 32 bits, the size a prefix has in its record. Only the first value
        // needs the lower bound, because the last one is either equal to it or not negative.
        if (!first || !last || *first > INT32_MAX || *last > INT32_MAX || *first < INT32_MIN) {
            d.ErrorAtLine(row.line, InColumn(kColumns[0], "\"" + cell +
                                                              "\" is not a prefix (123) or a range "
                                                              "(000-099)"));
            continue;
        }
        if (*last < *first) {
            d.ErrorAtLine(row.line,
                          InColumn(kColumns[0], "the range \"" + cell + "\" runs backwards"));
            continue;
        }
        if (!office || *office > 255) {
            d.ErrorAtLine(row.line,
                          InColumn(kColumns[1], "\"" + row.fields[1] +
                                                    "\" is not a line number of offices.txt from 0 "
                                                    "to 255"));
            continue;
        }
        // Limits what one mistyped row can add: "0-999999999" would otherwise make a billion
        // records. A difference of exactly 100000 still passes and gives 100001 records.
        if (*last - *first > 100000) {
            d.ErrorAtLine(row.line,
                          InColumn(kColumns[0], "the range \"" + cell + "\" is too long"));
            continue;
        }
        for (long p = *first; p <= *last; ++p) {
            prefixes.push_back({p, static_cast<std::uint8_t>(*office), row.line});
            // The program reads a repeated prefix too: the browser lists each record, the
            // printed contact takes the later one.
            if (const auto [it, added] = firstLine.emplace(p, row.line); !added) {
                d.Warning(shell::LinePlace(row.line),
                          "prefix " + lookup::ZipPrefixText(static_cast<std::int32_t>(p)) +
                              " is also given on line " + std::to_string(it->second) +
                              ": the printed contact takes the later record");
            }
        }
    }
    if (d.All().ErrorCount() != errorsBefore) return std::nullopt;
    // The sort has to be stable: the later of two records with the same prefix decides the printed
    // contact, and an unstable sort could swap them and so change the office.
    std::stable_sort(prefixes.begin(), prefixes.end(),
                     [](const Prefix& a, const Prefix& b) { return a.prefix < b.prefix; });
    std::string bytes;
    for (const auto& p : prefixes) {
        Append(bytes,
               lookup::ZipIndexRecord{static_cast<std::int32_t>(p.prefix), p.office}.Serialise());
    }
    return bytes;
}

}  // namespace kestravon::tools::build
