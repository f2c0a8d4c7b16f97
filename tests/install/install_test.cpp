// The installation as a user gets it: `make install` into a staging DESTDIR, each installed
// program run from there, the manual pages rendered by man, and the Debian package.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/support/command_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace kestravon::testing {
namespace {

const std::filesystem::path kBuild = KESTRAVON_BINARY_DIR;

// Paths below share/man. The list drives both the presence test and the rendering test, so a new
// page has to be entered here to be covered by either.
const char* const kManPages[] = {"man1/kestravon.1.gz", "man1/kestravon-data.1.gz",
                                 "man1/kestravon-query.1.gz", "man5/kestravon-catalog.5.gz"};

class Installed : public ::testing::Test {
  protected:
    // DESTDIR is put in front of the prefix, so files land in the stage under usr while the prefix
    // itself stays /usr. Text generated from the prefix therefore names /usr, which the snippet
    // test relies on. A failed install is fatal here, and the test body is then not run.
    void SetUp() override {
        const CommandRun install =
            RunCommand("DESTDIR=" + Quoted(stage_.Path()) + " " + Quoted(KESTRAVON_CMAKE_COMMAND) +
                       " --install " + Quoted(kBuild) + " --prefix /usr");
        ASSERT_EQ(install.status, 0) << install.out << install.err;
    }

    std::filesystem::path Usr() const { return stage_.Path() / "usr"; }
    // The link to the catalog's release, which the programs read.
    std::filesystem::path Catalog() const { return Usr() / "share/kestravon/catalog/current"; }
    // The result is already quoted for the shell: callers join it to a command as it is and must
    // not quote it again.
    std::string Program(const std::string& name) const { return Quoted(Usr() / "bin" / name); }

    // Runs a command in a folder that holds no catalog.
    CommandRun RunElsewhere(const std::string& command) const {
        // The folder matters because kestravon without a catalog setting looks in the current
        // directory. Variable assignments at the start of the command still work, since they
        // follow the && and apply to that program alone.
        return RunCommand("cd " + Quoted(elsewhere_.Path()) + " && " + command);
    }

  private:
    TempDir stage_;
    TempDir elsewhere_;
};

TEST_F(Installed, ProgramsCatalogAndManualPagesGoWhereTheyBelong) {
    for (const char* name : {"kestravon", "kestravon-data", "kestravon-query"}) {
        const auto path = Usr() / "bin" / name;
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
        // Masking leaves either the owner's execute bit or nothing, so comparing with none tells
        // whether the bit is set.
        EXPECT_NE(std::filesystem::status(path).permissions() & std::filesystem::perms::owner_exec,
                  std::filesystem::perms::none)
            << path;
    }
    // The compiled catalog, the same files as the build made, and nothing of the build's,
    // as the release of this version, with the link `current` to it.
    EXPECT_EQ(std::filesystem::read_symlink(Catalog()), KESTRAVON_VERSION);
    // The two entries are the release's directory and the link beside it; a leftover from another
    // release would make three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Catalog().parent_path()), {}), 2);
    std::size_t files = 0;
    // Names are checked in one direction and the totals compared afterwards, which together prove
    // the same set of names: with 12 files built and 13 installed, this loop passes and the count
    // fails.
    for (const auto& entry : std::filesystem::directory_iterator(kBuild / "catalog")) {
        EXPECT_TRUE(std::filesystem::exists(Catalog() / entry.path().filename())) << entry.path();
        ++files;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Catalog()), {}),
              static_cast<std::ptrdiff_t>(files));
    for (const char* page : kManPages) {
        EXPECT_TRUE(std::filesystem::exists(Usr() / "share/man" / page)) << page;
    }
    // Nothing lands outside the prefix.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Usr().parent_path()), {}), 1);
}

constexpr const char* kSnippet = "share/doc/kestravon/examples/sshd_config.d/kestravon.conf";
// The indentation and the newline belong to the expected text, so an option added at the end of
// the command would no longer match.
constexpr const char* kForceCommandForUsr =
    "    ForceCommand exec /usr/bin/kestravon --catalog=/usr/share/kestravon/catalog/current "
    "--printer-dir=/var/spool/kestravon/inbox\n";

