// select: the series from its characteristics, the ranges as people write them, the
// screens' search with its widening and sort, and the same parts as the results list.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "query/commands.h"
#include "query/inquiry_ranges.h"
#include "query/part_values.h"
#include "selection/electrical_inquiry.h"
#include "selection/found_parts.h"
#include "selection/inquiry_form.h"
#include "selection/parametric_search.h"
#include "selection/result_sorting.h"
#include "selection/results_list.h"
#include "selection/series_files.h"
#include "tests/query/query_fixture.h"
#include "tests/query/rfc4180_reader.h"
#include "tests/support/table_case.h"

namespace kestravon::query {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class SelectCommand : public ::testing::Test {
  protected:
    SelectCommand() { WriteQueryCatalog(h_.catalog); }

    QueryOutput Run(std::vector<std::string_view> arguments, Format format = Format::kTable) const {
        arguments.insert(arguments.begin(), "select");
        return RunQuery(Catalog(), RequestFor(arguments), format);
    }
    // The parts, as the table has them; status and message as the command gives them.
    struct Selected {
        int status = kExitFound;
        std::string error;
        ResultTable table;
        std::vector<std::string> notices;
    };
    Selected Select(std::vector<std::string_view> arguments) const {
        const auto output = Run(std::move(arguments));
        std::vector<std::string> notices;
        std::istringstream lines(output.err);
        for (std::string line; std::getline(lines, line);) {
            notices.push_back(line.substr(std::string("kestravon-query: ").size()));
        }
        return {output.result.status, output.result.error, output.table, notices};
    }
    console::CatalogDir Catalog() const { return console::CatalogDir(h_.catalog.Dir()); }

    static std::vector<std::string> PartNumbers(const Selected& result) {
        std::vector<std::string> numbers;
        for (const auto& row : result.table.rows) numbers.push_back(row.front());
        return numbers;
    }
    static std::vector<std::string> Column(const Selected& result, const std::string& name) {
        const auto& columns = result.table.columns;
        const auto at = std::find(columns.begin(), columns.end(), name) - columns.begin();
        std::vector<std::string> cells;
        for (const auto& row : result.table.rows)
            cells.push_back(row.at(static_cast<std::size_t>(at)));
        return cells;
    }

    // The part numbers the results list shows after the electrical inquiry of the series
    // has run the keys, on a shell of its own over the same catalog; the list must be up,
    // and hold all its parts on one page.
    static std::vector<std::string> ListedOnScreen(const std::string& code, std::string_view keys) {
        testing::ShellHarness s;
        WriteQueryCatalog(s.catalog);
        s.program.HelpPages.Set(18, testing::HelpPage("No Exact Match", {"Outside them by"}));
        s.program.HelpPages.Set(19, testing::HelpPage("Sorting", {"Please wait"}));
        testing::RunScreenUntilOutOfKeys(s, keys,
                                         [&] { selection::ElectricalInquiry(s.program, code); });
        const std::string title = "Results of INQUIRY - ";
        const std::string frame = s.Row(2);
        const auto at = frame.find(title);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no results list: " << frame;
            return {};
        }
        const int count = std::stoi(frame.substr(at + title.size()));
        EXPECT_LE(count, 14) << "the list's first page does not show every part";
        std::vector<std::string> listed;
        for (int n = 1; n <= std::min(count, 14); ++n) {
            const std::string line = s.Row(4 + n).substr(1);
            listed.push_back(line.substr(0, line.find(' ')));
        }
        return listed;
    }

    testing::ShellHarness h_;
};

// The temperature coefficient's heading is split to end the \xb0 escape, not for a
// missing comma.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)
const std::vector<std::string> kCermetColumns{"part_number",
                                              "series",
                                              "Power (Watts)",
                                              "Turns",
                                              "Temp Coef (ppm/\xc2\xb0"
                                              "C)",
                                              "Resistance (Ohms)",
                                              "Tolerance (%)",
                                              "Pin Style",
                                              "Adjuster"};
// NOLINTEND(bugprone-suspicious-missing-comma)

