// The commands against a small catalog: what each finds, as the table shows it and as
// data, what it says when nothing is found or a file is missing, and the program's exit
// status and output read back.

#include "query/commands.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/query/query_fixture.h"
#include "tests/query/rfc4180_reader.h"
#include "tests/support/command_run.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace kestravon::query {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using nlohmann::json;

// Calls RunQuery inside the test process on the fixture's small catalog. GoogleTest makes a new
// object for each test, so files that one test removes or cuts are whole again in the next.
class Commands : public ::testing::Test {
  protected:
    // A table answer is read back from output.table, cell by cell, while CSV and JSON are read
    // from the text in output.out.
    QueryOutput Run(const std::vector<std::string_view>& arguments,
                    Format format = Format::kTable) const {
        return RunQuery(Catalog(), RequestFor(arguments), format);
    }
    // For answers that are found: another status fails the test, and text that is not JSON makes
    // the parser throw, which fails it as well. A line that should be refused goes through Run
    // instead.
    json Document(const std::vector<std::string_view>& arguments) const {
        const auto output = Run(arguments, Format::kJson);
        EXPECT_EQ(output.result.status, kExitFound) << output.result.error;
        return json::parse(output.out);
    }
    console::CatalogDir Catalog() const { return console::CatalogDir(fixture_.catalog.Dir()); }
    // The member is const, yet tests may still write and remove files through it, since that
    // changes the folder and not the object.
    const QueryFixture fixture_;
};

TEST_F(Commands, SeriesGivesTheConstructionOfThePartDetailsItsLimitsAndWhetherItIsOffered) {
    const auto output = Run({"series"});
    ASSERT_EQ(output.result.status, kExitFound) << output.result.error;
    EXPECT_EQ(output.table.columns,
              (std::vector<std::string>{"code", "grade", "element", "mounting", "sealing", "turns",
                                        "size", "packaging", "adjustment", "resistance",
                                        "tolerance", "tempco", "column1", "column2", "offered"}));
    ASSERT_EQ(output.table.rows.size(), 4u);
    // The words follow the letters of the code, place by place: M Military Grade, C Cermet, S
    // Surface Mount, S Sealed, M Multiturn, L Less or =, T Tape and Reel Pack, T Top Adjust. The
    // same letter reads differently by place, as the two S and the two T show. The columns of the
    // series' own, Power and Turns, carry heading, range and unit in one cell.
    EXPECT_EQ(output.table.rows[1],
              (std::vector<std::string>{"MCSSMLTT", "Military Grade", "Cermet", "Surface Mount",
                                        "Sealed", "Multiturn", "Less or = to \xc2\xbc\" Sq.",
                                        "Tape and Reel Pack", "Top Adjust", "10..1M", "10..20 %",
                                        // Split to end the \xb0 escape, not a missing comma.
                                        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
                                        "50..250 ppm/\xc2\xb0"
                                        "C",
                                        "Power 0.25..0.5 Watts", "Turns 1..25", "yes"}));
    // The carbon series is there, and says that select reaches it only when asked for.
    EXPECT_EQ(output.table.rows[3][0], "CXLOSGBT");
    // The X in the second place of CXLOSGBT stands for carbon.
    EXPECT_EQ(output.table.rows[3][2], "Carbon");
    EXPECT_EQ(output.table.rows[3].back(), "no");
}

