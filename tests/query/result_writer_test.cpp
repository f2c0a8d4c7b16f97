// The three output formats read back: CSV by a strict RFC 4180 reader, JSON by a JSON
// parser, the table by its columns; records of cells and records of typed fields.

#include "query/result_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/query/rfc4180_reader.h"

namespace kestravon::query {
namespace {

using nlohmann::json;

const std::vector<std::string> kColumns{"part_number", "competitor", "contact"};

// Cells that need quoting or escaping in one format or another.
const std::vector<std::vector<std::string>> kAwkwardRows{
    {"\xc2\xb5T204", "Nordwell, Inc.", "Dana \"D\" Pellegrew\n88 Tidewater Plaza"},
    {"", " padded ", "back\\slash\ttab"},
    {"#hash", "\x01control",
     "ppm/\xc2\xb0"
     "C"},
};

struct Written {
    std::string out;
    std::string notices;
};

Written WriteAwkward(Format format) {
    std::ostringstream out, notices;
    ResultWriter writer(out, notices, format);
    writer.SetColumns(kColumns);
    writer.Notice("tolerance widened to 0..22 %");
    for (const auto& row : kAwkwardRows) writer.WriteCells(Cells(row.begin(), row.end()));
    writer.Finish();
    return {out.str(), notices.str()};
}

TEST(ResultWriter, CsvIsStrictRfc4180AndReadsBackToTheSameTexts) {
    const auto written = WriteAwkward(Format::kCsv);
    const auto records = ReadRfc4180(written.out);
    ASSERT_TRUE(records) << written.out;
    ASSERT_EQ(records->size(), kAwkwardRows.size() + 1);
    EXPECT_EQ(records->front(), kColumns);
    for (std::size_t r = 0; r < kAwkwardRows.size(); ++r)
        EXPECT_EQ((*records)[r + 1], kAwkwardRows[r]);
}

TEST(ResultWriter, JsonIsOneDocumentWithAnObjectPerRowAndTheNotices) {
    const auto written = WriteAwkward(Format::kJson);
    const auto document = json::parse(written.out);  // throws on anything invalid
    ASSERT_EQ(document.at("results").size(), kAwkwardRows.size());
    for (std::size_t r = 0; r < kAwkwardRows.size(); ++r) {
        const auto& object = document["results"][r];
        ASSERT_EQ(object.size(), kColumns.size());
        for (std::size_t c = 0; c < kColumns.size(); ++c) {
            EXPECT_EQ(object.at(kColumns[c]).get<std::string>(), kAwkwardRows[r][c]);
        }
    }
    EXPECT_EQ(document.at("notices"), json::array({"tolerance widened to 0..22 %"}));
    EXPECT_EQ(document.at("version"), kDocumentVersion);
}

TEST(ResultWriter, TableColumnsLineUpByCharactersAndCellLinesStack) {
    std::ostringstream out, notices;
    ResultWriter writer(out, notices, Format::kTable);
    writer.SetColumns({"competitor_part", "office", "contact"});
    writer.WriteCells(Cells{"\xc2\xb5T204", "East", "one\ntwo"});
    writer.WriteCells(Cells{"NW64P101", std::nullopt, "three"});
    EXPECT_EQ(out.str(), "");  // held until every width is known
    writer.Finish();
    EXPECT_EQ(out.str(),
              "competitor_part  office  contact\n"
              "---------------  ------  -------\n"
              "\xc2\xb5T204            East    one\n"
              "                         two\n"
              "NW64P101                 three\n");
}

TEST(ResultWriter, NoticesGoBesideATableOrCsvAndIntoJson) {
    for (Format format : {Format::kTable, Format::kCsv, Format::kJson}) {
        const auto written = WriteAwkward(format);
        const bool inDocument = format == Format::kJson;
        EXPECT_EQ(written.notices,
                  inDocument ? "" : "kestravon-query: tolerance widened to 0..22 %\n");
        EXPECT_EQ(written.out.find("widened") != std::string::npos, inDocument);
    }
}

// Typed fields: a dot nests in JSON and is an underscore in CSV; a part's values are in
// "values" with their heading and unit, and under their names alone in CSV; a field left
// out is an empty cell; lists are one cell.
TEST(ResultWriter, RecordsOfFieldsNestInJsonAndFlattenInCsv) {
    const Record record{
        TextField("part_number", "K10P-103"),
        PartValueField("power", "Power", *selection::Real6::ParseDecimal("0.5"), "Watts"),
        PartTextField("pin_style", "Pin Style", "In-line", ""),
        NullField("office"),
        TextListField("contact", {"Dana Pellegrew", "88 Tidewater Plaza"}),
        NumberListField("made_in", {*selection::Real6::ParseDecimal("10"),
                                    *selection::Real6::ParseDecimal("2000000")}),
        CountField("series.parts", 7),
        NumberField("series.widened.min", *selection::Real6::ParseDecimal("-4.5"))};
    const std::vector<std::string> columns{"part_number",  "values.power", "values.pin_style",
                                           "values.other", "contact",      "made_in",
                                           "series.parts"};
    std::ostringstream jsonOut, csv, notices;
    for (auto [out, format] : {std::pair{&jsonOut, Format::kJson}, std::pair{&csv, Format::kCsv}}) {
        ResultWriter writer(*out, notices, format);
        writer.SetColumns(columns);
        writer.WriteRecord(record, {});
        writer.AddSection("series", {{TextField("code", "CCLSSLBT"), CountField("parts", 7)}});
        writer.Finish();
    }
    EXPECT_EQ(json::parse(jsonOut.str()), json::parse(R"({
        "version": 2,
        "results": [{"part_number": "K10P-103",
                     "values": {"power": {"heading": "Power", "value": 0.5, "unit": "Watts"},
                                "pin_style": {"heading": "Pin Style", "value": "In-line",
                                              "unit": ""}},
                     "office": null,
                     "contact": ["Dana Pellegrew", "88 Tidewater Plaza"],
                     "made_in": [10, 2000000],
                     "series": {"parts": 7, "widened": {"min": -4.5}}}],
        "series": [{"code": "CCLSSLBT", "parts": 7}],
        "notices": []})"));
    const auto rows = ReadRfc4180(csv.str());
    ASSERT_TRUE(rows) << csv.str();
    EXPECT_EQ(*rows, (CsvRecords{{"part_number", "power", "pin_style", "other", "contact",
                                  "made_in", "series_parts"},
                                 {"K10P-103", "0.5", "In-line", "",
                                  "Dana Pellegrew\n88 Tidewater Plaza", "10 2000000", "7"}}));
}

// A family's members, written from their pieces, are the very bytes of the same records
// written as fields: around cells that need quotes or escapes, long and short ones, absent
// ones, part numbers whose head or tail is not plain alone, member texts that are not
// plain, the first record of the output being a member, and past the end of a block.
TEST(ResultWriter, FamilyMembersAreTheSameRecordsAsWrittenAsFields) {
    const std::vector<std::string> columns{"part_number",       "series",      "values.power",
                                           "values.resistance", "values.pins", "values.other"};
    const std::vector<std::string> headings{"Power", "Resistance", "Pin Style", "Other \"O\""};
    const std::vector<std::string> units{"Watts", "Ohms", "", "\xc2\xb0"};
    struct Family {
        std::vector<std::optional<std::string>> cells;  // [0] and [3] are the members'
        std::string head, tail;
    };
    const std::string longText(40, 'x');
    const std::vector<Family> families{
        {{"", "CCLSSLBT", "0.5", "", "PC Pins", std::nullopt}, "K10P-", ""},
        {{"", "A,B", "-0.25", "", " padded", "#t"}, "Q\"T\"-", "-L"},
        {{"", "CCLSSLBT", "12", "", "\xc2\xb0\xc2\xb5", "back\\slash"}, "", "K10"},
        {{"", "CCLSSLBT", std::nullopt, "", "\x01", longText + "y"}, " SP-", "X "},
        {{"", "#S", "1000000", "", longText, ""}, "#H-", ""},
    };
    const std::vector<std::pair<std::string, std::string>> members{
        {"100", "10"}, {"472", "4700"}, {"1,0", "1000"}, {"205", "2000000"}, {"\"", "0.47"}};
    // Column c (from 2) as a value of the part's, a number in the power and resistance.
    const auto valueField = [&](std::size_t c, const std::string& text) {
        return Field{columns[c],
                     {FieldValue::Kind::kPartValue,
                      {headings[c - 2], text, units[c - 2]},
                      c == 2 || c == 3}};
    };
    for (Format format : {Format::kCsv, Format::kJson, Format::kTable}) {
        std::ostringstream together, whole, notices;
        ResultWriter byMember(together, notices, format), byRecord(whole, notices, format);
        byMember.SetColumns(columns);
        byRecord.SetColumns(columns);
        std::vector<ResultWriter::ReadyText> codes, values;
        for (const auto& [code, value] : members) {
            codes.push_back(byMember.MakeReady(code));
            values.push_back(byMember.MakeReady(value));
        }
        const ValueFrame ohms = JsonValueFrame(headings[1], units[1]);
        const bool inJson = format == Format::kJson;
        // Enough rounds that the output is several blocks long; every other one gives
        // the cells with room after the short ones, as CellTexts does.
        std::vector<std::string> texts(columns.size());
        std::vector<std::array<char, kCopyBlock>> rooms(columns.size());
        for (int round = 0; round < 400; ++round) {
            for (const auto& family : families) {
                FamilyCells cells(family.cells.size());
                for (std::size_t c = 1; c < cells.size(); ++c) {
                    if (!family.cells[c] || c == 3) continue;
                    const std::string& text = *family.cells[c];
                    // As the format writes it: quoted or escaped; in JSON a value framed.
                    texts[c] = FieldText(format, text);
                    if (inJson && c >= 2) {
                        const ValueFrame frame = JsonValueFrame(headings[c - 2], units[c - 2]);
                        texts[c] = frame.before + (c == 2 ? text : texts[c]) + frame.after;
                    }
                    cells[c] = {texts[c], false};
                    if (round % 2 == 1 || texts[c].size() > kCopyBlock) continue;
                    std::copy(texts[c].begin(), texts[c].end(), rooms[c].begin());
                    cells[c] = {std::string_view(rooms[c].data(), texts[c].size()), true};
                }
                byMember.StartFamily({cells, 3, family.head, family.tail,
                                      inJson ? std::string_view(ohms.before) : "",
                                      inJson ? std::string_view(ohms.after) : ""});
                const auto writeWhole = [&](const std::string& code, const std::string& value) {
                    const std::string number = family.head + code + family.tail;
                    Record record{TextField("part_number", number)};
                    std::vector<std::string> row{number};
                    for (std::size_t c = 1; c < family.cells.size(); ++c) {
                        const auto& text = c == 3 ? std::optional(value) : family.cells[c];
                        row.push_back(text.value_or(""));
                        if (!text) continue;
                        record.push_back(c == 1 ? TextField(columns[c], *text)
                                                : valueField(c, *text));
                    }
                    byRecord.WriteRecord(record, row);
                };
                std::vector<ResultWriter::Member> written;
                for (std::size_t m = 0; m < members.size(); ++m) {
                    written.push_back({&codes[m], &values[m]});
                    writeWhole(members[m].first, members[m].second);
                }
                byMember.WriteMembers(written);
                // And one member more, given as texts.
                byMember.WriteMember("R47", "0.47");
                writeWhole("R47", "0.47");
            }
        }
        byMember.Finish();
        byRecord.Finish();
        EXPECT_GT(whole.str().size(), 3u * 65536) << static_cast<int>(format);
        // Where they first differ, rather than megabytes of both.
        const std::string a = together.str(), b = whole.str();
        const auto at = static_cast<std::size_t>(
            std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
        EXPECT_EQ(a.size(), b.size()) << static_cast<int>(format);
        EXPECT_EQ(a.substr(at, 80), b.substr(at, 80))
            << static_cast<int>(format) << ": from byte " << at;
        if (inJson) {
            EXPECT_TRUE(json::accept(a));
        } else if (format == Format::kCsv) {
            EXPECT_TRUE(ReadRfc4180(a));
        }
    }
}

// Nothing at all without a record; but a command that found nothing gives its JSON
// document all the same, with no result and the reason, for a script to read.
TEST(ResultWriter, NothingIsWrittenWithoutARecordButTheDocumentOfNothingFound) {
    for (Format format : {Format::kTable, Format::kCsv, Format::kJson}) {
        std::ostringstream out, notices;
        ResultWriter writer(out, notices, format);
        writer.SetColumns(kColumns);
        writer.Finish();
        EXPECT_EQ(out.str(), "");
    }
    for (Format format : {Format::kTable, Format::kCsv, Format::kJson}) {
        std::ostringstream out, notices;
        ResultWriter writer(out, notices, format);
        writer.SetColumns(kColumns);
        writer.Notice("tolerance widened to 0..22 %");
        writer.NothingFound("no part number Q");
        writer.AddSection("series", {});
        writer.Finish();
        if (format != Format::kJson) {
            EXPECT_EQ(out.str(), "");
            continue;
        }
        EXPECT_EQ(json::parse(out.str()), json::parse(R"({"version": 2, "results": [],
            "series": [], "notices": ["tolerance widened to 0..22 %", "no part number Q"]})"));
        EXPECT_EQ(notices.str(), "");
    }
}

}  // namespace
}  // namespace kestravon::query
