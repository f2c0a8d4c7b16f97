// The kestravon-data executable: exit status, messages with file and line, and no
// half-written output when a source is bad.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "tests/support/command_run.h"
#include "tests/tools/source_fixture.h"

namespace kestravon::tools {
namespace {

using testing::TempDir;

// The program is run from the build folder the tests were compiled for, not looked up on the PATH.
const std::string kTool = std::string(KESTRAVON_BINARY_DIR) + "/kestravon-data";

// For tests that do not care which stream a message came on. The test of the help texts does care
// and calls RunCommand itself.
struct ToolRun {
    int status;
    std::string output;  // stdout and stderr
};

ToolRun RunTool(const std::string& arguments) {
    // The shell joins standard error to standard output. It also splits the arguments, which are
    // passed on as they are, so a path among them has to go through Quoted.
    const auto result = kestravon::testing::RunCommand("'" + kTool + "' " + arguments + " 2>&1");
    return ToolRun{result.status, result.out};
}

// The line (from 1) of the first occurrence of needle.
int LineOf(const std::string& text, const std::string& needle) {
    const std::size_t at = text.find(needle);
    EXPECT_NE(at, std::string::npos) << needle;
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Changes the first occurrence only. It returns nothing because ASSERT_NE leaves by a plain
// return. If the fixture no longer holds the text, the test fails here with that text, instead of
// later with a source that was never broken.
void Replace(FileTree& files, const std::string& name, const std::string& from,
             const std::string& to) {
    std::string& text = files.at(name);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// A PNG file in memory, black but for one pixel at column 3, row 4, which takes the given colour.
// The picture must be at least 4 pixels wide and 5 high to contain it.
std::string PngWithColour(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    png_image png;
    // libpng's simplified interface wants the structure cleared and its version set before any
    // call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGB;
    // Three bytes a pixel, row after row with nothing between them: 320 x 200 takes 192000 bytes.
    // Zero in all three is black.
    std::vector<png_byte> pixels(static_cast<std::size_t>(width * height * 3), 0);
    // Four whole rows and three pixels come first: for a width of 320 that is 1283 pixels, so the
    // red byte is number 3849, counted from 0.
    pixels[(4 * static_cast<std::size_t>(width) + 3) * 3] = r;  // pixel (3, 4)
    pixels[(4 * static_cast<std::size_t>(width) + 3) * 3 + 1] = g;
    pixels[(4 * static_cast<std::size_t>(width) + 3) * 3 + 2] = b;
    png_alloc_size_t size = 0;
    // Without a buffer the call writes nothing and only gives the size needed. The second call,
    // into a buffer of that size, sets the size to the bytes really written, and the string is cut
    // to it.
    png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
    png_image_free(&png);
    bytes.resize(size);
    return bytes;
}

// Each step feeds the next: the built catalog is checked and then dumped. Both refusals and
// replacements are tried afterwards in the same scratch folder, so the order of the steps matters.
TEST(CommandLineTest, BuildDumpAndCheckAGoodCatalog) {
    TempDir scratch;
    testing::WriteFixtureSources(scratch.Path() / "src");
    ToolRun built = RunTool("build " + kestravon::testing::Quoted(scratch.Path() / "src") + " " +
                            kestravon::testing::Quoted(scratch.Path() / "cat"));
    EXPECT_EQ(built.status, 0) << built.output;
    EXPECT_TRUE(std::filesystem::exists(scratch.Path() / "cat" / "ts.mnu"));
    ToolRun checked = RunTool("check " + kestravon::testing::Quoted(scratch.Path() / "cat"));
    EXPECT_EQ(checked.status, 0) << checked.output;
    // The two warnings are for the prefixes of the fixture that have no office; they leave the
    // exit status at 0.
    EXPECT_NE(checked.output.find(": 0 error(s), 2 warning(s)"), std::string::npos)
        << checked.output;
    ToolRun dumped = RunTool("dump " + kestravon::testing::Quoted(scratch.Path() / "cat") + " " +
                             kestravon::testing::Quoted(scratch.Path() / "again"));
    EXPECT_EQ(dumped.status, 0) << dumped.output;
    EXPECT_TRUE(std::filesystem::exists(scratch.Path() / "again" / "menus.toml"));
    // A folder that is not a catalog is never replaced.
    testing::WriteFile(scratch.Path() / "precious" / "notes.txt", "mine");
    ToolRun refused = RunTool("build " + kestravon::testing::Quoted(scratch.Path() / "src") + " " +
                              kestravon::testing::Quoted(scratch.Path() / "precious"));
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.output.find("exists and is not a catalog folder"), std::string::npos)
        << refused.output;
    // An exit status and a message are not enough: the file must still hold what was in it.
    EXPECT_EQ(ReadWholeFile(scratch.Path() / "precious" / "notes.txt"), "mine");
    // Dumps over the folder the catalog was built from. This has to come last, because src is
    // replaced by it and the builds above read from there.
    ToolRun refusedDump = RunTool("dump " + kestravon::testing::Quoted(scratch.Path() / "cat") +
                                  " " + kestravon::testing::Quoted(scratch.Path() / "src"));
    EXPECT_EQ(refusedDump.status, 0)
        << "a folder of sources may be replaced: " << refusedDump.output;
}

TEST(CommandLineTest, PrefixGivenTwiceIsAWarningOfBuildAndCheckAlike) {
    TempDir scratch;
    FileTree sources = testing::FixtureSources();
    sources.at("zipindex.csv") += "050,2\n";
    testing::WriteTree(scratch.Path() / "src", sources);
    ToolRun built = RunTool("build " + kestravon::testing::Quoted(scratch.Path() / "src") + " " +
                            kestravon::testing::Quoted(scratch.Path() / "cat"));
    EXPECT_EQ(built.status, 0) << built.output;
    EXPECT_NE(
        built.output.find("warning: zipindex.csv: line 5: prefix 050 is also given on line 2: "
                          "the printed contact takes the later record"),
        std::string::npos)
        << built.output;
    ToolRun checked = RunTool("check " + kestravon::testing::Quoted(scratch.Path() / "cat"));
    EXPECT_EQ(checked.status, 0) << checked.output;
    // The build names the line of the source, the check the record in the binary file. Records
    // start at prefix 000, so 050 is record 51, and its second entry stands right behind it as
    // record 52. At the end of the file it would break the order, which is an error.
    EXPECT_NE(checked.output.find("warning: zipindex.dat: record 52: prefix 050 is also given by "
                                  "record 51: the printed contact takes the later record"),
              std::string::npos)
        << checked.output;
}

TEST(CommandLineTest, CheckFailsOnABrokenCatalog) {
    TempDir scratch;
    FileTree binary = testing::BuildFixture();
    // A help page takes 1030 bytes, so 12 pages are left and page 13 is the first one missing.
    binary.at("ts.hlp").resize(std::size_t{12} * 1030);
    testing::WriteTree(scratch.Path() / "cat", binary);
    ToolRun checked = RunTool("check " + kestravon::testing::Quoted(scratch.Path() / "cat"));
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.output.find("error: ts.hlp: page 13 is missing"), std::string::npos)
        << checked.output;
    // For a folder that does not exist any status but 0 will do; for a catalog with errors it must
    // be exactly 1.
    EXPECT_NE(RunTool("check " + kestravon::testing::Quoted(scratch.Path() / "nowhere")).status, 0);
}

TEST(CommandLineTest, HelpGoesToStandardOutputAndAWrongCommandLineToStandardError) {
    struct Case {
        const char* arguments;
        // 0 when help was asked for and given, 2 when the command line cannot be carried out. Both
        // differ from the 1 of a check that found errors.
        int status;
        const char* out;  // the start of standard output
        const char* err;  // the start of standard error
    };
    // Has to outlive the table, which keeps only pointers into this string.
    const std::string general = "usage: kestravon-data build SRC OUT    compile the sources";
    const Case cases[] = {
        {"--help", 0, general.c_str(), ""},
        {"-h", 0, general.c_str(), ""},
        {"help", 0, general.c_str(), ""},
        {"build --help", 0, "usage: kestravon-data build SRC OUT\nCompiles the catalog sources",
         ""},
        {"--help dump", 0, "usage: kestravon-data dump BIN OUT\nWrites the catalog directory", ""},
        {"help check", 0, "usage: kestravon-data check DIR\nReports what the program", ""},
        {"check x --help", 0, "usage: kestravon-data check DIR\n", ""},
        {"", 2, "", "kestravon-data: no command given\nusage: kestravon-data build SRC OUT"},
        {"frobnicate x", 2, "", "kestravon-data: unknown command frobnicate\nusage:"},
        {"frobnicate --help", 2, "", "kestravon-data: unknown command frobnicate\nusage:"},
        {"help frobnicate", 2, "",
         "kestravon-data: help takes one command: build, dump, check or publish\n"},
        {"help publish", 0,
         "usage: kestravon-data publish SRC DIR\n       kestravon-data publish --list DIR\n", ""},
        {"build only-one", 2, "", "kestravon-data: build takes SRC OUT, 1 given\nusage:"},
        {"check a b", 2, "", "kestravon-data: check takes DIR, 2 given\nusage:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Called directly and not through RunTool, which would join the two streams.
        const auto run = kestravon::testing::RunCommand("'" + kTool + "' " + c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.out.starts_with(c.out)) << run.out;
        EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
        // Nothing at all on the other stream.
        EXPECT_EQ(run.out.empty(), std::string_view(c.out).empty()) << run.out;
        EXPECT_EQ(run.err.empty(), std::string_view(c.err).empty()) << run.err;
    }
}

// One way to break the sources and the message it must give. The message is a function of the
// broken tree, so line numbers are looked up in the text and stay right when the fixture gains or
// loses lines.
struct BadSource {
    const char* name;
    std::function<void(FileTree&)> breakIt;
    std::function<std::string(const FileTree&)> message;
};

// Puts together "file: line N: rest" as the tool prints it. An empty rest, as for the TOML syntax
// error, checks the place and leaves the wording open.
std::string At(const FileTree& f, const char* file, const char* needle, const std::string& rest) {
    return std::string(file) + ": line " + std::to_string(LineOf(f.at(file), needle)) + ": " + rest;
}

const BadSource kBadSources[] = {
    {"TOML syntax", [](FileTree& f) { Replace(f, "menus.toml", "help_page = 2", "help_page = "); },
     [](const FileTree& f) { return At(f, "menus.toml", "help_page = \n", ""); }},
    {"unknown action", [](FileTree& f) { Replace(f, "menus.toml", "\"inquiry\"", "\"inquire\""); },
     [](const FileTree& f) {
         // The search is for the new spelling, because the tree passed in has already been
         // changed.
         return At(f, "menus.toml", "inquire", "menu 2 item 1: unknown action \"inquire\"");
     }},
    {"unknown key",
     [](FileTree& f) { Replace(f, "menus.toml", "help_page = 2", "help_pages = 2"); },
     [](const FileTree& f) {
         return At(f, "menus.toml", "help_pages", "menu 2: unknown key \"help_pages\"");
     }},
    {"wrong number", [](FileTree& f) { Replace(f, "menus.toml", "number = 7", "number = 6"); },
     [](const FileTree& f) {
         return At(f, "menus.toml", "number = 6",
                   "menu 7: number 6 is not its place in the file (7)");
     }},
    {"title too long",
     [](FileTree& f) {
         // 61 characters, one more than a title holds.
         Replace(f, "menus.toml", "title = \"Three\"", "title = \"" + std::string(61, 'T') + "\"");
     },
     [](const FileTree& f) {
         return At(f, "menus.toml", "TTTT",
                   "menu 3: title is 61 characters long; it holds at most 60");
     }},
    {"character outside code page 437",
     [](FileTree& f) { Replace(f, "help.toml", "Press any key.", "Press any key €."); },
     [](const FileTree& f) {
         return At(f, "help.toml", "€",
                   "page 1: lines 2: character U+20AC \"€\" is not in code page 437");
     }},
    {"too many help lines",
     [](FileTree& f) {
         Replace(
             f, "help.toml", "  \"Press any key.\",\n", std::string(11, ' ') + "\n" + [] {
                 // The function is called where it stands, so its eleven lines become part of the
                 // replacement. One line of the page gives way to eleven, which with the others is
                 // more than the 12 allowed.
                 std::string lines;
                 for (int i = 0; i < 11; ++i) lines += "  \"x\",\n";
                 return lines;
             }());
     },
     [](const FileTree& f) {
         // The error is placed at the line that opens the list, not at the first line too many.
         // Page 1 comes first in the file, so the first "lines = [" is the right one.
         return At(f, "help.toml", "lines = [", "page 1: a page has at most 12 lines");
     }},
    {"not a standard value",
     [](FileTree& f) { Replace(f, "series/CCLSSLBT.csv", "1K 2K", "1K 47K"); },
     [](const FileTree& f) {
         return At(f, "series/CCLSSLBT.csv", "47K", "col4: \"47K\" is not a standard value");
     }},
    {"unit of another column",
     [](FileTree& f) { Replace(f, "series/CCLSSLBT.csv", "250ppm", "250%"); },
     [](const FileTree& f) {
         return At(f, "series/CCLSSLBT.csv", "250%",
                   "col3: \"250%\": unit \"%\" is not the column's unit \"ppm/°C\"");
     }},
    {"missing field", [](FileTree& f) { Replace(f, "series/MWLSMGBS.csv", "Wire,Pin", "Wire"); },
     [](const FileTree& f) {
         // Turning "Wire,Pin" into "Wire" takes out a comma and with it a field, which leaves 7 of
         // 8.
         return At(f, "series/MWLSMGBS.csv", "W@", "7 fields where the header has 8");
     }},
    {"series file without a series",
     [](FileTree& f) { f["series/CCLSSLBS.csv"] = f.at("series/CCLSSLBT.csv"); },
     [](const FileTree&) {
         // The file as a whole is at fault, so the message names no line.
         return std::string("series/CCLSSLBS.csv: no series in series.toml has the code CCLSSLBS");
     }},
    {"float in series.toml",
     [](FileTree& f) { Replace(f, "series.toml", "min = \"0.25\"", "min = 0.25"); },
     [](const FileTree& f) {
         return At(f, "series.toml", "min = 0.25", "series 1 column 1: \"min\" must be a string");
     }},
    {"competitor name too long",
     [](FileTree& f) { Replace(f, "crossref.csv", "Brightfield", "Brightfield Components"); },
     [](const FileTree& f) {
         return At(f, "crossref.csv", "Brightfield",
                   "competitor is 22 characters long; it holds at most 15");
     }},
    {"unknown series in selfref.csv",
     [](FileTree& f) {
         f["selfref.csv"] = "part_number,series,family\nA@,CCLSSLBT,1\nB@,CCLSSLXX,1\n";
     },
     [](const FileTree& f) {
         return At(f, "selfref.csv", "B@",
                   "series: no series in series.toml has the code \"CCLSSLXX\"");
     }},
    {"document markup",
     [](FileTree& f) { f.at("documents/Guide.Doc.txt") = "one\ntwo \\page3 \\zz\n"; },
     [](const FileTree&) {
         // The tree is not searched, as the text is given in full above. \page3 on the same line
         // passes, and only \zz is rejected.
         return std::string("documents/Guide.Doc.txt: line 2: unknown markup \"\\zz");
     }},
    {"office line with a line-ending character",
     [](FileTree& f) { f.at("offices.txt") += "X|Bad ♪ office\n"; },
     [](const FileTree&) {
         return std::string("offices.txt: line 3: the line holds byte 0x0D (♪), which ends a line");
     }},
    {"picture colour",
     [](FileTree& f) { f.at("pictures/Vorlan.png") = PngWithColour(320, 200, 0xFF, 0, 0); },
     [](const FileTree&) { return std::string("pictures/Vorlan.png: pixel (3, 4) is #FF0000"); }},
    {"picture size",
     [](FileTree& f) { f.at("pictures/Vorlan.png") = PngWithColour(64, 48, 0, 0, 0); },
     [](const FileTree&) {
         return std::string(
             "pictures/Vorlan.png: the picture is 64 x 48 pixels; it must be 320 x 200");
     }},
    {"not a PNG", [](FileTree& f) { f.at("pictures/Vorlan.png") = "GIF89a"; },
     [](const FileTree&) { return std::string("pictures/Vorlan.png: not a readable PNG file"); }},
};

TEST(CommandLineTest, BadSourcesAreNamedByFileAndLineAndLeaveNoOutput) {
    for (const auto& bad : kBadSources) {
        SCOPED_TRACE(bad.name);
        TempDir scratch;
        FileTree sources = testing::FixtureSources();
        bad.breakIt(sources);
        testing::WriteTree(scratch.Path() / "src", sources);
        // The parent folder "out" does not exist yet, so a failed build may leave it behind, but
        // nothing in it.
        ToolRun built = RunTool("build " + kestravon::testing::Quoted(scratch.Path() / "src") +
                                " " + kestravon::testing::Quoted(scratch.Path() / "out" / "cat"));
        EXPECT_NE(built.status, 0);
        // Worked out after breakIt has run, since the message looks up its line in the changed
        // sources.
        const std::string expected = "error: " + bad.message(sources);
        EXPECT_NE(built.output.find(expected), std::string::npos)
            << "expected: " << expected << "\ngot:\n"
            << built.output;
        // Nothing written: no catalog folder and no temporary folder beside it.
        EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "out" / "cat"));
        // The tool may or may not have created the folder before it failed. is_empty throws for a
        // path that does not exist, so that is asked first.
        if (std::filesystem::exists(scratch.Path() / "out")) {
            EXPECT_TRUE(std::filesystem::is_empty(scratch.Path() / "out"));
        }
    }
}

TEST(CommandLineTest, FailedBuildKeepsThePreviousCatalog) {
    TempDir scratch;
    testing::WriteFixtureSources(scratch.Path() / "src");
    const std::string args = "build " + kestravon::testing::Quoted(scratch.Path() / "src") + " " +
                             kestravon::testing::Quoted(scratch.Path() / "cat");
    // Without a first catalog there would be nothing to keep, so the test stops here if this build
    // fails.
    ASSERT_EQ(RunTool(args).status, 0);
    const FileTree before = testing::ReadTree(scratch.Path() / "cat");
    testing::WriteFile(scratch.Path() / "src" / "zipindex.csv", "prefixes,office\nabc,1\n");
    ToolRun failed = RunTool(args);
    EXPECT_NE(failed.status, 0);
    EXPECT_NE(failed.output.find("error: zipindex.csv: line 2: prefixes: \"abc\" is not a prefix"),
              std::string::npos)
        << failed.output;
    // Compares names and contents of the whole tree, so a file that is added, lost or changed
    // fails the test.
    EXPECT_EQ(testing::ReadTree(scratch.Path() / "cat"), before);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(scratch.Path()))
        ++entries;
    // A third entry would be a temporary folder left beside the catalog.
    EXPECT_EQ(entries, 2u);  // src and cat
}

}  // namespace
}  // namespace kestravon::tools
