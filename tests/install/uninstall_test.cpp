// `make uninstall` after a staged `make install`: only what that installation wrote goes,
// from where it wrote it. PREFIX names a "live" folder of the test's own that holds a
// sentinel file at every path the installation writes, as a system with the package
// installed would; DESTDIR is a separate stage.
//
// The tests run make's `install-built`, which is `make install` without its `build`
// step: configuring and building the tree here would race the tests running from it.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/command_run.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace kestravon::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kBuild = KESTRAVON_BINARY_DIR;

// Every regular file and link below a folder, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_symlink() || entry.is_regular_file())
            files.insert(entry.path().lexically_relative(folder).string());
    }
    return files;
}

class StagedInstallation : public ::testing::Test {
  protected:
    fs::path Prefix() const { return scratch_.Path() / "live/usr"; }
    fs::path Stage() const { return scratch_.Path() / "stage"; }
    fs::path Staged() const { return Stage().string() + Prefix().string(); }
    fs::path Record() const { return scratch_.Path() / "installed-files.txt"; }
    fs::path Scratch() const { return scratch_.Path(); }

    CommandRun Make(const std::string& target, const fs::path& destdir, const fs::path& prefix) {
        return RunCommand("make --no-print-directory -C " + Quoted(KESTRAVON_SOURCE_DIR) + " " +
                          target + " BUILD=" + Quoted(kBuild) + " DESTDIR=" + Quoted(destdir) +
                          " PREFIX=" + Quoted(prefix) + " INSTALL_RECORD=" + Quoted(Record()));
    }

    // What an installation writes below PREFIX.
    static std::set<std::string> InstalledFiles() {
        std::set<std::string> files = {"bin/kestravon",
                                       "bin/kestravon-data",
                                       "bin/kestravon-query",
                                       "share/man/man1/kestravon.1.gz",
                                       "share/man/man1/kestravon-data.1.gz",
                                       "share/man/man1/kestravon-query.1.gz",
                                       "share/man/man5/kestravon-catalog.5.gz",
                                       "share/doc/kestravon/README.md",
                                       "share/doc/kestravon/copyright",
                                       "share/doc/kestravon/changelog.gz",
                                       "share/doc/kestravon/examples/sshd_config.d/kestravon.conf",
                                       "share/kestravon/kestravon-query.schema.json",
                                       "share/bash-completion/completions/kestravon",
                                       "share/bash-completion/completions/kestravon-data",
                                       "share/bash-completion/completions/kestravon-query",
                                       "share/zsh/vendor-completions/_kestravon"};
        // The documents of the README and their pictures.
        for (const auto& entry : fs::recursive_directory_iterator(KESTRAVON_SOURCE_DIR "/docs")) {
            const auto extension = entry.path().extension();
            if (extension != ".md" && extension != ".png") continue;
            files.insert("share/doc/kestravon/docs/" +
                         entry.path().lexically_relative(KESTRAVON_SOURCE_DIR "/docs").string());
        }
        // The catalog as a release of its own, and the link to it.
        files.insert("share/kestravon/catalog/current");
        for (const auto& entry : fs::directory_iterator(kBuild / "catalog")) {
            files.insert("share/kestravon/catalog/" KESTRAVON_VERSION "/" +
                         entry.path().filename().string());
        }
        return files;
    }

    void PlantSentinels() {
        for (const auto& file : InstalledFiles()) WriteText(Prefix() / file, Sentinel(file));
    }

    void ExpectSentinelsUntouched() {
        EXPECT_EQ(FilesBelow(Prefix()), InstalledFiles());
        for (const auto& file : InstalledFiles()) {
            EXPECT_EQ(ReadFileText(Prefix() / file), Sentinel(file)) << file;
        }
    }

  private:
    static std::string Sentinel(const std::string& file) { return "not ours: " + file + "\n"; }

    TempDir scratch_;
};