TEST(ListColumns, EachValueOfASeriesHasAColumnOfItsOwnAndEachColumnOneUnit) {
    // The first series has Power in mW; the second has it twice in W, so its second
    // Power is named power_2, the name its first takes for the other unit.
    auto milliwatts = SeriesHeader("AAAAAAAA", {});
    milliwatts.ColumnHeading1[1] = "Power";
    milliwatts.ColumnHeading2[1] = "mW";
    auto watts = SeriesHeader("BBBBBBBB", {});
    watts.ColumnHeading1[1] = watts.ColumnHeading1[2] = "Power";
    watts.ColumnHeading2[1] = watts.ColumnHeading2[2] = "Watts";
    ListColumns list;
    const auto first = list.Place(milliwatts);
    const auto second = list.Place(watts);
    EXPECT_NE(second[1], first[1]);
    EXPECT_NE(second[2], second[1]);
    const auto names = list.NamesOf(second);
    EXPECT_EQ(names[1], "power_2");
    EXPECT_EQ(names[2], "power_2_2");
    for (int c = 1; c <= 2; ++c) EXPECT_EQ(list.Columns()[second[c]].unit, "Watts") << c;
}

TEST_F(SelectCommand, CharacteristicsSearchEverySeriesThatHasThemInOneList) {
    const auto cermet = Select({"--element=cermet"});
    ASSERT_EQ(cermet.status, kExitFound) << cermet.error;
    EXPECT_EQ(cermet.table.columns, kCermetColumns);
    EXPECT_EQ(
        PartNumbers(cermet),
        (std::vector<std::string>{"K10P-102", "K10P-103", "K10P-104", "K10P-103-L", "K10P-203-L",
                                  "K10P-102-E", "K10P-103-E", "M44-101", "M44-102"}));
    EXPECT_EQ(Column(cermet, "series"),
              (std::vector<std::string>{"CCLSSLBT", "CCLSSLBT", "CCLSSLBT", "CCLSSLBT", "CCLSSLBT",
                                        "CCLSSLBT", "CCLSSLBT", "MCSSMLTT", "MCSSMLTT"}));

    // None given: every series offered, under the columns of all of them; a cell is empty
    // where a series has no such column.
    const auto every = Select({});
    ASSERT_EQ(every.status, kExitFound) << every.error;
    auto columns = kCermetColumns;
    columns.insert(columns.end(), {"Nominal Turns", "Per Reel (pieces)"});
    EXPECT_EQ(every.table.columns, columns);
    ASSERT_EQ(every.table.rows.size(), 12u);
    EXPECT_EQ(every.table.rows[9],
              (std::vector<std::string>{"W22-102", "CWLSMGBS", "1.00", "", "20", "1000", "5",
                                        "PC Pins", "", "22", "50"}));
    EXPECT_EQ(every.table.rows[0].back(), "");
    // In JSON a part has the values of its own series, each under its name.
    const auto document = nlohmann::json::parse(Run({}, Format::kJson).out);
    EXPECT_FALSE(document["results"][0]["values"].contains("per_reel"));
    EXPECT_EQ(document["results"][9]["values"]["per_reel"],
              nlohmann::json::parse(R"({"heading": "Per Reel", "value": "50", "unit": "pieces"})"));
    EXPECT_EQ(document["results"][9]["values"]["power"]["value"], 1);
    EXPECT_FALSE(document["results"][9]["values"].contains("adjuster"));

    // The carbon series only when its X is asked for.
    const auto carbon = Select({"--element=carbon"});
    ASSERT_EQ(carbon.status, kExitFound) << carbon.error;
    EXPECT_EQ(PartNumbers(carbon), (std::vector<std::string>{"C70H-101", "C70H-102"}));
    const auto series = Column(every, "series");
    EXPECT_EQ(std::count(series.begin(), series.end(), "CXLOSGBT"), 0);

    const auto none = Select({"--grade=military", "--mount=leaded"});
    EXPECT_EQ(none.status, kExitNothing);
    EXPECT_EQ(none.error, "kestravon-query: no series is grade military, mounting leaded");
    // A series by its code, letter case aside; a code of none is a wrong command line.
    EXPECT_EQ(PartNumbers(Select({"--code=cclsslbt"})), PartNumbers(Select({"--code=CCLSSLBT"})));
    const auto unknown = Select({"--code=CCLSSLBX"});
    EXPECT_EQ(unknown.status, kExitUsage);
    EXPECT_EQ(
        unknown.error,
        "kestravon-query: --code=CCLSSLBX is no series of the catalog; the nearest: CCLSSLBT");
    // Every code as near as the nearest, letter case aside.
    EXPECT_EQ(Select({"--code=cwlssgbt"}).error,
              "kestravon-query: --code=cwlssgbt is no series of the catalog; the nearest: "
              "CCLSSLBT, CWLSMGBS, CXLOSGBT");
}

