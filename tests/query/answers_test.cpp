// What a script gets from the program itself for the command lines people type: the exit
// status, standard output and standard error of each, a wrong line refused with what was
// wrong rather than answered, input as it is typed taken, and nothing found still a
// document for JSON.

#include <gtest/gtest.h>

#include <string>

#include "tests/query/query_fixture.h"
#include "tests/support/command_run.h"

namespace kestravon::query {
namespace {

enum class Match { kWhole, kStart, kHas };

struct Answer {
    std::string arguments;  // after the program and its --catalog
    int status;
    std::string err;  // standard error, whole
    Match match;
    std::string out;  // standard output: all of it, its start, or a line of it
};

const std::string kTryHelp = "Try kestravon-query --help\n";
const std::string kNotARange =
    " is not a range: LOW..HIGH, LOW.. or ..HIGH, such as 10K..100K, 4k7.. or ..10%\n";
const std::string kNotAZip =
    ": a ZIP code is five digits (10115), or five and four (10115-1234); one to three digits "
    "give the prefixes that begin with them\n";

const Answer kAnswers[] = {
    // A range is LOW..HIGH, LOW.. or ..HIGH: a slip of a dot is refused, not read as two.
    {"select --code=CCLSSLBT --resistance=10k...20k", 2,
     "kestravon-query: --resistance=10k...20k" + kNotARange + kTryHelp, Match::kWhole, ""},
    {"select --tolerance=5..10..20", 2,
     "kestravon-query: --tolerance=5..10..20" + kNotARange + kTryHelp, Match::kWhole, ""},
    // A range from high to low, everywhere.
    {"select --code=CCLSSLBT --resistance=10k..4k7", 2,
     "kestravon-query: --resistance=10k..4k7 runs from high to low: write 4k7..10k\n",
     Match::kWhole, ""},
    {"select --tolerance=10..5", 2,
     "kestravon-query: --tolerance=10..5 runs from high to low: write 5..10\n", Match::kWhole, ""},
    // A repeated option, by any of its names.
    {"select --turns=multi --turns=single", 2,
     "kestravon-query: --turns is given twice (--turns=multi, --turns=single): give it once\n" +
         kTryHelp,
     Match::kWhole, ""},
    {"select --sort=res --sort=tol", 2,
     "kestravon-query: --sort is given twice (--sort=res, --sort=tol): give it once\n" + kTryHelp,
     Match::kWhole, ""},

    // Nothing found: exit status 1, the message, and with JSON the document all the same.
    {"--format=json part Q", 1, "kestravon-query: no part number Q\n", Match::kWhole,
     "{\n  \"version\": 2,\n  \"results\": [],\n  \"notices\": [\"no part number Q\"]\n}\n"},
    {"--format=json select --grade=military --mount=leaded", 1,
     "kestravon-query: no series is grade military, mounting leaded\n", Match::kWhole,
     "{\n  \"version\": 2,\n  \"results\": [],\n  \"series\": [],\n  \"notices\": [\"no series "
     "is grade military, mounting leaded\"]\n}\n"},
    {"--format=csv cross ZZZ", 1, "kestravon-query: no competitor's part number ZZZ\n",
     Match::kWhole, ""},

    // One shape for a part's values, by name; --code with its series in the data.
    {"--format=csv select --code=CCLSSLBT --resistance=1k", 0, "", Match::kWhole,
     "part_number,series,power,turns,tempco,resistance,tolerance,pin_style,adjuster\r\n"
     "K10P-102,CCLSSLBT,0.5,270,100,1000,10,In-line,Top\r\n"
     "K10P-102-E,CCLSSLBT,0.5,270,250,1000,20,Staggered,Top\r\n"},
    {"--format=json select --code=CCLSSLBT --resistance=1k --tolerance=..10", 0, "", Match::kHas,
     "    {\"part_number\": \"K10P-102\", \"series\": \"CCLSSLBT\", \"values\": {\"power\": "
     "{\"heading\": \"Power\", \"value\": 0.5, \"unit\": \"Watts\"}, \"turns\": {\"heading\": "
     "\"Turns\", \"value\": 270, \"unit\": \"\"}, \"tempco\": {\"heading\": \"Temp Coef\", "
     "\"value\": 100, \"unit\": \"ppm/\xc2\xb0"
     "C\"}, \"resistance\": {\"heading\": \"Resistance\", \"value\": 1000, \"unit\": \"Ohms\"}, "
     "\"tolerance\": {\"heading\": \"Tolerance\", \"value\": 10, \"unit\": \"%\"}, "
     "\"pin_style\": {\"heading\": \"Pin Style\", \"value\": \"In-line\", \"unit\": \"\"}, "
     "\"adjuster\": {\"heading\": \"Adjuster\", \"value\": \"Top\", \"unit\": \"\"}}}\n"},
    // The widening told as searched, a tolerance from 0.
    {"--format=csv select --code=CCLSSLBT --tolerance=..5 --tempco=..50", 0,
     "kestravon-query: nothing lay within the ranges: widened to tolerance 0..10.5 %, tempco "
     "-5..105 ppm/\xc2\xb0"
     "C\n",
     Match::kHas, "K10P-103-L,CCLSSLBT,0.5,270,50,10000,10,In-line,Top\r\n"},

    // Series codes ignore case; an unknown one is a wrong command line, with the nearest.
    {"--format=csv select --code=cclsslbt --resistance=1k --tolerance=..10", 0, "", Match::kHas,
     "K10P-102,CCLSSLBT,0.5,270,100,1000,10,In-line,Top\r\n"},
    {"select --code=MCSSMLTX", 2,
     "kestravon-query: --code=MCSSMLTX is no series of the catalog; the nearest: MCSSMLTT\n",
     Match::kWhole, ""},
    // A start of two headings is named as such.
    {"select --sort=t", 2,
     "kestravon-query: --sort=t could be Temp Coef or Tolerance: give more of the heading\n",
     Match::kWhole, ""},
    // A part number as copied, with spaces, or the family as the program shows it.
    {"--format=csv part ' K10P-103-L '", 0, "", Match::kHas, "K10P-103-L,K10P-@-L,CCLSSLBT,"},
    {"--format=csv part 'k10p-(rc)-l'", 0, "", Match::kHas, "K10P-(RC)-L,K10P-@-L,CCLSSLBT,"},
    // A ZIP code with or without its +4, or the start of a prefix; nothing else.
    {"--format=csv zip 10115-1234", 0, "", Match::kStart, "prefix,office,contact\r\n101,"},
    {"--format=csv zip 101151234", 0, "", Match::kStart, "prefix,office,contact\r\n101,"},
    {"--format=csv zip 10", 0, "", Match::kStart, "prefix,office,contact\r\n100,"},
    {"zip 1234567890123", 2, "kestravon-query: zip 1234567890123" + kNotAZip, Match::kWhole, ""},
    {"zip 1011", 2, "kestravon-query: zip 1011" + kNotAZip, Match::kWhole, ""},
    {"zip 10115-12", 2, "kestravon-query: zip 10115-12" + kNotAZip, Match::kWhole, ""},
    {"zip 10115+1234", 2, "kestravon-query: zip 10115+1234" + kNotAZip, Match::kWhole, ""},
};

class Answers : public ::testing::Test {
  protected:
    testing::CommandRun Query(const std::string& arguments) const {
        return fixture_.RunProgram(arguments);
    }
    QueryFixture fixture_;
};

TEST_F(Answers, EachCommandLineGetsTheStatusOutputAndMessageAnEngineerExpects) {
    for (const auto& answer : kAnswers) {
        SCOPED_TRACE(answer.arguments);
        const auto run = Query(answer.arguments);
        EXPECT_EQ(run.status, answer.status);
        EXPECT_EQ(run.err, answer.err);
        switch (answer.match) {
            case Match::kWhole:
                EXPECT_EQ(run.out, answer.out);
                break;
            case Match::kStart:
                EXPECT_TRUE(run.out.starts_with(answer.out)) << run.out;
                break;
            case Match::kHas:
                EXPECT_NE(run.out.find(answer.out), std::string::npos) << run.out;
                break;
        }
    }
}

}  // namespace
}  // namespace kestravon::query
