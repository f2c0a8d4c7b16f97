/*
 * Checks how the words of a kestravon-query command line become a request, a help text or a reason
 * for refusal, without reading a catalog. The cases go through Parse to ParseCommandLine and look
 * at whether the request is set before they read it. Ranges are also tried alone through
 * ParseRange. The words for the mechanical characteristics go through two calls in order:
 * MechanicalPosition turns an option into its place in the series code, and MechanicalValueOf
 * turns a value into the letter for that place.
 */
#include "query/command_line.h"

#include <gtest/gtest.h>

#include "query/mechanical_options.h"
#include "tests/support/table_case.h"

namespace kestravon::query {
namespace {

// The variable stands for the catalog directory set in the environment. The default, nullopt,
// means it is not set, which a case can tell from set but empty.
CommandLine Parse(const std::vector<std::string_view>& arguments,
                  std::optional<std::string_view> variable = std::nullopt) {
    return ParseCommandLine(arguments, variable);
}

TEST(QueryCommandLine, CommandArgumentAndOptionsInAnyOrder) {
    const auto line = Parse({"--format=json", "part", "--catalog=/cat", "K10P"});
    ASSERT_TRUE(line.request) << line.error;
    EXPECT_EQ(line.request->command, Command::kPart);
    EXPECT_EQ(line.request->key, "K10P");
    EXPECT_EQ(line.request->catalogDir, "/cat");
    EXPECT_EQ(line.request->format, Format::kJson);

    // The option beats the variable, and a variable set to nothing counts as no directory, which
    // leaves the current one.
    EXPECT_EQ(Parse({"zip", "101"}, "/env").request->catalogDir, "/env");
    EXPECT_EQ(Parse({"zip", "101", "--catalog=here"}, "/env").request->catalogDir, "here");
    EXPECT_EQ(Parse({"series"}, "").request->catalogDir, ".");
    EXPECT_FALSE(Parse({"series"}).request->format);  // chosen by the terminal later
}

TEST(QueryCommandLine, SelectTakesCharacteristicsRangesAndSort) {
    const auto line = Parse({"select", "--grade=military", "--element=C", "--mount=smd",
                             "--adj=top", "--resistance=10K..100K", "--tolerance=..10%",
                             "--tempco=50..", "--sort=Resistance,Tolerance"});
    ASSERT_TRUE(line.request) << line.error;
    const Request& r = *line.request;
    // One letter for each place of the series code, NUL where no option was given: M military, C
    // cermet, S surface mount, four places left open, T top adjust. The length 8 must be passed,
    // because a string made from the literal alone would end at the first NUL, after MCS.
    EXPECT_EQ(std::string(r.mechanical.begin(), r.mechanical.end()),
              std::string("MCS\0\0\0\0T", 8));
    const auto& resistance = r.ranges[selection::kResistanceRow];
    const auto& tolerance = r.ranges[selection::kToleranceRow];
    const auto& tempco = r.ranges[selection::kTempCoefficientRow];
    ASSERT_TRUE(resistance && tolerance && tempco);
    // The ends stay the text that was typed, with multiplier and percent sign. An open end is an
    // empty text, so whoever turns an end into a number has to test for that first.
    EXPECT_EQ(resistance->min, "10K");
    EXPECT_EQ(resistance->max, "100K");
    EXPECT_EQ(tolerance->min, "");
    EXPECT_EQ(tolerance->max, "10%");
    EXPECT_EQ(tempco->min, "50");
    EXPECT_EQ(tempco->max, "");
    EXPECT_EQ(r.sort, (std::vector<std::string>{"Resistance", "Tolerance"}));

    // One value alone is a range whose two ends are equal, so the request needs no separate form
    // for it.
    const auto single = ParseRange("47K");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->min, "47K");
    EXPECT_EQ(single->max, "47K");
    // Spaces around the ends and the dots are the writer's.
    const auto spaced = ParseRange(" 4k7 .. 20 k ");
    // Spaces outside an end are dropped, but the one inside 20 k stays. A range with neither end
    // is refused, as it would limit nothing.
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->min, "4k7");
    EXPECT_EQ(spaced->max, "20 k");
    EXPECT_FALSE(ParseRange(" .. "));
    // A decimal point at an end is the end's: "..0.5", ".5..", "..1." are ranges.
    EXPECT_EQ(ParseRange("...5"), std::nullopt);
    // The first two dots separate here, which leaves 0.5 whole, while the single dot that begins
    // .5.. belongs to the number. Three dots in a row do not say which of them is the decimal
    // point, so ...5 is refused.
    ASSERT_TRUE(ParseRange("..0.5"));
    EXPECT_EQ(ParseRange("..0.5")->max, "0.5");
    ASSERT_TRUE(ParseRange(".5.."));
    EXPECT_EQ(ParseRange(".5..")->min, ".5");
    // The text to look up without the spaces a copy brings along.
    EXPECT_EQ(Parse({"part", "  K10P-103-L\t"}).request->key, "K10P-103-L");