TEST_F(SelectCommand, OverSeveralSeriesEachRangeIsCutToEachSeriesLimits) {
    // The wirewound series ends at 50K: it holds nothing from 200K on, where --code of it
    // is refused as the form refuses the value.
    const auto high = Select({"--resistance=200K.."});
    ASSERT_EQ(high.status, kExitFound) << high.error;
    EXPECT_EQ(PartNumbers(high), (std::vector<std::string>{"K10P-104", "M44-102"}));
    EXPECT_EQ(Select({"--code=CWLSMGBS", "--resistance=200K.."}).error,
              "kestravon-query: --resistance=200K is outside the series' 10..50K");
    EXPECT_EQ(Select({"--resistance=3M.."}).error,
              "kestravon-query: the ranges lie outside the limits of every series");
    EXPECT_EQ(Select({"--resistance=3M..", "--grade=mil"}).status, kExitNothing);
}

TEST_F(SelectCommand, OverSeveralSeriesTheWideningIsToldForEachSeries) {
    // The wirewound series' tolerance ends at 10 %: not searched.
    const auto widened = Select({"--tolerance=15%..15%", "--tempco=200..200"});
    ASSERT_EQ(widened.status, kExitFound) << widened.error;
    EXPECT_EQ(PartNumbers(widened),
              (std::vector<std::string>{"K10P-102-E", "K10P-103-E", "M44-101", "M44-102"}));
    ASSERT_EQ(widened.notices.size(), 2u);
    EXPECT_TRUE(widened.notices[0].starts_with(
        "CCLSSLBT: nothing lay within the ranges: widened to tolerance "))
        << widened.notices[0];
    EXPECT_TRUE(widened.notices[1].starts_with("MCSSMLTT: nothing lay within"))
        << widened.notices[1];

    // In JSON the same notices, and the ranges on each series.
    const auto output = Run({"--tolerance=15%..15%", "--tempco=200..200"}, Format::kJson);
    EXPECT_EQ(output.err, "");
    const auto document = nlohmann::json::parse(output.out);
    EXPECT_EQ(document["notices"], nlohmann::json(widened.notices));
    ASSERT_EQ(document["series"].size(), 2u);
    const auto& first = document["series"][0];
    EXPECT_EQ(first["code"], "CCLSSLBT");
    EXPECT_EQ(first["parts"], 2);
    // Widened until the nearest family, 20 % and 250 ppm/°C, lies within; as told.
    EXPECT_EQ(first["widened"], nlohmann::json::parse(R"({"tolerance": {"min": 9.5, "max": 20.5},
                                                          "tempco": {"min": 126.7, "max": 273.3}})"));
    EXPECT_EQ(widened.notices[0],
              "CCLSSLBT: nothing lay within the ranges: widened to tolerance 9.5..20.5 %, tempco "
              "126.7..273.3 ppm/\xc2\xb0"
              "C");
    // A series found within the ranges says nothing of widening.
    const auto plain = nlohmann::json::parse(Run({"--grade=mil"}, Format::kJson).out);
    EXPECT_EQ(plain["series"], nlohmann::json::parse(R"([{"code": "MCSSMLTT", "parts": 2}])"));
}

