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

// A program run from its build, never installed: the sample catalog the build compiled
// beside it (build/catalog) is the one to name.
TEST(InstalledCatalog, ForABuildTheCatalogItCompiledBesideThePrograms) {
    const testing::TempDir build;
    const auto catalog = build.Path() / "catalog";
    std::filesystem::create_directories(catalog);
    EXPECT_FALSE(InstalledCatalogDir(build.Path() / "kestravon"));
    std::ofstream(catalog / "ts.mnu") << "menus";
    EXPECT_EQ(InstalledCatalogDir(build.Path() / "kestravon"), catalog);
    EXPECT_EQ(InstalledCatalogHint(build.Path() / "kestravon-query", "kestravon-query", "use"),
              "; the sample catalog is in " + catalog.string() +
                  ": use kestravon-query --catalog=" + catalog.string());
    // The real build's programs name the real build's catalog.
    const std::filesystem::path built = KESTRAVON_BINARY_DIR;
    EXPECT_EQ(InstalledCatalogDir(built / "kestravon"),
              std::filesystem::canonical(built / "catalog"));
}

TEST(InstalledCatalog, TheRunningProgramIsKnown) {
    const auto executable = RunningExecutable();
    // The running program is the test binary, so this name must follow its build target.
    EXPECT_EQ(executable.filename(), "shell_tests");
    EXPECT_TRUE(std::filesystem::exists(executable));
}

}  // namespace
}  // namespace kestravon::shell