TEST_F(StagedInstallation, UninstallRemovesEveryStagedFileAndNoLiveOne) {
    PlantSentinels();
    const CommandRun install = Make("install-built", Stage(), Prefix());
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    // The sentinels stand at every path the installation wrote.
    ASSERT_EQ(FilesBelow(Staged()), InstalledFiles());
    ExpectSentinelsUntouched();

    // Another DESTDIR or PREFIX than the installation's: refused, naming both, and nothing
    // removed, neither staged nor live.
    const std::string recorded = "the last make install went to DESTDIR=" + Stage().string() +
                                 " PREFIX=" + Prefix().string();
    const CommandRun live = Make("uninstall", "", Prefix());
    EXPECT_NE(live.status, 0);
    EXPECT_NE(live.err.find(recorded + ", not to DESTDIR= PREFIX=" + Prefix().string() +
                            ": nothing removed"),
              std::string::npos)
        << live.err;
    const CommandRun elsewhere = Make("uninstall", Stage(), Scratch() / "other");
    EXPECT_NE(elsewhere.status, 0);
    EXPECT_NE(elsewhere.err.find(recorded + ", not to DESTDIR=" + Stage().string() +
                                 " PREFIX=" + (Scratch() / "other").string()),
              std::string::npos)
        << elsewhere.err;
    EXPECT_EQ(FilesBelow(Staged()), InstalledFiles());
    ExpectSentinelsUntouched();

    // The same DESTDIR and PREFIX, here with a trailing slash: every staged file goes, the
    // last of the record's list too, and the folders of ours with them; the folders shared
    // with other packages stay.
    const CommandRun uninstall = Make("uninstall", Stage(), Prefix().string() + "/");
    EXPECT_EQ(uninstall.status, 0) << uninstall.out << uninstall.err;
    EXPECT_EQ(FilesBelow(Staged()), std::set<std::string>{}) << uninstall.out;
    EXPECT_FALSE(fs::exists(Staged() / "share/kestravon"));
    EXPECT_FALSE(fs::exists(Staged() / "share/doc/kestravon"));
    EXPECT_TRUE(fs::is_directory(Staged() / "share/man/man5"));
    EXPECT_TRUE(fs::is_directory(Staged() / "bin"));
    ExpectSentinelsUntouched();
    EXPECT_FALSE(fs::exists(Record()));

    const CommandRun again = Make("uninstall", Stage(), Prefix());
    EXPECT_NE(again.status, 0);
    EXPECT_NE(again.err.find("nothing to uninstall"), std::string::npos) << again.err;
}

TEST_F(StagedInstallation, UninstallKeepsWhatChangedAndNeverReachesOutOfThePrefix) {
    const CommandRun install = Make("install-built", Stage(), Prefix());
    ASSERT_EQ(install.status, 0) << install.out << install.err;

    // A record that names a file outside PREFIX, plainly or through "..", is refused whole.
    const fs::path outside = Scratch() / "outside";
    WriteText(outside / "README.md", "not ours either\n");
    const std::string list = ReadFileText(Record());
    const std::string sum(64, '0');
    WriteText(Record(), list + sum + "  " + (outside / "README.md").string() + "\n" + sum + "  " +
                            Prefix().string() + "/../../outside/README.md\n");
    const CommandRun damaged = Make("uninstall", Stage(), Prefix());
    EXPECT_NE(damaged.status, 0);
    EXPECT_NE(damaged.err.find("holds lines that are not a file below " + Prefix().string() +
                               ":\n" + sum + "  " + (outside / "README.md").string() + "\n" + sum +
                               "  " + Prefix().string() + "/../../outside/README.md\n"),
              std::string::npos)
        << damaged.err;
    EXPECT_EQ(FilesBelow(Staged()), InstalledFiles());
    WriteText(Record(), list);

    // A file changed since the installation stays, and so does its folder. A folder of
    // ours that became a link to another place is not followed, though the files there
    // are the very ones installed.
    WriteText(Staged() / "share/kestravon/catalog/current/ts.scr", "Edited.Doc\r\n");
    const fs::path doc = Staged() / "share/doc/kestravon";
    fs::copy(doc, outside, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove_all(doc);
    fs::create_directory_symlink(outside, doc);
    const std::set<std::string> outsideFiles = FilesBelow(outside);

    const CommandRun uninstall = Make("uninstall", Stage(), Prefix());
    EXPECT_EQ(uninstall.status, 0) << uninstall.out << uninstall.err;
    EXPECT_NE(uninstall.out.find(
                  "kept " +
                  (Staged() / "share/kestravon/catalog" / KESTRAVON_VERSION / "ts.scr").string() +
                  ": changed since the installation"),
              std::string::npos)
        << uninstall.out;
    EXPECT_NE(uninstall.out.find("kept " + (Staged() / "share/doc/kestravon/README.md").string() +
                                 ": its folder leads out of " + Staged().string()),
              std::string::npos)
        << uninstall.out;
    EXPECT_EQ(FilesBelow(Staged() / "share/kestravon"),
              std::set<std::string>{"catalog/" KESTRAVON_VERSION "/ts.scr"});
    EXPECT_EQ(FilesBelow(outside), outsideFiles);
    EXPECT_EQ(FilesBelow(Staged() / "bin"), std::set<std::string>{});
}

}  // namespace
}  // namespace kestravon::testing