TEST_F(SelectCommand, OverSeveralSeriesTheSortTakesAHeadingTheyShareWhereverItStands) {
    const auto unsorted = Select({});
    ASSERT_EQ(unsorted.status, kExitFound) << unsorted.error;
    // Power is column 1 of the cermet series and column 2 of the wirewound one; ties in
    // both keys keep the list's order, as the results list's sort keeps them.
    auto expected = unsorted.table.rows;
    const auto power = std::find(kCermetColumns.begin(), kCermetColumns.end(), "Power (Watts)") -
                       kCermetColumns.begin();
    const auto ohms = std::find(kCermetColumns.begin(), kCermetColumns.end(), "Resistance (Ohms)") -
                      kCermetColumns.begin();
    std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
        const auto key = [&](const auto& row) {
            return std::pair{std::stod(row[power]), std::stod(row[ohms])};
        };
        return key(a) < key(b);
    });
    const auto sorted = Select({"--sort=pow,res"});
    ASSERT_EQ(sorted.status, kExitFound) << sorted.error;
    EXPECT_EQ(sorted.table.rows, expected);
    EXPECT_EQ(PartNumbers(sorted).back(), "W22-103");

    const auto turns = Select({"--sort=Turns"});
    EXPECT_EQ(turns.status, kExitUsage);
    EXPECT_EQ(turns.error,
              "kestravon-query: --sort=Turns is not a heading that every series searched has "
              "(Power, Temp Coef, Resistance, Tolerance)");
    EXPECT_TRUE(turns.table.rows.empty());
    // Among the cermet series alone it is one.
    EXPECT_EQ(Select({"--element=cermet", "--sort=Turns"}).status, kExitFound);
    // A start of two headings they share is told as such, with both.
    const auto ambiguous = Select({"--sort=t"});
    EXPECT_EQ(ambiguous.status, kExitUsage);
    EXPECT_EQ(
        ambiguous.error,
        "kestravon-query: --sort=t could be Temp Coef or Tolerance: give more of the heading");
}

TEST_F(SelectCommand, WhenNothingLiesWithinTheSearchWidensAndSaysSo) {
    const auto result = Select({"--code=CCLSSLBT", "--tolerance=15%..15%", "--tempco=200..200"});
    ASSERT_EQ(result.status, kExitFound) << result.error;
    EXPECT_EQ(PartNumbers(result), (std::vector<std::string>{"K10P-102-E", "K10P-103-E"}));
    ASSERT_EQ(result.notices.size(), 1u);
    EXPECT_TRUE(
        result.notices[0].starts_with("nothing lay within the ranges: widened to tolerance "))
        << result.notices[0];
}

TEST_F(SelectCommand, ValuesOutsideTheSeriesOrNotNumbersAreRefused) {
    const testing::Case<std::string_view, std::string> cases[] = {
        {"--resistance=3M", "--resistance=3M is outside the series' 10..2M"},
        {"--tolerance=..2%", "--tolerance=2% is outside the series' 5..20 %"},
        {"--tempco=100..2Q", "--tempco=2Q: "},
    };
    for (const auto& c : cases) {
        const auto result = Select({"--code=CCLSSLBT", c.input});
        EXPECT_EQ(result.status, kExitUsage) << c.input;
        EXPECT_TRUE(result.error.starts_with("kestravon-query: " + c.expected)) << result.error;
    }
    // A minimum above the maximum is a slip that a script should hear of: refused, with
    // the range the other way round, and nothing written.
    for (const auto& code : {"--code=CCLSSLBT", "--grade=commercial"}) {
        const auto reversed = Select({code, "--resistance=20K..4k7"});
        EXPECT_EQ(reversed.status, kExitUsage);
        EXPECT_EQ(reversed.error,
                  "kestravon-query: --resistance=20K..4k7 runs from high to low: write 4k7..20K");
        EXPECT_TRUE(reversed.table.rows.empty());
    }
    EXPECT_EQ(Select({"--tempco=100..-25"}).error,
              "kestravon-query: --tempco=100..-25 runs from high to low: write -25..100");
}

