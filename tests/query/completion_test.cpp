// What the shell completion is offered for a word being typed: the program's commands,
// options and values, and the codes and sort columns of the catalog the line names.

#include "query/completion.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/query/query_fixture.h"
#include "tests/support/temp_dir.h"

namespace kestravon::query {
namespace {

using Words = std::vector<std::string>;

TEST(Completion, CommandsOptionsAndValuesForTheWordBeingTyped) {
    const QueryFixture fixture;
    const std::string catalog = fixture.catalog.Dir().string();
    struct Case {
        Words words;  // after the program's name; the last one is being typed
        Words offered;
    };
    const Case cases[] = {
        {{""}, {"series", "select", "part", "cross", "zip", "help"}},
        {{"se"}, {"series", "select"}},
        {{"help", ""}, {"series", "select", "part", "cross", "zip"}},
        {{"--f"}, {"--format="}},
        {{"--format=json", "z"}, {"zip"}},
        {{"series", "--format="}, {"--format=table", "--format=csv", "--format=json"}},
        {{"series", ""}, {"--catalog=", "--format=", "--help"}},
        {{"select", "--gr"}, {"--grade="}},
        {{"select", "--t"}, {"--turns=", "--tolerance=", "--tempco="}},
        {{"select", "--grade="}, {"--grade=commercial", "--grade=military"}},
        // A characteristic by the start of its name, a value by the start of its word.
        {{"select", "--elem=C"}, {"--elem=cermet", "--elem=carbon"}},
        {{"select", "--mount=s"}, {"--mount=surface"}},
        // The catalog's own codes.
        {{"select", "--code=C"}, {"--code=CCLSSLBT", "--code=CWLSMGBS", "--code=CXLOSGBT"}},
        // The headings that the series the line so far searches all have: every one
        // offered, those of the characteristics, of the ranges, or of the one series.
        {{"select", "--sort="},
         {"--sort=Power", "--sort=Temp Coef", "--sort=Resistance", "--sort=Tolerance"}},
        {{"select", "--element=cermet", "--sort="},
         {"--sort=Power", "--sort=Turns", "--sort=Temp Coef", "--sort=Resistance",
          "--sort=Tolerance"}},
        {{"select", "--resistance=200K..", "--sort=T"},
         {"--sort=Turns", "--sort=Temp Coef", "--sort=Tolerance"}},
        {{"select", "--code=cwlsmgbs", "--sort="},
         {"--sort=Nominal Turns", "--sort=Power", "--sort=Temp Coef", "--sort=Resistance",
          "--sort=Tolerance"}},
        {{"select", "--sort=Resistance,T"},
         {"--sort=Resistance,Temp Coef", "--sort=Resistance,Tolerance"}},
        {{"select", "--element=cermet", "--sort=Resistance,T"},
         {"--sort=Resistance,Turns", "--sort=Resistance,Temp Coef", "--sort=Resistance,Tolerance"}},
        {{"select", "--code=CWLSMGBS", "--sort=Power,N"},
         {"--sort=Power,Nominal Turns", "--sort=Power,NONE"}},
        // A line that select refuses takes no sort.
        {{"select", "--code=CCLSSLBX", "--sort="}, {}},
        {{"select", "--resistance=4x7", "--sort="}, {}},
        // Texts to look up are the user's.
        {{"part", ""}, {}},
        {{"select", "--resistance="}, {}},
    };
    for (const auto& c : cases) {
        Words words{"--catalog=" + catalog};
        words.insert(words.end(), c.words.begin(), c.words.end());
        SCOPED_TRACE(words.back());
        EXPECT_EQ(Completions(words, std::nullopt), c.offered);
    }
    // The catalog from the variable, where the line names none.
    EXPECT_EQ(Completions({"select", "--code=M"}, catalog), Words{"--code=MCSSMLTT"});
    EXPECT_EQ(Completions({"select", "--code=M"}, "/nonexistent"), Words{});
    // A folder of releases, as the package installs one: its current release's codes and
    // headings.
    const testing::TempDir releases;
    std::filesystem::create_directory_symlink(std::filesystem::absolute(fixture.catalog.Dir()),
                                              releases.Path() / "current");
    const std::string folder = "--catalog=" + releases.Path().string();
    EXPECT_EQ(Completions({folder, "select", "--code=C"}, std::nullopt),
              (Words{"--code=CCLSSLBT", "--code=CWLSMGBS", "--code=CXLOSGBT"}));
    EXPECT_EQ(Completions({folder, "select", "--code=CWLSMGBS", "--sort=Power,N"}, std::nullopt),
              (Words{"--sort=Power,Nominal Turns", "--sort=Power,NONE"}));
}

}  // namespace
}  // namespace kestravon::query