TEST_F(Installed, TheSshdSnippetRunsTheInstalledProgramOnTheInstalledCatalog) {
    const std::string snippet = ReadFileText(Usr() / kSnippet);
    // The newlines on both sides make this match a whole line, not a commented-out one or a longer
    // user name.
    EXPECT_NE(snippet.find("\nMatch User catalog\n"), std::string::npos) << snippet;
    EXPECT_NE(snippet.find(kForceCommandForUsr), std::string::npos) << snippet;
    EXPECT_NE(snippet.find("    AuthorizedKeysFile /etc/ssh/kestravon/authorized_keys\n"),
              std::string::npos);
    // A placeholder left unsubstituted when the snippet was generated would still carry this
    // marker.
    EXPECT_EQ(snippet.find("@KESTRAVON_"), std::string::npos) << snippet;
}

TEST_F(Installed, TheInstalledCatalogChecksCleanAndAnswersQueries) {
    const CommandRun check =
        RunElsewhere(Program("kestravon-data") + " check " + Quoted(Catalog()));
    EXPECT_EQ(check.status, 0) << check.out;
    // The colon and space in front keep a count such as "10 error(s)" from passing as zero.
    EXPECT_NE(check.out.find(": 0 error(s)"), std::string::npos) << check.out;

    const CommandRun series = RunElsewhere(
        Program("kestravon-query") + " --catalog=" + Quoted(Catalog()) + " series --format=csv");
    EXPECT_EQ(series.status, 0) << series.err;
    EXPECT_TRUE(series.out.starts_with("code,grade,element,")) << series.out;
    // Rows end in CR LF, so starting the pattern with it ties the series code to the first column
    // of a row after the header.
    EXPECT_NE(series.out.find("\r\nCCLSSLBT,Commercial Grade,Cermet,"), std::string::npos)
        << series.out;

    const CommandRun help = RunElsewhere(Program("kestravon") + " --version");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, "kestravon 1.0.0\n");
}

TEST_F(Installed, WithoutACatalogTheLineSaysWhereTheInstalledOneIsAndHowToStartIt) {
    // The expected path lies in the stage, so a hint fixed to the prefix /usr would not match.
    const std::string hint = "; the sample catalog is in " + Catalog().string() +
                             ": start it with kestravon --catalog=" + Catalog().string();
    // A catalog variable inherited from the environment running the tests would be used instead of
    // the current directory, so it is removed first.
    const CommandRun here = RunElsewhere("env -u KESTRAVON_CATALOG " + Program("kestravon"));
    EXPECT_EQ(here.status, 1);
    EXPECT_EQ(here.err, "kestravon: ts.mnu in .: not found or not readable" + hint + "\n");
    EXPECT_EQ(here.out, "");  // the terminal was never taken over

    const CommandRun missing =
        RunElsewhere("KESTRAVON_CATALOG=/nonexistent/catalog " + Program("kestravon"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              "kestravon: the catalog directory /nonexistent/catalog does not exist" + hint + "\n");

    // The query program reads the same variable.
    const CommandRun query = RunElsewhere("KESTRAVON_CATALOG=" + Quoted(Catalog()) + " " +
                                          Program("kestravon-query") + " zip 100 --format=csv");
    EXPECT_EQ(query.status, 0) << query.err;
    EXPECT_TRUE(query.out.starts_with("prefix,office,contact\r\n100,")) << query.out;
}

TEST_F(Installed, TheCatalogStartsFromTheVariableToTheTopMenuAndQuits) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession tmux;
    // LC_ALL and LC_CTYPE outrank LANG, and an empty value counts as unset, so emptying both lets
    // the UTF-8 locale take effect whatever the caller had set.
    StartAtTheMenuBar(tmux, "cd /tmp && KESTRAVON_CATALOG=" + Catalog().string() +
                                " TERM=tmux-256color LANG=C.UTF-8 LC_ALL= LC_CTYPE= " +
                                (Usr() / "bin/kestravon").string());
    // A fatal assertion in a called function leaves only that function, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    EXPECT_NE(tmux.Screen().find("Welcome to the KESTRAVON Catalog"), std::string::npos);
    tmux.Keys("q");
    tmux.Keys("Enter");
    // The farewell must be on the screen before the next key is sent, or that key could reach the
    // dialog still closing.
    ASSERT_TRUE(tmux.WaitFor("Thank you"));
    tmux.Keys("x");
    EXPECT_EQ(tmux.ExitStatus(), 0);
}

TEST_F(Installed, ManRendersEveryPageWithoutAWarning) {
    for (const char* page : kManPages) {
        SCOPED_TRACE(page);
        // With -l man formats the file given instead of searching its path, so a page already on
        // the system cannot stand in for the staged one. Warnings go to standard error, which is
        // why that must be empty.
        const CommandRun man = RunCommand("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " +
                                          Quoted(Usr() / "share/man" / page));
        EXPECT_EQ(man.status, 0);
        EXPECT_EQ(man.err, "");
        EXPECT_NE(man.out.find("NAME"), std::string::npos) << man.out;
        EXPECT_NE(man.out.find("SEE ALSO"), std::string::npos);
    }
}