TEST_F(SelectCommand, RangeEndsAsEngineersWriteThem) {
    // Each end read alone: numbers, prefixes, letter codes and units.
    struct End {
        std::string_view option;
        const char* min;  // as a decimal number; nullptr: left to the series
        const char* max;
    };
    const End ends[] = {
        {"--resistance=4k7..2M2", "4700", "2200000"},
        {"--resistance=R47..4R7", "0.47", "4.7"},
        {"--resistance= 1k0 .. 4.7e3 ", "1000", "4700"},
        {"--resistance=4.7k\xce\xa9..20 kohm", "4700", "20000"},
        {"--resistance=47R", "47", "47"},
        {"--tolerance=..10 %", nullptr, "10"},
        {"--tempco=-25..100ppm/K", "-25", "100"},
        {"--tempco=1e2ppm/\xc2\xb0"
         "C..",
         "100", nullptr},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(std::string(e.option));
        const auto read = ReadRanges(RequestFor({"select", e.option}));
        ASSERT_TRUE(std::holds_alternative<InquiryRanges>(read)) << std::get<std::string>(read);
        const auto& ranges = std::get<InquiryRanges>(read);
        const int row = e.option.starts_with("--resistance")  ? 1
                        : e.option.starts_with("--tolerance") ? 2
                                                              : 3;
        const auto expect = [](const std::optional<RangeEnd>& end, const char* decimal) {
            ASSERT_EQ(end.has_value(), decimal != nullptr);
            if (decimal) {
                EXPECT_EQ(end->value, testing::Real(decimal)) << end->text;
            }
        };
        expect(ranges.min[row], e.min);
        expect(ranges.max[row], e.max);
    }
    // Written either way, the same parts.
    const auto plain = Select(
        {"--code=CCLSSLBT", "--resistance=1000..20000", "--tolerance=..10", "--tempco=..100"});
    ASSERT_EQ(plain.status, kExitFound) << plain.error;
    EXPECT_EQ(Select({"--code=CCLSSLBT", "--resistance=1k0..20K", "--tolerance=..10%",
                      "--tempco=..100 ppm/K"})
                  .table.rows,
              plain.table.rows);

    // What is not understood is refused, with the text and what was expected.
    struct Refused {
        std::string_view option;
        std::string error;
    };
    const Refused refused[] = {
        {"--resistance=4x7",
         "--resistance=4x7: \"4x7\" is not a resistance such as 4700, 4.7k, 4k7, 4.7e3, 4R7 or "
         "4.7k\xce\xa9"},
        {"--resistance=1m..",
         "--resistance=1m: \"1m\": m (milli) is not taken for ohms; mega is M"},
        {"--tolerance=10K", "--tolerance=10K: \"10K\": unit \"K\" is not the column's unit \"%\""},
        {"--tolerance=4R7",
         "--tolerance=4R7: \"4R7\" is not a number such as 10, 0.5 or 1e2, with or without \"%\""},
        {"--tempco=..100ppm/F",
         "--tempco=100ppm/F: \"100ppm/F\": unit \"ppm/F\" is not the column's unit \"ppm/\xc2\xb0"
         "C\""},
    };
    for (const auto& r : refused) {
        const auto result = Select({r.option});
        EXPECT_EQ(result.status, kExitUsage) << r.option;
        EXPECT_EQ(result.error, "kestravon-query: " + r.error);
    }
}

TEST_F(SelectCommand, AMissingOrEmptyDataFileGetsTheScreensMessage) {
    const std::string dir = h_.catalog.Dir().string();
    h_.catalog.WriteBytes("MCSSMLTT.dat", {});
    EXPECT_EQ(Select({"--code=MCSSMLTT"}).error,
              "kestravon-query: MCSSMLTT.dat in " + dir + ": holds no part family");
    h_.catalog.Remove("MCSSMLTT.dat");
    EXPECT_EQ(Select({"--code=MCSSMLTT"}).error,
              "kestravon-query: MCSSMLTT.dat in " + dir + ": not found or not readable");
    h_.catalog.Remove("ts.hdr");
    EXPECT_EQ(Select({"--grade=m"}).status, kExitNothing);
}

// The parts in the search's order: families as the file holds them, values ascending.
const std::vector<std::string> kUnsorted{"K10P-102",   "K10P-103",   "K10P-104",  "K10P-103-L",
                                         "K10P-203-L", "K10P-102-E", "K10P-103-E"};