TEST_F(Commands, LookupsTakeAnExactKeyElseEveryKeyThatBeginsWithIt) {
    const std::string office = "Vorlan Metro, \"NY\"";
    struct Case {
        std::vector<std::string_view> arguments;
        Rows keys;  // the first two columns
    };
    const Case cases[] = {
        {{"part", "K10P-@"}, {{"K10P-(RC)", "CCLSSLBT"}}},
        {{"part", "k10p"}, {{"K10P-(RC)", "CCLSSLBT"}, {"K10P-(RC)-L", "CCLSSLBT"}}},
        // The micro sign is searched as U, typed either way.
        {{"cross", "uT204"}, {{"\xc2\xb5T204", "Teverin"}}},
        {{"cross", "\xc2\xb5T20"}, {{"\xc2\xb5T204", "Teverin"}, {"\xc2\xb5T2041", "Teverin"}}},
        {{"cross", "NW"}, {{"NW64P101", "Nordwell"}}},
        {{"zip", "10115"}, {{"101", office}}},  // a whole ZIP code: its prefix
        {{"zip", "10"}, {{"100", office}, {"101", office}}},
        {{"zip", "005"}, {{"005", "Vorlan East"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arguments[1]));
        const auto output = Run(c.arguments);
        ASSERT_EQ(output.result.status, kExitFound) << output.result.error;
        Rows keys;
        // The first two columns are enough to tell which records were found; the panels in the
        // later columns are checked in a test of their own.
        for (const auto& row : output.table.rows) keys.push_back({row[0], row[1]});
        EXPECT_EQ(keys, c.keys);
    }
}

TEST_F(Commands, TheTableShowsTheResultPanels) {
    const auto part = Run({"part", "K10P-@-L"});
    ASSERT_EQ(part.table.rows.size(), 1u);
    EXPECT_EQ(part.table.columns,
              (std::vector<std::string>{"part_number", "series", "resistance", "details"}));
    const std::string bar = "\xe2\x94\x82";
    EXPECT_EQ(part.table.rows[0][3], " Construction:     " + bar +
                                         "  Electrical:\n"
                                         "Commercial Grade   " +
                                         bar +
                                         " Power       0.50 Watts\n"
                                         "Cermet             " +
                                         bar +
                                         " Turns        270\n"
                                         "Leaded             " +
                                         bar +
                                         " Temp Coef     50 ppm/\xc2\xb0"
                                         "C\n"
                                         "Sealed             " +
                                         bar +
                                         " Tolerance     10 %\n"
                                         "Single Turn        " +
                                         bar +
                                         " Pin Style  In-line\n"
                                         "Less or = to \xc2\xbc\" Sq." +
                                         bar +
                                         " Adjuster   Top\n"
                                         "Tube or Bulk Pack  " +
                                         bar +
                                         "\n"
                                         "Top Adjust         " +
                                         bar);
    EXPECT_EQ(Run({"cross", "NW64P101"}).table.rows, (Rows{{"NW64P101", "Nordwell", "K10P-101"}}));
    EXPECT_EQ(Run({"zip", "005"}).table.rows,
              (Rows{{"005", "Vorlan East", "Dana Pellegrew\n88 Tidewater Plaza"}}));
    // The office line whose panel leaves its first line blank, and a prefix without one.
    EXPECT_EQ(Run({"zip", "100"}).table.rows,
              (Rows{{"100", "Vorlan Metro, \"NY\"", "Tel (201) 555-0117"}}));
    // A prefix that the index holds without an office still gives a row, with the message in place
    // of the contact.
    EXPECT_EQ(Run({"zip", "200"}).table.rows,
              (Rows{{"200", "", "No sales office is listed for ZIP code prefix 200."}}));
}

TEST_F(Commands, APartNumberAsSelectListsItIsThatPartOfItsFamily) {
    // Letter case aside, suffix and all; the resistance is the one its code stands for.
    const auto part = Run({"part", "k10p-203-l"});
    ASSERT_EQ(part.result.status, kExitFound) << part.result.error;
    ASSERT_EQ(part.table.rows.size(), 1u);
    // The number comes back in the catalog's capitals, with its resistance code kept. Asking for
    // the family gives K10P-(RC)-L in this column instead.
    EXPECT_EQ(part.table.rows[0][0], "K10P-203-L");
    EXPECT_EQ(part.table.rows[0][1], "CCLSSLBT");
    // The code 203 reads as 20 followed by three zeros, 20000 Ohms.
    EXPECT_EQ(part.table.rows[0][2], "20000 Ohms");
    const auto record = Document({"part", "K10P-203-L"})["results"][0];
    EXPECT_EQ(record["family"], "K10P-@-L");
    EXPECT_EQ(record["values"]["resistance"], json::parse(R"({"heading": "Resistance",
                                                              "value": 20000, "unit": "Ohms"})"));
    // The carbon series, which select does not offer, is found by its part numbers.
    EXPECT_EQ(Run({"part", "C70H-102"}).table.rows[0][1], "CXLOSGBT");

    struct Refused {
        std::string_view number;
        std::string error;
    };
    // The refusal depends on how far the number can be followed. In K10P-104-L the code means
    // 100K, which K10P-@ is made in but K10P-@-L is not, so the values of that family are listed.
    // K10P-999 and M45 are shortened until families begin with what is left, K10P- and M4. For Q
    // nothing is left to suggest.
    const Refused refused[] = {
        // The family exists, but not in that value.
        {"K10P-104-L", "K10P-104-L is not made: K10P-@-L comes in 10K, 20K"},
        // Neither: the families whose numbers begin as it does.
        {"K10P-999",
         "no part number K10P-999; the part numbers that begin as it does (K10P-): "
         "K10P-@, K10P-@-L"},
        {"M45", "no part number M45; the part numbers that begin as it does (M4): M44-@, M44-@-Z"},
        {"Q", "no part number Q"},
    };
    for (const auto& r : refused) {
        const auto output = Run({"part", r.number});
        // A number that does not exist is a search without a result, not a wrong command line, so
        // the status is not kExitUsage.
        EXPECT_EQ(output.result.status, kExitNothing) << r.number;
        EXPECT_EQ(output.result.error, "kestravon-query: " + r.error);
        EXPECT_EQ(output.out, "");
    }
}

TEST_F(Commands, CsvAndJsonGiveTheRecordsAsFields) {
    const auto family = Document({"part", "K10P-@"})["results"][0];
    EXPECT_EQ(family, json::parse(R"json({
        "part_number": "K10P-(RC)", "family": "K10P-@", "series": "CCLSSLBT",
        "grade": "Commercial Grade", "element": "Cermet", "mounting": "Leaded",
        "sealing": "Sealed", "turns": "Single Turn", "size": "Less or = to \u00bc\" Sq.",
        "packaging": "Tube or Bulk Pack", "adjustment": "Top Adjust",
        "values": {
            "power": {"heading": "Power", "value": 0.5, "unit": "Watts"},
            "turns": {"heading": "Turns", "value": 270, "unit": ""},
            "tempco": {"heading": "Temp Coef", "value": 100, "unit": "ppm/\u00b0C"},
            "tolerance": {"heading": "Tolerance", "value": 10, "unit": "%"},
            "pin_style": {"heading": "Pin Style", "value": "In-line", "unit": ""},
            "adjuster": {"heading": "Adjuster", "value": "Top", "unit": ""}},
        "made_in": [1000, 10000, 100000]})json"));

    EXPECT_EQ(Document({"cross", "NW64P101"})["results"],
              json::parse(R"([{"competitor_part": "NW64P101", "competitor": "Nordwell",
                               "equivalent": "K10P-101"}])"));
    // JSON keeps the contact as a list of lines, where the table and CSV put the same lines into
    // one cell with line breaks.
    EXPECT_EQ(Document({"zip", "0"})["results"],
              json::parse(R"([{"prefix": "005", "office": "Vorlan East",
                               "contact": ["Dana Pellegrew", "88 Tidewater Plaza"]}])"));
    // A prefix without an office has null here rather than an empty text, and the message that the
    // table shows is left out.
    EXPECT_EQ(Document({"zip", "200"})["results"],
              json::parse(R"([{"prefix": "200", "office": null, "contact": []}])"));
    for (const std::vector<std::string_view>& line :
         {std::vector<std::string_view>{"series"}, {"part", "K"}, {"cross", "N"}, {"zip", "0"}}) {
        EXPECT_EQ(Document(line)["version"], kDocumentVersion) << line.front();
    }

    // CSV: one column per field, a value under its name alone, lists in one cell.
    const auto csv = Run({"part", "K10P-103-L"}, Format::kCsv);
    const auto records = ReadRfc4180(csv.out);
    ASSERT_TRUE(records) << csv.out;
    ASSERT_EQ(records->size(), 2u);
    const auto& header = (*records)[0];
    const auto& row = (*records)[1];
    ASSERT_EQ(header.size(), row.size());
    // The name turns comes twice: first for the construction, Single Turn, then for the value,
    // 270. The checks therefore compare whole rows by position instead of looking a column up by
    // its name.
    EXPECT_EQ(header,
              (std::vector<std::string>{"part_number", "family", "series", "grade", "element",
                                        "mounting", "sealing", "turns", "size", "packaging",
                                        "adjustment", "power", "turns", "tempco", "resistance",
                                        "tolerance", "pin_style", "adjuster", "made_in"}));
    // The resistances of made_in share one cell with a space between them. Numbers stand plain,
    // 0.5 where the panel has 0.50.
    EXPECT_EQ(row, (std::vector<std::string>{"K10P-103-L", "K10P-@-L", "CCLSSLBT",
                                             "Commercial Grade", "Cermet", "Leaded", "Sealed",
                                             "Single Turn", "Less or = to \xc2\xbc\" Sq.",
                                             "Tube or Bulk Pack", "Top Adjust", "0.5", "270", "50",
                                             "10000", "10", "In-line", "Top", "10000 20000"}));
    const auto zip = ReadRfc4180(Run({"zip", "005"}, Format::kCsv).out);
    ASSERT_TRUE(zip);
    EXPECT_EQ(*zip, (Rows{{"prefix", "office", "contact"},
                          {"005", "Vorlan East", "Dana Pellegrew\n88 Tidewater Plaza"}}));
    // Families of series with other columns: the columns of all of them, each under its
    // name, empty where a family's series has none.
    const auto both = ReadRfc4180(Run({"part", "C70"}, Format::kCsv).out);
    ASSERT_TRUE(both);
    ASSERT_EQ(both->size(), 3u);
    // Eleven fields come before the values in each row: part number, family and series, then the
    // eight words of the construction.
    const std::vector<std::string> values((*both)[0].begin() + 11, (*both)[0].end());
    EXPECT_EQ(values, (std::vector<std::string>{"power", "turns", "tempco", "resistance",
                                                "tolerance", "pin_style", "adjuster",
                                                "nominal_turns", "per_reel", "made_in"}));
    // The second family's series has no turns and no adjuster column, so those cells are empty,
    // while its own nominal_turns and per_reel come after the shared ones. Its resistance cell is
    // empty for another reason: the row is a family, not one part.
    EXPECT_EQ(std::vector<std::string>((*both)[2].begin() + 11, (*both)[2].end()),
              (std::vector<std::string>{"1", "", "20", "", "5", "PC Pins", "", "22", "50",
                                        "1000 10000"}));
    // In JSON each record has the values of its own series.
    const auto wirewound = Document({"part", "C70W-@"})["results"][0]["values"];
    // Nominal turns is a numeric column and comes as a number. Per Reel is a text column, so its
    // value stays the string "50" although it is made of digits.
    EXPECT_EQ(wirewound["nominal_turns"]["value"], 22);
    EXPECT_EQ(wirewound["per_reel"], json::parse(R"({"heading": "Per Reel", "value": "50",
                                                       "unit": "pieces"})"));
}