TEST(Package, TheDebianPackageHoldsTheInstallationAndDependsOnTheLibrariesLinked) {
    const TempDir out;
    const CommandRun cpack =
        RunCommand("cd " + Quoted(kBuild) + " && " + Quoted(KESTRAVON_CPACK_COMMAND) +
                   " -G DEB -B " + Quoted(out.Path()));
    ASSERT_EQ(cpack.status, 0) << cpack.out << cpack.err;
    std::filesystem::path deb;
    // The package's full name includes the architecture, so it is found by extension. If there is
    // none, deb stays empty and the name assertion below fails.
    for (const auto& entry : std::filesystem::directory_iterator(out.Path())) {
        if (entry.path().extension() == ".deb") deb = entry.path();
    }
    ASSERT_TRUE(deb.filename().string().starts_with("kestravon_" KESTRAVON_VERSION "_"))
        << cpack.out;

    const CommandRun depends = RunCommand("dpkg-deb -f " + Quoted(deb) + " Depends");
    ASSERT_EQ(depends.status, 0);
    // Names are matched as substrings, so a version constraint or a suffix such as t64 after them
    // makes no difference.
    for (const char* library : {"libc6", "libstdc++6", "libchafa0", "libpng16-16", "libtinfo6"}) {
        EXPECT_NE(depends.out.find(library), std::string::npos) << depends.out;
    }
    const CommandRun contents = RunCommand("dpkg-deb -c " + Quoted(deb));
    for (const char* file :
         {"./usr/bin/kestravon", "./usr/bin/kestravon-data", "./usr/bin/kestravon-query",
          // The version joins the path's pieces: no comma is missing.
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
          "./usr/share/kestravon/catalog/" KESTRAVON_VERSION "/ts.mnu",
          "./usr/share/kestravon/catalog/current -> " KESTRAVON_VERSION,
          "./usr/share/man/man5/kestravon-catalog.5.gz", "./usr/share/doc/kestravon/copyright",
          "./usr/share/doc/kestravon/changelog.gz", "./usr/share/doc/kestravon/README.md",
          "./usr/share/doc/kestravon/docs/serving.md",
          "./usr/share/doc/kestravon/docs/screenshots/results-list.png",
          "./usr/share/doc/kestravon/examples/sshd_config.d/kestravon.conf"}) {
        // The newline anchors the end of the path: without it "./usr/bin/kestravon" would also be
        // found in the line of "./usr/bin/kestravon-data".
        EXPECT_NE(contents.out.find(std::string(file) + "\n"), std::string::npos) << file;
    }
    // dpkg renames what it unpacks into place in the archive's order: the link to the
    // catalog's release comes after every file of the release, or a program started in
    // between would find the release half there.
    const std::string release = "./usr/share/kestravon/catalog/" KESTRAVON_VERSION "/";
    // The link's position is compared with the last mention of the release's path. A link not
    // found would give npos and pass as the larger value, so its presence rests on the list
    // checked above.
    EXPECT_GT(contents.out.find("./usr/share/kestravon/catalog/current -> "),
              contents.out.rfind(release))
        << contents.out;
    // The member is named with the leading "./" the archive uses, and tar writes it to standard
    // output, so nothing is unpacked to disk.
    const CommandRun snippet =
        RunCommand("dpkg-deb --fsys-tarfile " + Quoted(deb) + " | tar -xOf - ./usr/" + kSnippet);
    EXPECT_NE(snippet.out.find(kForceCommandForUsr), std::string::npos) << snippet.out;
    // The changelog's latest entry is the package's version.
    const CommandRun changelog =
        RunCommand("dpkg-deb --fsys-tarfile " + Quoted(deb) +
                   " | tar -xOf - ./usr/share/doc/kestravon/changelog.gz | gzip -dc | head -n 1");
    EXPECT_EQ(changelog.out, "kestravon (" KESTRAVON_VERSION ") unstable; urgency=medium\n");

    // Debian's package checker finds no error; its warnings are shown.
    const CommandRun lintian = RunCommand("lintian " + Quoted(deb));
    std::istringstream lines(lintian.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_FALSE(line.starts_with("E: ")) << line;
    }
    // The status is needed besides the lines: if lintian could not be run, its output would be
    // empty and the loop would find nothing to object to.
    EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;
    if (!lintian.out.empty()) std::cout << "lintian:\n" << lintian.out;
}

}  // namespace
}  // namespace kestravon::testing