TEST_F(SelectCommand, SortsByOneOrTwoNumericColumns) {
    const auto unsorted = Select({"--code=CCLSSLBT"});
    ASSERT_EQ(unsorted.status, kExitFound) << unsorted.error;
    ASSERT_EQ(PartNumbers(unsorted), kUnsorted);
    std::map<std::string, std::vector<std::string>> rowOf;
    for (const auto& row : unsorted.table.rows) rowOf[row.front()] = row;
    const auto rowsMovedWhole = [&](const Selected& sorted) {
        for (const auto& row : sorted.table.rows) EXPECT_EQ(row, rowOf[row.front()]);
    };

    // Resistance, ties by temperature coefficient: the 10K parts of three families come
    // 50, 100, 250 ppm, which is not their order in the file.
    const auto two = Select({"--code=CCLSSLBT", "--sort=Resistance,temp"});
    ASSERT_EQ(two.status, kExitFound) << two.error;
    EXPECT_EQ(PartNumbers(two),
              (std::vector<std::string>{"K10P-102", "K10P-102-E", "K10P-103-L", "K10P-103",
                                        "K10P-103-E", "K10P-203-L", "K10P-104"}));
    rowsMovedWhole(two);
    EXPECT_EQ(Select({"--code=CCLSSLBT", "--sort=4,3"}).table.rows, two.table.rows);

    // The temperature coefficient alone: 50, 100, 250 ppm, each family's parts together.
    const auto one = Select({"--code=CCLSSLBT", "--sort=Temp Coef"});
    ASSERT_EQ(one.status, kExitFound) << one.error;
    std::vector<std::string> tempcos;
    for (const auto& row : one.table.rows) tempcos.push_back(row[3]);
    EXPECT_EQ(tempcos, (std::vector<std::string>{"50", "50", "100", "100", "100", "250", "250"}));
    auto byName = PartNumbers(one);
    std::sort(byName.begin(), byName.begin() + 2);
    std::sort(byName.begin() + 2, byName.begin() + 5);
    std::sort(byName.begin() + 5, byName.end());
    EXPECT_EQ(byName, (std::vector<std::string>{"K10P-103-L", "K10P-203-L", "K10P-102", "K10P-103",
                                                "K10P-104", "K10P-102-E", "K10P-103-E"}));
    rowsMovedWhole(one);
    // NONE, as the second menu's last item, is the first parameter alone.
    for (const auto* same : {"--sort=3", "--sort=te,none", "--sort=3,NONE"}) {
        EXPECT_EQ(Select({"--code=CCLSSLBT", same}).table.rows, one.table.rows) << same;
    }
}

TEST_F(SelectCommand, ASortByAnythingButAnotherNumericColumnIsRefused) {
    const std::string columns = " (1 Power, 2 Turns, 3 Temp Coef, 4 Resistance, 5 Tolerance)";
    const testing::Case<std::string_view, std::string> cases[] = {
        {"--sort=Colour", "--sort=Colour does not name one numeric column of CCLSSLBT" + columns},
        {"--sort=6", "--sort=6 does not name one numeric column of CCLSSLBT" + columns},
        {"--sort=Pin", "--sort=Pin does not name one numeric column of CCLSSLBT" + columns},
        // The start of more than one heading: those it begins.
        {"--sort=T", "--sort=T could be Turns, Temp Coef or Tolerance: give more of the heading"},
        {"--sort=res,t",
         "--sort=t could be Turns, Temp Coef or Tolerance: give more of the heading"},
        {"--sort=none", "--sort=none does not name one numeric column of CCLSSLBT" + columns},
        {"--sort=res,x", "--sort=x does not name one numeric column of CCLSSLBT" + columns},
        {"--sort=res,4", "--sort=res,4: the second parameter is another column, or NONE"},
    };
    for (const auto& c : cases) {
        const auto result = Select({"--code=CCLSSLBT", c.input});
        EXPECT_EQ(result.status, kExitUsage) << c.input;
        EXPECT_EQ(result.error, "kestravon-query: " + c.expected);
        EXPECT_TRUE(result.table.rows.empty()) << c.input;
    }
}