    // The shell completion's question takes every word as it is.
    const auto complete = Parse({"__complete", "select", "--grade=", ""});
    // An option with no value yet and an empty last word both come through, although an ordinary
    // command refuses an empty value such as --catalog=.
    ASSERT_TRUE(complete.request);
    EXPECT_EQ(complete.request->command, Command::kComplete);
    EXPECT_EQ(complete.request->words, (std::vector<std::string>{"select", "--grade=", ""}));
}

TEST(QueryCommandLine, WrongCommandLinesAreRefusedWithAReason) {
    // The reasons stand without the program's name and without the line that points to --help;
    // those appear when the program prints the error. Two equal values, as in --turn=multi with
    // --turns=multi, are still a repetition and are refused.
    const testing::Case<std::vector<std::string_view>, std::string_view> cases[] = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command frobnicate"},
        {{"part"}, "part takes one text to look up"},
        {{"part", "a", "b"}, "part takes one text to look up"},
        {{"series", "extra"}, "series takes no argument extra"},
        {{"series", "--grade=military"}, "--grade is an option of select"},
        {{"zip", "1", "--format=xml"}, "--format is table, csv or json"},
        {{"zip", "1", "--format"}, "--format needs a value: --format=VALUE"},
        {{"zip", "1", "--catalog="}, "--catalog needs a value: --catalog=VALUE"},
        {{"zip", "1", "--colour=red"}, "unknown option --colour"},
        {{"select", "--grade=general"},
         "--grade=general is not one of grade: C commercial, M military"},
        {{"select", "--se=sealed"}, "unknown option --se"},  // too short to name one
        // A range is LOW..HIGH, LOW.. or ..HIGH: a slip of a dot is not read as another one.
        {{"select", "--resistance=.."},
         "--resistance=.. is not a range: LOW..HIGH, LOW.. or ..HIGH, such as 10K..100K, "
         "4k7.. or ..10%"},
        {{"select", "--resistance=10k...20k"},
         "--resistance=10k...20k is not a range: LOW..HIGH, LOW.. or ..HIGH, such as 10K..100K, "
         "4k7.. or ..10%"},
        {{"select", "--resistance=10k.. .20k"},
         "--resistance=10k.. .20k is not a range: LOW..HIGH, LOW.. or ..HIGH, such as 10K..100K, "
         "4k7.. or ..10%"},
        {{"select", "--tolerance=1..2..3"},
         "--tolerance=1..2..3 is not a range: LOW..HIGH, LOW.. or ..HIGH, such as 10K..100K, "
         "4k7.. or ..10%"},
        {{"select", "--tempco=...100"},
         "--tempco=...100 is not a range: LOW..HIGH, LOW.. or ..HIGH, such as 10K..100K, 4k7.. "
         "or ..10%"},
        // Each option once, whatever its abbreviation: which one was meant is not guessed.
        {{"select", "--turns=multi", "--turns=single"},
         "--turns is given twice (--turns=multi, --turns=single): give it once"},
        {{"select", "--turn=multi", "--turns=multi"},
         "--turns is given twice (--turn=multi, --turns=multi): give it once"},
        {{"select", "--resistance=1k", "--tolerance=5", "--resistance=2k"},
         "--resistance is given twice (--resistance=1k, --resistance=2k): give it once"},
        {{"zip", "1", "--format=csv", "--format=json"},
         "--format is given twice (--format=csv, --format=json): give it once"},
        {{"--catalog=a", "zip", "1", "--catalog=b"},
         "--catalog is given twice (--catalog=a, --catalog=b): give it once"},
        {{"part", " \t "}, "part needs a text to look up"},
        {{"select", "--sort=a,b,c"}, "--sort takes at most two parameters: FIRST,SECOND"},
        {{"select", "--sort=a,"}, "--sort=a, has an empty name"},
        {{"select", "--code=CCLSSLBT", "--grade=C"},
         "--code names the whole series: give it without the characteristics"},
        {{"help", "a", "b"}, "help takes one command"},
    };
    for (const auto& c : cases) {
        const auto line = Parse(c.input);
        EXPECT_FALSE(line.request);
        // The first argument labels a failure. The case with no arguments needs the test for
        // empty, since front() of an empty vector is undefined.
        EXPECT_EQ(line.error, c.expected) << (c.input.empty() ? "" : c.input.front());
    }
}