TEST_F(Commands, NothingFoundBadDigitsAndMissingFilesAreSaidPlainly) {
    const std::string dir = fixture_.catalog.Dir().string();
    // Prefix 9 is well formed but matches nothing; 1O1 has the letter O in it and is refused as a
    // wrong command line. Scripts tell the two apart by the status.
    EXPECT_EQ(Run({"zip", "9"}).result.status, kExitNothing);
    EXPECT_EQ(Run({"zip", "1O1"}).result.status, kExitUsage);
    // A reference that points at no part family: listed, with what the screen would say.
    const auto dangling = Run({"part", "M44-@-Z"});
    EXPECT_EQ(dangling.result.status, kExitFound);
    EXPECT_EQ(dangling.table.rows, (Rows{{"M44-(RC)-Z", "MCSSMLTT", "", ""}}));
    // The notice goes to err while the status stays found and result.error is not used: the row
    // itself was listed.
    EXPECT_EQ(dangling.err, "kestravon-query: self.ref in " + dir +
                                ": record 5 names part family 9, which MCSSMLTT.dat does not "
                                "hold\n");
    fixture_.catalog.Remove("cross.ref");
    const auto missing = Run({"cross", "NW"});
    EXPECT_EQ(missing.result.status, kExitNothing);
    EXPECT_EQ(missing.result.error,
              "kestravon-query: cross.ref in " + dir + ": not found or not readable");
    // The flag marks a file that is not there or cannot be read. The empty ts.hdr below is there,
    // so its error leaves the flag unset.
    EXPECT_TRUE(missing.result.catalogMissing);
    fixture_.catalog.WriteBytes("ts.hdr", {});
    const auto empty = Run({"series"});
    EXPECT_EQ(empty.result.error, "kestravon-query: ts.hdr in " + dir + ": holds no series");
    EXPECT_FALSE(empty.result.catalogMissing);
}