// The same limits typed into the series' form, the search started with F10 and the list
// sorted with F5 in its two menus.
TEST_F(SelectCommand, TheSamePartsInTheSameOrderAsTheResultsList) {
    struct Case {
        std::string code;
        std::vector<std::string_view> options;
        std::string keys;
    };
    const Case cases[] = {
        {"CCLSSLBT", {"--code=CCLSSLBT"}, "<F10>"},
        {"CCLSSLBT",
         {"--code=CCLSSLBT", "--resistance=10K..100K"},
         "10000<Right>100000<Enter><F10>"},
        {"CCLSSLBT",
         {"--code=CCLSSLBT", "--resistance=..5K", "--tempco=..100"},
         "<Right>5000<Down><Down>100<F10>"},
        // Nothing within: both widen alike.
        {"CCLSSLBT",
         {"--code=CCLSSLBT", "--tolerance=15%..15%", "--tempco=200..200"},
         "<Down>15<Right>15<Down>200<Left>200<Enter><F10>"},
        {"MCSSMLTT", {"--grade=military"}, "<F10>"},
        // Resistance, then temperature coefficient (third item once Resistance is out).
        {"CCLSSLBT",
         {"--code=CCLSSLBT", "--sort=res,temp"},
         "<F10><F5><Down><Down><Down><Enter><Down><Down><Enter>"},
        // Temperature coefficient, then NONE.
        {"CCLSSLBT",
         {"--code=CCLSSLBT", "--sort=temp"},
         "<F10><F5><Down><Down><Enter><End><Enter>"},
        // Tolerance, then resistance: two parts equal in both keep the screen's order.
        {"CCLSSLBT",
         {"--code=CCLSSLBT", "--sort=tol,res"},
         "<F10><F5><End><Enter><Down><Down><Down><Enter>"},
        {"CCLSSLBT",
         {"--code=CCLSSLBT", "--resistance=1K..20K", "--sort=5,1"},
         "1000<Right>20000<Enter><F10><F5><End><Enter><Enter>"},
    };
    for (const auto& c : cases) {
        const auto result = Select(c.options);
        ASSERT_EQ(result.status, kExitFound) << c.keys << ": " << result.error;
        EXPECT_EQ(PartNumbers(result), ListedOnScreen(c.code, c.keys)) << c.keys;
    }
}