TEST(QueryCommandLine, HelpForEachCommandAndInGeneral) {
    EXPECT_EQ(Parse({"--help"}).helpText, GeneralHelp());
    EXPECT_EQ(Parse({"help"}).helpText, GeneralHelp());
    // The first element is spelled as a pair because it fixes the type of the list; the braces
    // after it are converted to that type.
    for (auto [name, command] : {std::pair{"series", Command::kSeries},
                                 {"select", Command::kSelect},
                                 {"part", Command::kPart},
                                 {"cross", Command::kCross},
                                 {"zip", Command::kZip}}) {
        const std::string help = CommandHelp(command);
        EXPECT_TRUE(help.starts_with("Usage: kestravon-query " + std::string(name))) << help;
        EXPECT_EQ(Parse({name, "--help"}).helpText, help);
        EXPECT_EQ(Parse({"help", name}).helpText, help);
        // Asking for help leaves the request empty, so a caller that tests the request finds no
        // command to run.
        EXPECT_FALSE(Parse({name, "--help"}).request);
    }
    EXPECT_NE(
        CommandHelp(Command::kSelect).find("--size: L less than or equal to \xc2\xbc inch square"),
        std::string::npos);
    // The sentence about a command's own help is finished.
    EXPECT_NE(GeneralHelp().find("COMMAND --help or help COMMAND: the options\n"
                                 "                         of that command\n"),
              std::string::npos)
        << GeneralHelp();
}

TEST(MechanicalOptions, NamesAndValuesAsPeopleWriteThem) {
    struct Case {
        std::string_view option;
        std::string_view value;
        char letter;  // 0: refused
    };
    // A letter has a meaning only together with its option: S is surface mount for mounting,
    // single for turns and side for adjustment. This is why the position is looked up first.
    // Everyday words count too: small gives L, tht gives L for leaded and frame gives O for open.
    const Case cases[] = {
        {"grade", "military", 'M'}, {"grade", "m", 'M'},       {"grade", "Commercial", 'C'},
        {"element", "cermet", 'C'}, {"element", "wire", 'W'},  {"element", "x", 'X'},
        {"mounting", "smd", 'S'},   {"mount", "surface", 'S'}, {"mount", "tht", 'L'},
        {"sealing", "open", 'O'},   {"seal", "frame", 'O'},    {"turns", "multi", 'M'},
        {"turns", "single", 'S'},   {"size", "small", 'L'},    {"size", "greater", 'G'},
        {"packaging", "reel", 'T'}, {"pack", "bulk", 'B'},     {"adjustment", "side", 'S'},
        {"adj", "top", 'T'},        {"size", "inch", 0},       {"turns", "", 0},
        {"grade", "q", 0},          {"turns", "s", 'S'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + "=" + std::string(c.value));
        const auto position = MechanicalPosition(c.option);
        ASSERT_TRUE(position);
        EXPECT_EQ(MechanicalValueOf(*position, c.value).letter, c.letter);
    }
    // Neither a start that is too short nor a word that runs on past the name is taken for an
    // option: s begins both sealing and size, and gradient is more than grade.
    EXPECT_FALSE(MechanicalPosition("s"));
    EXPECT_FALSE(MechanicalPosition("gradient"));
    // Size is the sixth place of the code, counted from 1. The word inch is in the description of
    // both sizes, so it decides nothing, and the error lists the two instead of taking the first.
    EXPECT_EQ(MechanicalValueOf(6, "inch").error,
              "--size=inch is more than one of size: L less than or equal to \xc2\xbc inch square, "
              "G greater than \xc2\xbc inch square");
}

}  // namespace
}  // namespace kestravon::query