// Each record file a command reads, cut in one of its records: the command lists what the
// whole records hold, tells once that the file is cut short, and ends with status 1.
TEST_F(Commands, ARecordFileCutShortIsANoticeAndStatus1AndTheWholeRecordsAreListed) {
    struct Case {
        const char* file;
        std::size_t keep;  // bytes
        std::vector<std::string_view> arguments;
        std::size_t rows;
        const char* notice;  // after "NAME in DIR: "
    };
    // The bytes kept are whole records plus a rest, such as 3 * 333 + 100 = 1099 for ts.hdr. The
    // rows show what the cut costs: CCLSSLBT.dat without its third record gives 5 parts where the
    // whole file gives 7, and the commercial search 8 where it gives 10. The status does not
    // depend on a loss in the answer: zip 10 still finds both its prefixes and ends with 1 all the
    // same.
    const Case cases[] = {
        {"ts.hdr",
         3 * 333 + 100,
         {"series"},
         3,
         "cut short: 1099 bytes, 3 whole records of 333 bytes and 100 bytes of record 4; only "
         "the whole records are read"},
        {"ts.hdr", 3 * 333 + 100, {"select", "--code=CCLSSLBT"}, 7, "cut short: 1099 bytes"},
        {"ts.hdr", 3 * 333 + 100, {"select", "--grade=commercial"}, 10, "cut short: 1099 bytes"},
        // Every entry reads ts.hdr: it is told once.
        {"ts.hdr", 3 * 333 + 100, {"part", "K10P"}, 2, "cut short: 1099 bytes"},
        {"CCLSSLBT.dat",
         2 * 77 + 10,
         {"select", "--code=CCLSSLBT"},
         5,
         "cut short: 164 bytes, 2 whole records of 77 bytes and 10 bytes of record 3"},
        {"CCLSSLBT.dat", 2 * 77 + 10, {"select", "--grade=commercial"}, 8, "cut short: 164 bytes"},
        {"CCLSSLBT.dat", 2 * 77 + 10, {"part", "K10P-@-L"}, 1, "cut short: 164 bytes"},
        {"self.ref",
         4 * 23 + 1,
         {"part", "M44"},
         1,
         "cut short: 93 bytes, 4 whole records of 23 bytes and 1 byte of record 5"},
        {"cross.ref", 2 * 45 + 44, {"cross", "u"}, 1, "cut short: 134 bytes, 2 whole records"},
        {"zipindex.dat", 3 * 5 + 2, {"zip", "10"}, 2, "cut short: 17 bytes, 3 whole records"},
    };
    const std::string dir = fixture_.catalog.Dir().string();
    for (const auto& c : cases) {
        // A new catalog for each case, so that the cut of one case does not reach the next.
        const QueryFixture fixture;
        auto bytes = testing::ReadFileText(fixture.catalog.Dir() / c.file);
        // The cut has to make the file shorter; resize to a larger size would fill it up with NUL
        // bytes instead.
        ASSERT_GT(bytes.size(), c.keep) << c.file;
        bytes.resize(c.keep);
        fixture.catalog.WriteText(c.file, bytes);
        const std::string shown = std::string(c.file) + " " + std::string(c.arguments.front());
        const auto output = RunQuery(console::CatalogDir(fixture.catalog.Dir()),
                                     RequestFor(c.arguments), Format::kTable);
        EXPECT_EQ(output.result.status, kExitNothing) << shown;
        // The error stays empty, since the command did give an answer. The notice in err is the
        // sign of the cut.
        EXPECT_EQ(output.result.error, "") << shown;
        EXPECT_EQ(output.table.rows.size(), c.rows) << shown;
        const std::string notice = "kestravon-query: " + std::string(c.file) + " in " +
                                   fixture.catalog.Dir().string() + ": " + c.notice;
        // Position 0 means that err begins with the notice, so the case needs no more than the
        // start of the text. The search from position 1 then finds a second telling, if there is
        // one.
        EXPECT_EQ(output.err.find(notice), 0u) << shown << ": " << output.err;
        EXPECT_EQ(output.err.find(notice, 1), std::string::npos) << shown << ": told twice";
    }
}

