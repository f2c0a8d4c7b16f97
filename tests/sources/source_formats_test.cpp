/*
 * Pins down how hand-written source text is read and written: CSV, quantities with units,
 * availability lists, code page 437 text, line splitting and quoted strings. The CSV readers
 * report problems into a Diagnostics through a FileDiagnostics that carries the file name, while
 * the quantity and availability parsers return either a value or an error text. Where a format has
 * both a reader and a writer, tests also send values through the two and expect them back
 * unchanged.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "sources/catalog_text.h"
#include "sources/csv.h"
#include "sources/quantity.h"
#include "sources/quoted_string.h"
#include "tests/support/table_case.h"

namespace kestravon::sources {
namespace {

using selection::Real6;

TEST(CsvTest, Dialect) {
    Diagnostics all;
    FileDiagnostics d(all, "t.csv");
    const auto rows = ParseCsv(
        "a,b,c\n"
        "\n"
        "# comment\n"
        "  x , y ,z  \n"
        "\" kept \",\"with, comma\",\"say \"\"hi\"\"\"\r\n"
        ",,\n"
        "last,line,no-newline",
        d);
    EXPECT_FALSE(all.HasErrors());
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].line, 4);
    EXPECT_EQ(rows[1].fields, (std::vector<std::string>{"x", "y", "z"}));
    // Quotes keep outer spaces and commas as part of the field, and a doubled quote inside them
    // stands for one.
    EXPECT_EQ(rows[2].fields, (std::vector<std::string>{" kept ", "with, comma", "say \"hi\""}));
    // Commas alone are a row of three empty fields, not a blank line to skip.
    EXPECT_EQ(rows[3].fields, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(rows[4].line, 7);
}

TEST(CsvTest, ProblemsAreReportedAtTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"a,b\n\"open,b\n", "t.csv: line 2: a quoted field has no closing quote"},
        {"a,b\n\"x\"y,b\n", "t.csv: line 2: text after the closing quote of field 1"},
        {"a,b\nx,y\"z\n", "t.csv: line 2: a quote inside an unquoted field 2"},
    };
    for (const auto& [text, message] : cases) {
        Diagnostics all;
        FileDiagnostics d(all, "t.csv");
        ParseCsv(text, d);
        EXPECT_TRUE(all.Mentions(message)) << text;
    }
}

TEST(CsvTest, TableByHeader) {
    Diagnostics all;
    FileDiagnostics d(all, "t.csv");
    const std::vector<std::string_view> columns{"a", "b"};
    // Fields come back in the order of the columns asked for, not of the header: under b,a the row
    // 2,1 is read as 1,2. The short row 3 is reported and left out, but the table is still
    // returned.
    const auto table = ReadCsvTable("b,a\n2,1\n3\n", columns, d);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rows.size(), 1u);
    EXPECT_EQ(table->rows[0].fields, (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(all.Mentions("line 3: 1 field where the header has 2"));
    Diagnostics wrong;
    FileDiagnostics w(wrong, "t.csv");
    // A header with the wrong columns gives no table at all, unlike a bad row.
    EXPECT_FALSE(ReadCsvTable("a,c\n", columns, w));
    EXPECT_TRUE(wrong.Mentions("line 1: the header row must name the columns a,b"));
}

TEST(CsvTest, WrittenFieldsReadBack) {
    const std::vector<std::string> fields{"plain", "", " spaced ", "a,b", "q\"uote", "#hash", "µ"};
    Diagnostics all;
    FileDiagnostics d(all, "t.csv");
    // CsvLine adds no line end, so the test does. The lone empty field has to be written as a pair
    // of quotes: as an empty line it would be skipped and only one row would come back.
    const auto rows = ParseCsv(CsvLine(fields) + "\n" + CsvLine({""}) + "\n", d);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fields, fields);
    EXPECT_EQ(rows[1].fields, (std::vector<std::string>{""}));
}

// A line goes after what the text holds already, which does not make a lone empty field
// any less a record of its own.
TEST(CsvTest, ALineIsAppendedAfterTheTextBeforeIt) {
    std::string text = "x\n";
    const std::vector<std::optional<std::string_view>> fields{"a", std::nullopt, "b,c"};
    AppendCsvLine(text, fields);
    text += "\n";
    const std::vector<std::optional<std::string_view>> lone{std::nullopt};
    AppendCsvLine(text, lone);
    // A missing value is written as nothing between its commas, but as a pair of quotes when it is
    // the only field of its line.
    EXPECT_EQ(text, "x\na,,\"b,c\"\n\"\"");
}

TEST(QuantityTest, AsAPersonWritesThem) {
    struct Case {
        const char* text;
        // The unit of the column the text is read for. When it is empty a prefix still counts
        // (-4k7 is -4700), but a written unit such as % is refused.
        const char* unit;
        const char* decimal;  // nullptr: refused
    };
    // What a letter means depends on the unit: K is a thousand in 47K for ohms, refused in 10K for
    // %, and part of the unit in 100ppm/K. A letter may also stand for the decimal point: 4k7 is
    // 4.7 times 1000, and R47 is 0.47.
    const Case cases[] = {
        {"47K", "Ohms", "47000"},
        {"4.7K", "Ohms", "4700"},
        {"1M", "Ohms", "1000000"},
        {"2.2M", "Ohms", "2200000"},
        {"500", "Ohms", "500"},
        {"47k", "Ohms", "47000"},
        {"10%", "%", "10"},
        {"0.5%", "%", "0.5"},
        {"100ppm", "ppm/°C", "100"},
        {"100 ppm/°C", "ppm/°C", "100"},
        {"0.25W", "Watts", "0.25"},
        {"1KΩ", "Ohms", "1000"},
        {"10 ohm", "Ohms", "10"},
        {"-40", "", "-40"},
        {" 7 ", "", "7"},
        {"10%", "ppm/°C", nullptr},
        {"10%", "", nullptr},
        {"abc", "", nullptr},
        {"", "", nullptr},
        {"1m", "Ohms", nullptr},
        {"1e400", "", nullptr},
        {"1.2.3", "", nullptr},
        // Scientific, and the letter codes of resistor markings.
        {"4.7e3", "Ohms", "4700"},
        {"2.5E-1 W", "Watts", "0.25"},
        {"4k7", "Ohms", "4700"},
        {"4K7", "Ohms", "4700"},
        {"2M2", "Ohms", "2200000"},
        {"1k0", "Ohms", "1000"},
        {"4R7", "Ohms", "4.7"},
        {"R47", "Ohms", "0.47"},
        {"47R", "Ohms", "47"},
        {"-4k7", "", "-4700"},
        {"4k7Ω", "Ohms", "4700"},
        {"4.7 kΩ", "Ohms", "4700"},
        {"4R7", "%", nullptr},       // R is the point of a resistance only
        {"4.7k7", "Ohms", nullptr},  // a point and a letter for it
        {"4x7", "Ohms", nullptr},
        // Prefixes where the unit has them: milli and micro for watts, none for ratios.
        {"250mW", "Watts", "0.25"},
        {"250 m", "Watts", "0.25"},
        {"500µW", "Watts", "0.0005"},
        {"500uW", "Watts", "0.0005"},
        {"10K", "%", nullptr},
        {"100ppm/K", "ppm/°C", "100"},
        {"100 ppm/C", "ppm/°C", "100"},
        {"1K", "pieces", "1000"},
        {"5mm", "mm", "5"},  // the unit itself comes before the prefix
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = ParseQuantity(c.text, c.unit);
        // Asserted, not expected, because the lines below dereference the value.
        ASSERT_EQ(result.value.has_value(), c.decimal != nullptr) << result.error;
        if (c.decimal) {
            // Compares the stored bytes, with no tolerance: 4.7K must give exactly the Real6 that
            // 4700 gives.
            EXPECT_TRUE(result.value->SameBytes(*Real6::ParseDecimal(c.decimal)));
        } else {
            EXPECT_FALSE(result.error.empty());
        }
    }
    EXPECT_EQ(ParseQuantity("10x", "%").error,
              "\"10x\": unit \"x\" is not the column's unit \"%\"");
    // A number written wrongly says what one looks like; 1m is no megohm.
    EXPECT_EQ(ParseQuantity("4x7", "Ohms").error,
              "\"4x7\" is not a resistance such as 4700, 4.7k, 4k7, 4.7e3, 4R7 or 4.7k\u03a9");
    EXPECT_EQ(ParseQuantity("1m", "Ohms").error,
              "\"1m\": m (milli) is not taken for ohms; mega is M");
}

TEST(QuantityTest, FormattedBackExactly) {
    const std::pair<const char*, const char*> ohms[] = {
        {"2000000", "2M"},   {"4700", "4.7K"}, {"250", "250"},         {"1000", "1K"},
        {"2500000", "2.5M"}, {"1250", "1250"}, {"1234567", "1234567"}, {"0.5", "0.5"},
    };
    for (const auto& [value, text] : ohms) {
        const Real6 real = *Real6::ParseDecimal(value);
        // With true, a prefix is used where it shortens the number this way: 4700 becomes 4.7K,
        // but 1250 stays as it is and not 1.25K.
        EXPECT_EQ(FormatQuantity(real, true), text);
        EXPECT_TRUE(ParseQuantity(FormatQuantity(real, true), "Ohms").value->SameBytes(real));
    }
    EXPECT_EQ(FormatQuantity(*Real6::ParseDecimal("2000000")), "2000000");
}

TEST(QuantityTest, Availability) {
    // Each standard value is one bit, the lowest being 10: 20 is bit 1, 100 bit 3, 1K bit 6, 1M
    // bit 17 and 5M bit 19. So "1K 100" is 0x40 + 0x08 = 0x48. An empty text is a valid empty
    // mask, but a range that runs backwards or holds no standard value, such as 11-19, is refused.
    const testing::Case<const char*, std::optional<std::uint32_t>> cases[] = {
        {"", 0u},
        {"10", 1u},
        {"10 20 5M", 0x80003u},
        {"10-1M", 0x3FFFFu},
        {"100-500K", 0x1FFF8u},
        {"15-30", 2u},  // the range's ends need not be standard values
        {"1K 100", 0x48u},
        {"47K", std::nullopt},
        {"1M-10", std::nullopt},
        {"11-19", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto result = ParseAvailability(c.input);
        ASSERT_EQ(result.mask.has_value(), c.expected.has_value()) << result.error;
        if (c.expected) {
            EXPECT_EQ(selection::MaskFromReal6(*result.mask), *c.expected);
        }
    }
    EXPECT_EQ(FormatAvailability(selection::MaskToReal6(0x3FFFFu)), "10-1M");
    // Two neighbours are listed one by one, not joined as a range.
    EXPECT_EQ(FormatAvailability(selection::MaskToReal6(0x80003u)), "10 20 5M");
    EXPECT_EQ(FormatAvailability(selection::MaskToReal6(0)), "");
    // A number that is no mask of these twenty bits is kept as "=" and the number: 3.5 is not
    // whole, and 2000000 is above 0xFFFFF.
    EXPECT_EQ(FormatAvailability(*Real6::ParseDecimal("3.5")), "=3.5");
    EXPECT_EQ(FormatAvailability(*Real6::ParseDecimal("2000000")), "=2000000");
    for (std::uint32_t mask : {0u, 1u, 0x155u, 0xFFFFFu, 0x80001u, 0x7u}) {
        const auto text = FormatAvailability(selection::MaskToReal6(mask));
        EXPECT_EQ(selection::MaskFromReal6(*ParseAvailability(text).mask), mask) << text;
    }
    EXPECT_TRUE(ParseAvailability("=3.5").mask->SameBytes(*Real6::ParseDecimal("3.5")));
}

TEST(CatalogTextTest, CodePage437BothWays) {
    EXPECT_EQ(ToCatalogText("½ µ ° ± ╔═╗ ▒"), "\xAB \xE6 \xF8 \xF1 \xC9\xCD\xBB \xB1");
    EXPECT_EQ(ToCatalogText("μ"), "\xE6");  // Greek mu is taken for the micro sign
    // The length is given because a zero byte is ordinary text here and must not end it.
    EXPECT_EQ(ToCatalogText(std::string_view("a\0b", 3)), std::string("a\0b", 3));
    TextError error;
    EXPECT_FALSE(ToCatalogText("price €5", &error));
    // The offset counts from zero: "price " takes 0 to 5.
    EXPECT_EQ(error.offset, 6u);
    EXPECT_EQ(error.message, "character U+20AC \"€\" is not in code page 437");
    EXPECT_FALSE(ToCatalogText("tab\there", &error));
    EXPECT_FALSE(ToCatalogText("\xFF", &error));
    EXPECT_EQ(error.message, "the text is not valid UTF-8");
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    // Every byte value must survive the trip, so no two may share a character. A tab is refused
    // above, so byte 0x09 has to be shown as some other character.
    EXPECT_EQ(ToCatalogText(FromCatalogText(all)), all);
}

TEST(CatalogTextTest, Lines) {
    const auto source = SplitSourceLines("one\r\ntwo\n\nlast");
    // A line end closes its line and opens no further one, so "a\n" is one line. The ended flag
    // tells a closed line from a last one without a line end.
    ASSERT_EQ(source.size(), 4u);
    EXPECT_EQ(source[0].text, "one");
    EXPECT_TRUE(source[2].ended);
    EXPECT_EQ(source[2].text, "");
    EXPECT_FALSE(source[3].ended);
    EXPECT_EQ(SplitSourceLines("a\n").size(), 1u);
    EXPECT_TRUE(SplitSourceLines("").empty());
    // This splitter also breaks at a lone CR and stops at 0x1A, so the "e" after it is lost.
    EXPECT_EQ(SplitTextFileLines("a\r\nb\rc\nd\r\n\x1A"
                                 "e"),
              (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(QuotedStringTest, EscapesWhatTomlAndJsonStringsNeed) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", R"("")"},
        {"4.7K ±20% µ", R"("4.7K ±20% µ")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"C:\\dir", R"("C:\\dir")"},
        {"tab\tend\r\n", R"("tab\u0009end\u000D\u000A")"},
        {std::string_view("\0\x1F\x7F", 3), R"("\u0000\u001F\u007F")"},
    };
    for (const auto& [text, quoted] : cases) EXPECT_EQ(TomlString(text), quoted) << text;
}

}  // namespace
}  // namespace kestravon::sources
