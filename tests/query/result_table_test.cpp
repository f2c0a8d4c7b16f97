// The three output formats read back: CSV by a strict RFC 4180 reader, JSON by a JSON
// parser, the table by its columns.

#include "query/result_table.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/query/rfc4180_reader.h"

namespace kestravon::query {
namespace {

// Cells that need quoting or escaping in one format or another.
ResultTable awkwardTable() {
    // Each row has one cell per column. The cells cover a comma, quotes, a line break, an empty
    // text, outer spaces, a backslash, a tab, a leading hash, a control character and two-byte
    // UTF-8. The degree sign's literal is split before the C, which would otherwise be read as
    // part of the hex escape.
    ResultTable table;
    table.columns = {"part_number", "competitor", "contact"};
    table.rows = {
        {"\xc2\xb5T204", "Nordwell, Inc.", "Dana \"D\" Pellegrew\n88 Tidewater Plaza"},
        {"", " padded ", "back\\slash\ttab"},
        {"#hash", "\x01control",
         "ppm/\xc2\xb0"
         "C"},
    };
    table.notices = {"tolerance widened to 0..22 %"};
    return table;
}

TEST(ResultTable, CsvIsStrictRfc4180AndReadsBackToTheSameTexts) {
    const ResultTable table = awkwardTable();
    std::ostringstream out;
    writeCsv(out, table);
    const auto records = readRfc4180(out.str());
    ASSERT_TRUE(records) << out.str();
    // The extra record is the header. The size is asserted first because the loop below indexes
    // records by row number plus one.
    ASSERT_EQ(records->size(), table.rows.size() + 1);
    EXPECT_EQ(records->front(), table.columns);
    for (std::size_t r = 0; r < table.rows.size(); ++r) EXPECT_EQ((*records)[r + 1], table.rows[r]);
}

TEST(ResultTable, JsonIsOneDocumentWithAnObjectPerRowAndTheNotices) {
    const ResultTable table = awkwardTable();
    std::ostringstream out;
    writeJson(out, table);
    const auto document = nlohmann::json::parse(out.str());  // throws on anything invalid
    ASSERT_EQ(document.at("results").size(), table.rows.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const auto& object = document["results"][r];
        // Equal sizes together with at(), which throws on a missing key, show that the object has
        // exactly the table's columns as keys.
        ASSERT_EQ(object.size(), table.columns.size());
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            EXPECT_EQ(object.at(table.columns[c]).get<std::string>(), table.rows[r][c]);
        }
    }
    EXPECT_EQ(document.at("notices"), nlohmann::json(table.notices));

    // With no rows the document still has both arrays, and the column names leave no trace.
    // Comparing parsed values keeps the writer's spacing out of the test.
    std::ostringstream empty;
    writeJson(empty, ResultTable{{"code"}, {}, {}});
    EXPECT_EQ(nlohmann::json::parse(empty.str()),
              nlohmann::json::parse(R"({"results": [], "notices": []})"));
}

TEST(ResultTable, TableColumnsLineUpByCharactersAndCellLinesStack) {
    ResultTable table;
    table.columns = {"competitor_part", "office", "contact"};
    table.rows = {{"\xc2\xb5T204", "East", "one\ntwo"}, {"NW64P101", "West Coast", "three"}};
    std::ostringstream out;
    writeTable(out, table);
    // A column is as wide as its longest cell or heading, with two spaces between columns. The
    // first is 15 wide, so the part with the micro sign, 5 characters in 6 bytes, is followed by
    // 12 spaces; counting bytes would give 11. The second line of the contact cell starts after 15
    // + 2 + 10 + 2 = 29 spaces. The last column gets no trailing spaces.
    EXPECT_EQ(out.str(),
              "competitor_part  office      contact\n"
              "---------------  ----------  -------\n"
              "\xc2\xb5T204            East        one\n"
              "                             two\n"
              "NW64P101         West Coast  three\n");
}

TEST(ResultTable, NoticesGoBesideATableOrCsvAndIntoJson) {
    const ResultTable table = awkwardTable();
    for (Format format : {Format::kTable, Format::kCsv, Format::kJson}) {
        std::ostringstream out, notices;
        writeResults(out, notices, table, format);
        const bool json = format == Format::kJson;
        EXPECT_EQ(notices.str(), json ? "" : "kestravon-query: tolerance widened to 0..22 %\n");
        // No cell or heading contains this word, so finding it in the output means that the notice
        // itself was written there.
        EXPECT_EQ(out.str().find("widened") != std::string::npos, json);
    }
}

}  // namespace
}  // namespace kestravon::query