// Bytes that move the cursor, from a text column or a series code, are drawn as the
// screens draw them, in every format: the table keeps its columns.
TEST_F(Commands, ControlBytesFromTheCatalogShowAsTheirGlyphs) {
    // A tab and byte 1 in one text column, and a carriage return with a line feed in another:
    // written as they are, they would shift the columns or break the row in two.
    auto family = testing::Family("M44-@", "10", "50", {4}, "In\tline\x01");
    family.ColumnText[2] = "Top\r\nX";
    // The series' data is replaced by this one family, made in a single value, so the part is row
    // 0 in each format.
    testing::WriteSeriesData(fixture_.catalog, "MCSSMLTT", {family});
    const std::string tab = "\xe2\x97\x8b", face = "\xe2\x98\xba", cr = "\xe2\x99\xaa",
                      lf = "\xe2\x97\x99";
    const auto table = Run({"select", "--code=MCSSMLTT"});
    ASSERT_EQ(table.result.status, kExitFound) << table.result.error;
    std::ostringstream written;
    WriteTable(written, table.table);
    const std::string out = written.str();
    // The line feed is not among the bytes looked for, because the table ends its lines with it;
    // the count of lines below covers that one.
    EXPECT_EQ(out.find_first_of("\t\r\x01"), std::string::npos);
    EXPECT_EQ(table.table.rows[0][6], "In" + tab + "line" + face);
    EXPECT_EQ(table.table.rows[0][7], "Top" + cr + lf + "X");
    // One line a part: the header, the rule and one part.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3);

    const auto csv = ReadRfc4180(Run({"select", "--code=MCSSMLTT"}, Format::kCsv).out);
    ASSERT_TRUE(csv);
    // Pin style is at 7 in CSV and at 6 in the table, so the heading is checked before the value
    // under it.
    EXPECT_EQ((*csv)[0][7], "pin_style");
    EXPECT_EQ((*csv)[1][7], "In" + tab + "line" + face);
    const auto parts = Document({"select", "--code=MCSSMLTT"})["results"];
    EXPECT_EQ(parts[0]["values"]["adjuster"]["value"], "Top" + cr + lf + "X");
}

