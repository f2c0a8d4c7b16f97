#include "shell/catalog_location.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace kestravon::shell {
namespace {

TEST(InstalledCatalog, FoundBesideTheProgramsWhateverThePrefix) {
    const testing::TempDir prefix;
    const auto programs = prefix.Path() / "bin";
    const auto releases = prefix.Path() / "share" / "kestravon" / "catalog";
    const auto catalog = releases / "current";  // not the release it leads to
    std::filesystem::create_directories(programs);
    std::filesystem::create_directories(releases / "1.0.0");
    std::filesystem::create_directory_symlink("1.0.0", catalog);

    // A folder without the menus is no catalog to start.
    EXPECT_FALSE(InstalledCatalogDir(programs / "kestravon"));
    EXPECT_EQ(InstalledCatalogHint(programs / "kestravon", "kestravon", "start it with"), "");

    std::ofstream(catalog / "TS.MNU") << "menus";  // names match whatever their case
    ASSERT_EQ(InstalledCatalogDir(programs / "kestravon"), catalog);
    EXPECT_EQ(InstalledCatalogHint(programs / "kestravon", "kestravon", "start it with"),
              "; the sample catalog is in " + catalog.string() +
                  ": start it with kestravon --catalog=" + catalog.string());
    EXPECT_FALSE(InstalledCatalogDir({}));
}

TEST(InstalledCatalog, TheRunningProgramIsKnown) {
    const auto executable = RunningExecutable();
    EXPECT_EQ(executable.filename(), "shell_tests");
    EXPECT_TRUE(std::filesystem::exists(executable));
}

}  // namespace
}  // namespace kestravon::shell