// Part numbers and cells of awkward families, written from each family's pieces, are
// those of the screens' own parts in every format, sorted or not: patterns with quotes,
// commas, a leading "#" or blank, other glyphs than ASCII, no "@" or two, or so long that
// a code cuts them; text columns that need quotes.
TEST_F(SelectCommand, AwkwardFamiliesGiveTheScreensPartsInEveryFormat) {
    const char* patterns[] = {"A,B-@",
                              "Q\"T\"-@",
                              "#H-@",
                              " SP-@",
                              "SP-@ ",
                              "\xE6\xF8-@",
                              "\x01-@",
                              "NOAT",
                              "@LEAD",
                              "TAIL@",
                              "TWO-@-@",
                              "LONGLONGLONGLONG-@",
                              "LONGLONGLONGLONGL@",
                              "LONGLONGLONGLONGLONG",
                              "\\back-@"};
    const char* texts[] = {"PC Pins", "a,b", "\"q\"", " x", "#t", "\xF8\xE6"};
    std::vector<selection::PartRecord> families;
    for (std::size_t f = 0; f < std::size(patterns); ++f) {
        auto family = testing::Family(patterns[f], f % 2 ? "10" : "20", "100", {4, 7, 10, 14});
        family.ColumnText = {texts[f % std::size(texts)], texts[(f + 2) % std::size(texts)]};
        families.push_back(family);
    }
    testing::WriteSeriesData(h_.catalog, "CCLSSLBT", families);

    const auto header = *selection::FindSeriesHeader(Catalog(), "CCLSSLBT");
    for (const bool sorted : {false, true}) {
        // The screens' parts, and their cells as the list writes them.
        auto file = selection::SeriesDataFile::Open(Catalog(), "CCLSSLBT");
        console::HeapBudget heap;
        selection::InquiryState state;
        selection::SearchParts(*file, selection::OpenInquiryForm(header), heap, state, nullptr);
        if (sorted) {
            selection::SortFoundParts(state, 4,
                                      selection::SecondSortKey(4, selection::kSortNonePosition));
        }
        // The table as the list shows them; CSV and JSON each column's value as the
        // catalog holds it, a number or a text.
        Rows expected, data;
        std::vector<nlohmann::json> values;
        const auto names = ValueNamesOf(header);
        for (const auto& part : state.FoundParts) {
            std::vector<std::string> row{Cp437Glyphs(part.ModelNumber)};
            std::vector<std::string> dataRow{Cp437Glyphs(part.ModelNumber), "CCLSSLBT"};
            nlohmann::json object;
            for (int c = 1; c <= selection::kTextColumns; ++c) {
                const std::string cell = selection::ResultCellText(header, part, c);
                const bool text = c > selection::kNumericColumns;
                row.push_back(text ? Cp437Glyphs(cell) : cell);
                dataRow.push_back(text ? Cp437Glyphs(cell) : part.Value(c).ToDecimalText());
                object[names[c]] = {{"heading", Cp437Glyphs(header.Heading1(c))},
                                    {"unit", Cp437Glyphs(header.Heading2(c))}};
                object[names[c]]["value"] = text ? nlohmann::json(Cp437Glyphs(cell))
                                                 : nlohmann::json(part.Value(c).ToDouble());
            }
            expected.push_back(row);
            data.push_back(dataRow);
            values.push_back(object);
        }
        selection::ReleaseFoundParts(heap, state);
        ASSERT_EQ(expected.size(), 4 * std::size(patterns));

        std::vector<std::string_view> options{"--code=CCLSSLBT"};
        if (sorted) options.push_back("--sort=resistance");
        EXPECT_EQ(Select(options).table.rows, expected) << sorted;
        const auto csv = ReadRfc4180(Run(options, Format::kCsv).out);
        ASSERT_TRUE(csv) << sorted;
        EXPECT_EQ(csv->front(),
                  (std::vector<std::string>{"part_number", "series", "power", "turns", "tempco",
                                            "resistance", "tolerance", "pin_style", "adjuster"}));
        EXPECT_EQ(Rows(csv->begin() + 1, csv->end()), data) << sorted;
        const auto json = nlohmann::json::parse(Run(options, Format::kJson).out);
        ASSERT_EQ(json.at("results").size(), data.size());
        for (std::size_t n = 0; n < data.size(); ++n) {
            const auto& object = json["results"][n];
            EXPECT_EQ(object.at("part_number"), data[n][0]) << sorted;
            EXPECT_EQ(object.at("series"), "CCLSSLBT");
            EXPECT_EQ(object.at("values"), values[n]) << data[n][0];
        }
    }
}

// Cells as the results list shows them: a negative value rounded to zero keeps its sign,
// a stored zero (its sign bit set or not) shows dashes; the data give the numbers.
TEST_F(SelectCommand, ANegativeValueRoundedToZeroKeepsItsSign) {
    auto negative = testing::Family("NEG-@", "10", "100", {7});
    negative.ColumnValue[1] = testing::Real("-0.001");  // 2 decimals
    negative.ColumnValue[2] = testing::Real("-0.4");    // none
    auto zero = testing::Family("ZERO-@", "10", "100", {7});
    zero.ColumnValue[1] = selection::Real6({0, 0, 0, 0, 0, 0x80});
    zero.ColumnValue[2] = testing::Real("-0.5");
    testing::WriteSeriesData(h_.catalog, "CCLSSLBT", {negative, zero});
    const auto result = Select({"--code=CCLSSLBT"});
    ASSERT_EQ(result.status, kExitFound) << result.error;
    ASSERT_EQ(result.table.rows.size(), 2u);
    EXPECT_EQ(result.table.rows[0][1], "-0.00");
    EXPECT_EQ(result.table.rows[0][2], "-0");
    EXPECT_EQ(result.table.rows[1][1], "----");
    EXPECT_EQ(result.table.rows[1][2], "-1");
    const auto csv = ReadRfc4180(Run({"--code=CCLSSLBT"}, Format::kCsv).out);
    ASSERT_TRUE(csv);
    EXPECT_EQ((*csv)[1][2], "-0.001");
    EXPECT_EQ((*csv)[1][3], "-0.4");
    EXPECT_EQ((*csv)[2][2], "0");
    EXPECT_EQ((*csv)[2][3], "-0.5");
}

}  // namespace
}  // namespace kestravon::query