// The program itself: exit status, and its CSV and JSON read back by real parsers.
class QueryProgram : public ::testing::Test {
  protected:
    // The fixture puts the program and its --catalog in front; the arguments are the rest of the
    // line, as typed in a shell.
    testing::CommandRun Query(const std::string& arguments) const {
        return fixture_.RunProgram(arguments);
    }
    QueryFixture fixture_;
};

TEST_F(QueryProgram, ExitStatusTellsFoundNothingAndWrongUse) {
    EXPECT_EQ(Query("part K10P").status, 0);
    const auto nothing = Query("part Q");
    EXPECT_EQ(nothing.status, 1);
    // With nothing found, standard output stays empty, without even a line of headings, so a
    // script that reads it gets no row by mistake.
    EXPECT_EQ(nothing.out, "");
    EXPECT_EQ(nothing.err, "kestravon-query: no part number Q\n");
    const auto wrong = Query("prat K10P");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.err, "kestravon-query: unknown command prat\nTry kestravon-query --help\n");
    const auto help = Query("zip --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: kestravon-query zip ZIP")) << help.out;
    // A catalog directory that is not there is named as such.
    const auto nowhere = testing::RunCommand("'" KESTRAVON_BINARY_DIR
                                             "/kestravon-query' --catalog=/nonexistent series");
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_TRUE(nowhere.err.starts_with(
        "kestravon-query: the catalog directory /nonexistent does not exist"))
        << nowhere.err;
}

