#include "app/options.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace kestravon::app {
namespace {

TEST(Options, OwnOptionsAreSingleWordsAndEverythingElseIsLeftForTheMonochromeRule) {
    const Options options = parseOptions({"x", "--catalog=/data/cat", "mono", "--unknown", "-m"});
    EXPECT_EQ(options.catalogDir, "/data/cat");
    EXPECT_FALSE(options.error);
    EXPECT_EQ(options.programArguments, (std::vector<std::string>{"x", "mono", "--unknown", "-m"}));
}

TEST(Options, AValueOptionWithoutItsValueIsAnErrorSoTheNextWordIsNotTakenForIt) {
    struct Case {
        std::vector<std::string_view> arguments;
        bool error;
    };
    const Case cases[] = {
        {{"--catalog"}, true},      {{"--catalog="}, true}, {{"--catalog", "Mycatalog"}, true},
        {{"--catalogue=x"}, false},  // not ours: left for the monochrome rule
        {{"--catalog=."}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseOptions(c.arguments).error.has_value(), c.error) << c.arguments.front();
    }
    const Options split = parseOptions({"--catalog", "Mycatalog"});
    EXPECT_EQ(split.catalogDir, ".");
    EXPECT_EQ(split.programArguments, std::vector<std::string>{"Mycatalog"});
}

TEST(Options, HelpAndVersion) {
    EXPECT_TRUE(parseOptions({"--help"}).showHelp);
    EXPECT_TRUE(parseOptions({"m", "--version"}).showVersion);
    EXPECT_FALSE(parseOptions({"help"}).showHelp);
}

TEST(Options, TheCatalogDirectoryMustBeADirectory) {
    testing::TempDir dir;
    const std::string file = (dir.path() / "ts.mnu").string();
    std::ofstream(file) << "x";
    EXPECT_FALSE(catalogDirectoryProblem(dir.path().string()));
    EXPECT_EQ(catalogDirectoryProblem(file),
              "the catalog directory " + file + " is not a directory");
    const std::string missing = (dir.path() / "absent").string();
    EXPECT_EQ(catalogDirectoryProblem(missing),
              "the catalog directory " + missing + " does not exist");
}

}  // namespace
}  // namespace kestravon::app
