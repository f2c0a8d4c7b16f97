/*
 * Checks how ParseOptions turns the words of a command line into an Options value, and how
 * shell::CatalogDirectoryProblem judges a directory path. The parser takes the words plus an
 * optional fallback for the catalog directory, and hands back settings, leftover words for the
 * program and an error text in one result. A mistake is therefore seen through the error field,
 * while other fields can still hold defaults or parsed values. Parser cases work on literal words
 * alone; the directory test at the end touches the disk, in a temporary directory.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <fstream>

#include "shell/catalog_location.h"
#include "tests/support/temp_dir.h"

namespace kestravon::app {
namespace {

// The option is lifted out from between other words, and those left keep their order. A single
// dash does not make a word an option here: "-m" and "-" pass through like "mono".
TEST(Options, OwnOptionsAreSingleWordsAndWordsWithoutDashesAreLeftForTheMonochromeRule) {
    const Options options = ParseOptions({"x", "--catalog=/data/cat", "mono", "-m", "-"});
    EXPECT_EQ(options.catalogDir, "/data/cat");
    EXPECT_FALSE(options.error);
    EXPECT_EQ(options.programArguments, (std::vector<std::string>{"x", "mono", "-m", "-"}));
}

// A word that begins with -- is ours: one we do not know is a mistake (a mistyped
// --printer-dir in a ForceCommand would otherwise print to lp), named with the option
// meant, most likely.
TEST(Options, AnUnknownDoubleDashWordIsRefusedWithTheNearestKnownOption) {
    // Each pair is a word and its whole message. The message quotes the word with its value, but
    // the suggestion is a bare option name. "--limit" and "--dir" must lead to the longer names
    // that end in them, and a word close to nothing, such as "--", still gets --help. The last two
    // are known options given a value they do not accept, so their message has another form.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"--catalgo=DIR", "unknown option --catalgo=DIR; the nearest known option is --catalog"},
        {"--printer-dri=DIR",
         "unknown option --printer-dri=DIR; the nearest known option is --printer-dir"},
        {"--catalogue=x", "unknown option --catalogue=x; the nearest known option is --catalog"},
        {"--printer-timout=5",
         "unknown option --printer-timout=5; the nearest known option is --printer-timeout"},
        {"--limit=3", "unknown option --limit=3; the nearest known option is --printer-limit"},
        {"--dir=/x", "unknown option --dir=/x; the nearest known option is --printer-dir"},
        {"--verison", "unknown option --verison; the nearest known option is --version"},
        {"--printerlimit=4",
         "unknown option --printerlimit=4; the nearest known option is --printer-limit"},
        {"--mono", "unknown option --mono; the nearest known option is --help"},
        {"--", "unknown option --; the nearest known option is --help"},
        {"--help=all", "--help takes no value"},
        {"--version=2", "--version takes no value"},
    };
    for (const auto& [argument, message] : cases) {
        // The bad word stands between good ones: the valid --catalog after it must not clear or
        // replace the error.
        const Options options = ParseOptions({"m", argument, "--catalog=."});
        EXPECT_EQ(options.error, std::string(message)) << argument;
    }
}

// Covers the bare option, the option with nothing after its equals sign, and the bare option
// followed by a word that looks like its value.
TEST(Options, AValueOptionWithoutItsValueIsAnErrorSoTheNextWordIsNotTakenForIt) {
    for (const std::vector<std::string_view>& arguments :
         {std::vector<std::string_view>{"--catalog"}, {"--catalog="}, {"--catalog", "Mycatalog"}}) {
        EXPECT_TRUE(ParseOptions(arguments).error) << arguments.front();
    }
    EXPECT_FALSE(ParseOptions({"--catalog=."}).error);
    const Options split = ParseOptions({"--catalog", "Mycatalog"});
    // Beside the error, the catalog stays at its default and the next word stays a program
    // argument. A catalogDir of "." is thus no sign of success; the error has to be looked at
    // first.
    EXPECT_EQ(split.catalogDir, ".");
    EXPECT_EQ(split.programArguments, std::vector<std::string>{"Mycatalog"});
}

TEST(Options, ThePrinterIsAFileAnInboxACommandOrTheSpoolerWithAnEncoding) {
    using Kind = console::PrinterSettings::Kind;
    const Options spooler = ParseOptions({});
    EXPECT_EQ(spooler.printer.kind, Kind::kSpooler);
    // With no encoding option the encoding follows the kind of printer: UTF-8 for the spooler,
    // code page 437 for a file or an inbox.
    EXPECT_EQ(spooler.printer.EffectiveEncoding(), console::PrinterEncoding::kUtf8);

    const Options file = ParseOptions({"--printer-file=/tmp/out.prn"});
    EXPECT_EQ(file.printer.kind, Kind::kFile);
    EXPECT_EQ(file.printer.target, "/tmp/out.prn");
    EXPECT_EQ(file.printer.EffectiveEncoding(), console::PrinterEncoding::kCp437);

    // The command is one word of our command line, spaces and all.
    const Options command =
        ParseOptions({"--printer-command=lp -d office -o raw", "--printer-encoding=utf-8"});
    EXPECT_EQ(command.printer.kind, Kind::kCommand);
    EXPECT_EQ(command.printer.target, "lp -d office -o raw");
    // This UTF-8 comes from the explicit option above, so it says nothing about the default for a
    // command.
    EXPECT_EQ(command.printer.EffectiveEncoding(), console::PrinterEncoding::kUtf8);
    EXPECT_FALSE(command.error);

    const Options inbox = ParseOptions({"--printer-dir=/var/spool/forms"});
    EXPECT_EQ(inbox.printer.kind, Kind::kInbox);
    EXPECT_EQ(inbox.printer.target, "/var/spool/forms");
    EXPECT_EQ(inbox.printer.EffectiveEncoding(), console::PrinterEncoding::kCp437);

    // An explicit encoding overrides the spooler's UTF-8 default, and needs no option that names a
    // printer.
    EXPECT_EQ(ParseOptions({"--printer-encoding=cp437"}).printer.EffectiveEncoding(),
              console::PrinterEncoding::kCp437);
    // The file and command pair is tried in both orders, so the conflict must be noticed whichever
    // comes first.
    for (const auto& wrong :
         std::vector<std::vector<std::string_view>>{{"--printer-encoding=latin1"},
                                                    {"--printer-file=a", "--printer-command=b"},
                                                    {"--printer-command=b", "--printer-file=a"},
                                                    {"--printer-file"},
                                                    {"--printer-command="},
                                                    {"--printer-dir"}}) {
        EXPECT_TRUE(ParseOptions(wrong).error) << wrong.front();
    }
    // Only one place for the printouts; the message names the two given, in their order.
    EXPECT_EQ(ParseOptions({"--printer-dir=d", "--printer-file=f"}).error,
              "--printer-dir and --printer-file cannot be given together");
    EXPECT_EQ(ParseOptions({"--printer-command=c", "--printer-dir=d"}).error,
              "--printer-command and --printer-dir cannot be given together");
}

TEST(Options, ThePrinterTimeOutIsAWholeNumberOfSecondsUpToADay) {
    EXPECT_EQ(ParseOptions({}).printer.timeoutSeconds, 60);
    const std::pair<std::string_view, int> good[] = {{"--printer-timeout=1", 1},
                                                     {"--printer-timeout=300", 300},
                                                     {"--printer-timeout=86400", 86400}};
    for (const auto& [argument, seconds] : good) {
        const Options options = ParseOptions({argument, "--printer-dir=d"});
        EXPECT_FALSE(options.error) << argument;
        EXPECT_EQ(options.printer.timeoutSeconds, seconds) << argument;
    }
    // 0 and 86401 lie just outside the two ends of the range. "10s" and "1.5" begin with valid
    // digits, so the whole value has to be a number. The twenty-digit value exceeds 64 bits and
    // must be an error, not wrap or be clamped.
    for (const std::string_view wrong :
         {"--printer-timeout=0", "--printer-timeout=86401", "--printer-timeout=-5",
          "--printer-timeout=1.5", "--printer-timeout=10s",
          "--printer-timeout=", "--printer-timeout=99999999999999999999"}) {
        EXPECT_TRUE(ParseOptions({wrong}).error) << wrong;
    }
    EXPECT_EQ(ParseOptions({"--printer-timeout=soon"}).error,
              "--printer-timeout is a number of seconds from 1 to 86400, not soon");
}

// Unlike the time-out, 0 is accepted here and is kept as 0; without the option the limit is 20,
// not unlimited.
TEST(Options, ThePrinterLimitIsACountOfPrintoutsWithZeroForNone) {
    EXPECT_EQ(ParseOptions({}).printer.limit, 20);
    const std::pair<std::string_view, int> good[] = {
        {"--printer-limit=0", 0}, {"--printer-limit=1", 1}, {"--printer-limit=500", 500}};
    for (const auto& [argument, limit] : good) {
        const Options options = ParseOptions({argument});
        EXPECT_FALSE(options.error) << argument;
        EXPECT_EQ(options.printer.limit, limit) << argument;
    }
    for (const std::string_view wrong :
         {"--printer-limit=-1", "--printer-limit=2.5", "--printer-limit=ten",
          "--printer-limit=", "--printer-limit", "--printer-limit=99999999999999999999"}) {
        EXPECT_TRUE(ParseOptions({wrong}).error) << wrong;
    }
    EXPECT_EQ(ParseOptions({"--printer-limit=some"}).error,
              "--printer-limit is a whole number of printouts (0: no limit), not some");
}

// The order of precedence is the --catalog option, then the second argument of ParseOptions, then
// the current directory.
TEST(Options, KestravonCatalogNamesTheCatalogUnlessTheCommandLineDoes) {
    EXPECT_EQ(ParseOptions({}, "/opt/cat").catalogDir, "/opt/cat");
    EXPECT_EQ(ParseOptions({"--catalog=here"}, "/opt/cat").catalogDir, "here");
    EXPECT_EQ(ParseOptions({}, "").catalogDir, ".");  // set but empty: as if not set
    EXPECT_EQ(ParseOptions({}).catalogDir, ".");
    // The fallback does not rescue a --catalog that lacks its value.
    EXPECT_TRUE(ParseOptions({"--catalog"}, "/opt/cat").error);
}

TEST(Options, HelpAndVersion) {
    EXPECT_TRUE(ParseOptions({"--help"}).showHelp);
    EXPECT_TRUE(ParseOptions({"m", "--version"}).showVersion);
    EXPECT_FALSE(ParseOptions({"help"}).showHelp);
}

// The value is optional for this option, so the bare form is valid and leaves keysRecord empty.
TEST(Options, KeysAloneOrWithTheFileOfItsRecord) {
    EXPECT_TRUE(ParseOptions({"--keys"}).showKeys);
    EXPECT_EQ(ParseOptions({"--keys"}).keysRecord, "");
    const Options recorded = ParseOptions({"--keys=keys.txt"});
    EXPECT_TRUE(recorded.showKeys);
    EXPECT_EQ(recorded.keysRecord, "keys.txt");
    EXPECT_FALSE(recorded.error);
    // An equals sign with nothing after it is refused, which keeps an empty keysRecord meaning
    // that no file was asked for.
    EXPECT_TRUE(ParseOptions({"--keys="}).error);
    EXPECT_FALSE(ParseOptions({"keys"}).showKeys);
}

TEST(Options, TheCatalogDirectoryMustBeADirectory) {
    testing::TempDir dir;
    const std::string file = (dir.Path() / "ts.mnu").string();
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // checks below.
    std::ofstream(file) << "x";
    // A usable directory gives no message, even though it holds no complete catalog: only the path
    // itself is judged.
    EXPECT_FALSE(shell::CatalogDirectoryProblem(dir.Path().string()));
    EXPECT_EQ(shell::CatalogDirectoryProblem(file),
              "the catalog directory " + file + " is not a directory");
    const std::string missing = (dir.Path() / "absent").string();
    EXPECT_EQ(shell::CatalogDirectoryProblem(missing),
              "the catalog directory " + missing + " does not exist");
}

}  // namespace
}  // namespace kestravon::app