TEST_F(QueryProgram, AFileCutShortIsANoticeInTheJsonDocumentAlsoWhenNothingIsFound) {
    auto bytes = testing::ReadFileText(fixture_.catalog.Dir() / "CCLSSLBT.dat");
    bytes.resize(2 * 77 + 10);
    fixture_.catalog.WriteText("CCLSSLBT.dat", bytes);
    const std::string notice = "CCLSSLBT.dat in " + fixture_.catalog.Dir().string() +
                               ": cut short: 164 bytes, 2 whole records of 77 bytes and 10 "
                               "bytes of record 3; only the whole records are read";
    const auto document = Query("select --code=CCLSSLBT --format=json");
    EXPECT_EQ(document.status, 1);
    // With JSON the notice travels in the document, so standard error is left empty although the
    // status is 1.
    EXPECT_EQ(document.err, "");
    const auto parsed = json::parse(document.out);
    EXPECT_EQ(parsed.at("results").size(), 5u);
    EXPECT_EQ(parsed.at("notices"), json::array({notice}));
    // Nothing found in the whole records: the document all the same, with the notice and
    // the reason; the reason on standard error too.
    bytes = testing::ReadFileText(fixture_.catalog.Dir() / "cross.ref");
    bytes.resize(2 * 45 + 44);
    fixture_.catalog.WriteText("cross.ref", bytes);
    // The part number uT2041 is lost with the cut record, so the search ends with nothing. The
    // message repeats the key as typed, with u and not the micro sign.
    const auto none = Query("cross uT2041 --format=json");
    EXPECT_EQ(none.status, 1);
    const auto empty = json::parse(none.out);
    EXPECT_EQ(empty.at("results"), json::array());
    // The notice of the cut comes before the reason, so a reader learns first that the search did
    // not see the whole file.
    EXPECT_EQ(empty.at("notices"),
              json::array({"cross.ref in " + fixture_.catalog.Dir().string() +
                               ": cut short: 134 bytes, 2 whole records of 45 bytes and 44 "
                               "bytes of record 3; only the whole records are read",
                           "no competitor's part number uT2041"}));
    EXPECT_EQ(none.err, "kestravon-query: no competitor's part number uT2041\n");
}

// The sample catalog with one series file cut short, as an administrator found it: the
// parts of its seven whole families, and a notice that says why there are not more.
TEST(QuerySample, ASeriesFileCutShortGivesTheWholeRecordsPartsAndStatus1) {
    const testing::TempDir dir;
    // The catalog is copied because the test cuts one of its files, and the build's own catalog
    // must stay whole for others that read it.
    std::filesystem::copy(std::filesystem::path(KESTRAVON_BINARY_DIR) / "catalog", dir.Path(),
                          std::filesystem::copy_options::recursive);
    // The variable is taken out of the environment so that a setting of whoever runs the tests
    // plays no part. The folder's path is quoted because the line goes through a shell.
    const std::string query = "env -u KESTRAVON_CATALOG '" KESTRAVON_BINARY_DIR
                              "/kestravon-query' --catalog=" +
                              testing::Quoted(dir.Path()) + " select --code=CCLSSLBT";
    // The run before the cut shows that the later status 1 comes from the cut and not from the
    // sample itself.
    const auto whole = testing::RunCommand(query);
    ASSERT_EQ(whole.status, 0) << whole.err;
    // One line of headings and one for each part. Counting line feeds works as long as no cell
    // holds one.
    EXPECT_EQ(std::count(whole.out.begin(), whole.out.end(), '\n'), 1 + 234);
    // Seven records of 77 bytes are 539, and the 39 bytes left over reach into record 8.
    std::filesystem::resize_file(dir.Path() / "CCLSSLBT.dat", 578);
    const auto cut = testing::RunCommand(query);
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(std::count(cut.out.begin(), cut.out.end(), '\n'), 1 + 111);
    EXPECT_EQ(cut.err, "kestravon-query: CCLSSLBT.dat in " + dir.Path().string() +
                           ": cut short: 578 bytes, 7 whole records of 77 bytes and 39 bytes of "
                           "record 8; only the whole records are read\n");
}

TEST_F(QueryProgram, CsvByDefaultOffATerminalAndJsonOnRequest) {
    // No format is given, and the output is captured rather than shown on a terminal, so CSV is
    // chosen.
    const auto csv = Query("zip 00");
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto records = ReadRfc4180(csv.out);
    ASSERT_TRUE(records) << csv.out;
    EXPECT_EQ(*records, (Rows{{"prefix", "office", "contact"},
                              {"005", "Vorlan East", "Dana Pellegrew\n88 Tidewater Plaza"}}));

    // The option stands between the command and its text, which is accepted, and u finds the
    // numbers that begin with the micro sign.
    const auto output = Query("cross --format=json u");
    ASSERT_EQ(output.status, 0) << output.err;
    const auto parsed = json::parse(output.out);
    ASSERT_EQ(parsed.at("results").size(), 2u);
    EXPECT_EQ(parsed["results"][0].at("competitor_part"), "\xc2\xb5T204");
    EXPECT_EQ(parsed["results"][1].at("equivalent"), "M44-503");

    // A format that is asked for wins over the choice made for output off a terminal.
    const auto table = Query("series --format=table");
    EXPECT_TRUE(table.out.starts_with("code      grade             element    mounting"))
        << table.out;
}

}  // namespace
}  // namespace kestravon::query
