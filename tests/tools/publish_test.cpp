// kestravon-data publish: a checked catalog put in place as a new release, `current` flipped
// to it, old releases removed once no program holds them; --list and --prune.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "console/catalog_hold.h"
#include "console/files.h"
#include "tests/support/command_run.h"
#include "tests/tools/source_fixture.h"

namespace kestravon::tools {
namespace {

namespace fs = std::filesystem;
using kestravon::testing::CommandRun;
using kestravon::testing::Quoted;
using kestravon::testing::TempDir;

// The tests run the built program itself, so it must exist in the directory that
// KESTRAVON_BINARY_DIR names when this file is compiled.
const std::string kTool = std::string(KESTRAVON_BINARY_DIR) + "/kestravon-data";

// The arguments go after the program's path as one piece of text, so a caller wraps each path in
// Quoted itself and writes options bare.
CommandRun Tool(const std::string& arguments) {
    return kestravon::testing::RunCommand("'" + kTool + "' " + arguments);
}

// What a folder of releases holds besides its link, in name order.
std::vector<std::string> Releases(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        // Only the exact name is left out. Names that start with a dot are listed too, so a
        // half-written release or a stray temporary link makes the size and equality checks below
        // fail.
        if (name != "current") names.push_back(name);
    }
    // Directory order is unspecified. Sorting puts the zero-padded numbers in rising order, and
    // the tests pick releases by position.
    std::sort(names.begin(), names.end());
    return names;
}

// Reads the link's own text without following it. If there is no link, or `current` is not one,
// the result is an empty string.
std::string Current(const fs::path& dir) {
    std::error_code error;
    return fs::read_symlink(dir / "current", error).string();
}

// The fixture catalog with its menu title changed, so that releases can be told apart.
FileTree Marked(const std::string& mark) {
    FileTree sources = testing::FixtureSources();
    std::string& menus = sources.at("menus.toml");
    const std::string from = "title = \"Three\"";
    // If the fixture loses this exact title, find returns npos and replace throws
    // std::out_of_range, so no unmarked catalog gets through.
    menus.replace(menus.find(from), from.size(), "title = \"" + mark + "\"");
    FileTree binary;
    // The local variable does not hide the namespace of the same name: lookup before :: considers
    // only namespaces, types and templates.
    sources::Diagnostics diagnostics;
    TempDir scratch;
    testing::WriteTree(scratch.Path(), sources);
    binary = CompileCatalog(scratch.Path(), diagnostics);
    EXPECT_FALSE(diagnostics.HasErrors()) << testing::Messages(diagnostics);
    return binary;
}

// A child process that holds the catalog at root until it is killed.
class Holder {
  public:
    // Returns only after the child has reported over the pipe, so the hold is in place before the
    // test publishes again. If the pipe cannot be made, no child is started and End has nothing to
    // do.
    explicit Holder(const fs::path& root) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            // The variable stays in scope for as long as the child lives, because the loop below
            // never ends; no destructor gives the hold up early.
            auto held = console::CatalogDir::Hold(root);
            const char answer = std::holds_alternative<console::CatalogDir>(held) ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            // The child must not return from here, or a second copy of the test program would run
            // the remaining tests. The loop is needed because pause returns after a caught signal.
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char answer = 'n';
        // The parent has closed its own write end, so if the fork failed or the child died without
        // answering, read returns 0 and this fails instead of blocking. The answer then still has
        // its starting value 'n', which fails the next check too.
        EXPECT_EQ(::read(ready[0], &answer, 1), 1);
        EXPECT_EQ(answer, 'y') << root;
        ::close(ready[0]);
    }
    ~Holder() { End(); }
    // A copy would share the process id, and its End would signal an id already reaped and perhaps
    // given to another process.
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    // Killed, as SIGKILL ends a program, and reaped.
    void End() {
        // Needed after a failed pipe or fork as well: kill with -1 would signal every process this
        // user may signal, and with 0 the whole process group.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        // Lets End be called twice, by the test and then by the destructor. As the child has been
        // waited for, it is gone before any prune that follows.
        pid_ = -1;
    }

  private:
    // Above zero only while there is a child to end.
    pid_t pid_ = -1;
};

TEST(Publish, PutsACheckedCatalogInPlaceAsTheCurrentReleaseFromSourcesOrACatalog) {
    TempDir scratch;
    const fs::path sources = scratch.Path() / "src";
    const fs::path built = scratch.Path() / "built";
    // Not created here: the first publish has to make it.
    const fs::path dir = scratch.Path() / "published";
    testing::WriteTree(sources, testing::FixtureSources());
    const FileTree binary = testing::BuildFixture();
    testing::WriteTree(built, binary);

    const CommandRun first = Tool("publish " + Quoted(sources) + " " + Quoted(dir));
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(Releases(dir).size(), 1u);
    const std::string one = Releases(dir)[0];
    // The rest of the name is a time stamp that differs from run to run, so only the number and
    // the century are checked.
    EXPECT_TRUE(one.starts_with("0001-20")) << one;
    // Equality with the bare name also shows that the link is relative, so it stays valid if the
    // whole folder is moved.
    EXPECT_EQ(Current(dir), one);
    EXPECT_EQ(first.out, "published " + (dir / one).string() + " (" +
                             std::to_string(binary.size()) +
                             " files): " + (dir / "current").string() + " leads to it\n");
    // The release is the catalog the sources build, read-only for everyone to read.
    EXPECT_EQ(testing::ReadTree(dir / "current"), binary);
    // The word struct is required, since the function stat hides the type of the same name.
    struct stat info {};
    ASSERT_EQ(::stat((dir / "current/ts.mnu").c_str(), &info), 0);
    // The mask drops the file type but keeps the setuid, setgid and sticky bits, so those must be
    // clear as well.
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    ASSERT_EQ(::stat((dir / one).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);

    // A catalog is taken as it is, and a folder of releases as its current release.
    const CommandRun second = Tool("publish " + Quoted(built) + " " + Quoted(dir));
    ASSERT_EQ(second.status, 0) << second.err;
    const CommandRun third = Tool("publish " + Quoted(dir) + " " + Quoted(dir));
    ASSERT_EQ(third.status, 0) << third.err;
    const auto names = Releases(dir);
    // No --keep is given, so this also needs a default of at least three; with two, the first
    // release would be gone.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_TRUE(names[1].starts_with("0002-") && names[2].starts_with("0003-")) << names[2];
    EXPECT_EQ(Current(dir), names[2]);
    EXPECT_EQ(testing::ReadTree(dir / "current"), binary);

    const CommandRun list = Tool("publish --list " + Quoted(dir));
    EXPECT_EQ(list.status, 0);
    // The spacing fits names of 21 characters, such as 0001-20260101T000000Z: 21 + 9 spaces + 1
    // digit = 31, the column where the heading ends.
    EXPECT_EQ(list.out, "release                programs\n" + names[0] + "         0\n" + names[1] +
                            "         0\n" + names[2] + "         0  current\n");
}

TEST(Publish, ACatalogWithErrorsIsRefusedAndLeavesTheFolderAsItWas) {
    TempDir scratch;
    const fs::path dir = scratch.Path() / "published";
    testing::WriteTree(scratch.Path() / "good", testing::BuildFixture());
    // A good release goes in first, so that the refusals below have a folder and a link they could
    // damage.
    ASSERT_EQ(Tool("publish " + Quoted(scratch.Path() / "good") + " " + Quoted(dir)).status, 0);
    const auto before = Releases(dir);

    FileTree broken = testing::BuildFixture();
    // Leaves 12 * 1030 = 12360 bytes. The error expected below names page 13, the first one after
    // the twelve that remain.
    broken.at("ts.hlp").resize(std::size_t{12} * 1030);
    testing::WriteTree(scratch.Path() / "broken", broken);
    const CommandRun refused =
        Tool("publish " + Quoted(scratch.Path() / "broken") + " " + Quoted(dir));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("error: ts.hlp: page 13 is missing"), std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("nothing was published"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(Releases(dir), before);  // no release, and nothing half-written left
    EXPECT_EQ(Current(dir), before[0]);

    // Sources that do not build are refused the same way.
    FileTree sources = testing::FixtureSources();
    // A table header that is never closed is not valid TOML, so the sources fail while being read.
    sources.at("menus.toml") += "\n[[oops\n";
    testing::WriteTree(scratch.Path() / "bad-src", sources);
    const CommandRun bad =
        Tool("publish " + Quoted(scratch.Path() / "bad-src") + " " + Quoted(dir));
    EXPECT_EQ(bad.status, 1);
    // The text stops before the line number, which depends on how long the fixture's menus are.
    EXPECT_NE(bad.err.find("error: menus.toml: line "), std::string::npos) << bad.err;
    EXPECT_EQ(Releases(dir), before);
}

TEST(Publish, KeepsTheNewestReleasesAndRemovesOlderOnesOnceNoProgramHoldsThem) {
    TempDir scratch;
    const fs::path dir = scratch.Path() / "published";
    std::vector<std::string> published;
    // Lives outside the loop so that the hold lasts through all the later publishes.
    std::unique_ptr<Holder> onTheFirst;
    // With the default of three, the fourth publish is the first with something to remove: 2, 3
    // and 4 are the newest, and 1 stays because it is held. The fifth makes 3, 4 and 5 the newest
    // and removes 2, which nobody holds.
    for (int n = 1; n <= 5; ++n) {
        const fs::path src = scratch.Path() / ("catalog" + std::to_string(n));
        testing::WriteTree(src, Marked("Release " + std::to_string(n)));
        const CommandRun run = Tool("publish " + Quoted(src) + " " + Quoted(dir));
        ASSERT_EQ(run.status, 0) << run.err;
        // The name carries a time stamp, so it is known only after the run and is taken from the
        // link.
        published.push_back(fs::read_symlink(dir / "current").filename().string());
        // A program on the first release, started through `current`, holds it from now on.
        if (n == 1) onTheFirst = std::make_unique<Holder>(dir / "current");
        // The child took its hold through `current`, which has led elsewhere since the second
        // publish. The hold must still count for the release the link led to at that time.
        if (n == 4) {
            EXPECT_NE(run.out.find("kept " + (dir / published[0]).string() +
                                   ": still read by 1 program\n"),
                      std::string::npos)
                << run.out;
        }
    }
    // The newest three, and the first, which a program still reads.
    EXPECT_EQ(Releases(dir),
              (std::vector<std::string>{published[0], published[2], published[3], published[4]}));
    const CommandRun list = Tool("publish --list " + Quoted(dir));
    EXPECT_NE(list.out.find(published[0] + "         1\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find(published[4] + "         0  current\n"), std::string::npos) << list.out;
    // The program reads its own release still, whatever was published since.
    EXPECT_NE(testing::ReadTree(dir / published[0]).at("ts.mnu").find("Release 1"),
              std::string::npos);

    // Once it has ended, the next prune removes its release; --keep keeps fewer.
    onTheFirst->End();
    // The folder now has 1, 3, 4 and 5. Keeping two leaves 4 and 5, so 1 and 3 go, reported oldest
    // first.
    const CommandRun pruned = Tool("publish --prune --keep=2 " + Quoted(dir));
    ASSERT_EQ(pruned.status, 0) << pruned.err;
    EXPECT_EQ(pruned.out, "removed " + (dir / published[0]).string() +
                              ": no program held it\nremoved " + (dir / published[2]).string() +
                              ": no program held it\n");
    EXPECT_EQ(Releases(dir), (std::vector<std::string>{published[3], published[4]}));

    // The current release stays even when it is not among the newest (gone back to by hand).
    {
        // A link cannot be created over an existing name, so it is made beside `current` and
        // renamed onto it, which replaces the old link in one step.
        const fs::path link = dir / ".back";
        fs::create_directory_symlink(published[3], link);
        fs::rename(link, dir / "current");
    }
    // The newest one is release 5 and the current one is release 4, so both stay although --keep
    // is 1.
    ASSERT_EQ(Tool("publish --prune --keep=1 " + Quoted(dir)).status, 0);
    EXPECT_EQ(Releases(dir), (std::vector<std::string>{published[3], published[4]}));
    testing::WriteTree(scratch.Path() / "six", Marked("Release 6"));
    // Release 6 becomes both newest and current, so nothing protects 4 and 5 any longer.
    ASSERT_EQ(Tool("publish --keep=1 " + Quoted(scratch.Path() / "six") + " " + Quoted(dir)).status,
              0);
    EXPECT_EQ(Releases(dir).size(), 1u);
    EXPECT_TRUE(Releases(dir)[0].starts_with("0006-")) << Releases(dir)[0];
}

TEST(Publish, WhatAPublishCutShortLeftIsRemovedByTheNext) {
    TempDir scratch;
    const fs::path dir = scratch.Path() / "published";
    testing::WriteTree(scratch.Path() / "cat", testing::BuildFixture());
    // Stands in for interrupted runs: a release half written, one half removed, and a temporary
    // link not yet renamed to `current`.
    testing::WriteFile(dir / ".0001-20260101T000000Z.partial/ts.mnu", "half");
    testing::WriteFile(dir / ".0000-20250101T000000Z.removing/ts.mnu", "half");
    fs::create_directory_symlink(".0001-20260101T000000Z.partial", dir / ".current.99999");
    const CommandRun run = Tool("publish " + Quoted(scratch.Path() / "cat") + " " + Quoted(dir));
    ASSERT_EQ(run.status, 0) << run.err;
    // Nothing left but the new release and its link.
    ASSERT_EQ(Releases(dir).size(), 1u) << ::testing::PrintToString(Releases(dir));
    // Numbered after what was there, so that no name is ever used twice.
    EXPECT_TRUE(Releases(dir)[0].starts_with("0002-")) << Releases(dir)[0];
    EXPECT_NE(run.out.find(".0001-20260101T000000Z.partial, left by a publish cut short"),
              std::string::npos)
        << run.out;
}

TEST(Publish, ANumberTooLongForAReleaseIsPassedOver) {
    TempDir scratch;
    const fs::path dir = scratch.Path() / "published";
    testing::WriteTree(scratch.Path() / "cat", testing::BuildFixture());
    // Thirty digits do not fit in 64 bits, so reading the number overflows. The folder must then
    // have no part in the numbering, which starts at 1.
    testing::WriteFile(dir / "123456789012345678901234567890-notes/readme", "not a release");
    const CommandRun run = Tool("publish " + Quoted(scratch.Path() / "cat") + " " + Quoted(dir));
    ASSERT_EQ(run.status, 0) << run.err;
    // Asks the link and not Releases, which lists any name and so would show the notes folder too.
    EXPECT_TRUE(Current(dir).starts_with("0001-")) << Current(dir);
}

TEST(Publish, PublishesAtOnceIntoOneFolderEachGetAReleaseOfTheirOwn) {
    TempDir scratch;
    // Does not exist yet, so the four publishers also compete to create it.
    const fs::path dir = scratch.Path() / "published";
    testing::WriteTree(scratch.Path() / "cat", testing::BuildFixture());
    std::vector<std::thread> publishers;
    // Starts at -1, so a run that stored no status cannot pass for a success. Each thread writes
    // only its own element and the joins come before the reading, so no lock is needed.
    std::vector<int> statuses(4, -1);
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        publishers.emplace_back([&, i] {
            // Room for ten, since the default of three would remove one of the four releases.
            statuses[static_cast<std::size_t>(i)] =
                Tool("publish --keep=10 " + Quoted(scratch.Path() / "cat") + " " + Quoted(dir))
                    .status;
        });
    }
    for (auto& publisher : publishers) publisher.join();
    EXPECT_EQ(statuses, std::vector<int>(4, 0));
    const auto names = Releases(dir);
    ASSERT_EQ(names.size(), 4u);
    // The numbers must be 1 to 4 with no gap and no repeat, whichever publisher came first.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(names[static_cast<std::size_t>(i)].starts_with("000" + std::to_string(i + 1)))
            << names[static_cast<std::size_t>(i)];
    }
    // The link must end on the highest number: a slower publisher may not turn it back to an
    // earlier release.
    EXPECT_EQ(Current(dir), names[3]);
}

TEST(Publish, RefusesWhatIsNoFolderOfReleasesAndAWrongCommandLine) {
    TempDir scratch;
    testing::WriteTree(scratch.Path() / "cat", testing::BuildFixture());
    // A real folder where publish expects its own link.
    fs::create_directories(scratch.Path() / "with-folder/current");
    const std::string cat = Quoted(scratch.Path() / "cat");
    struct Case {
        std::string arguments;
        int status;
        std::string err;  // the start of standard error
    };
    // Status 1 is for a folder or catalog that is refused, 2 for a wrong command line. The paths
    // a, b and x are never made, so those command lines must be judged before any path is looked
    // at.
    const Case cases[] = {
        {"publish " + cat + " " + cat, 1,
         "error: " + (scratch.Path() / "cat").string() +
             ": is a catalog, not a folder of releases: publish into a folder of its own (new "
             "or empty) and read DIR/current\n"},
        {"publish " + cat + " " + Quoted(scratch.Path() / "with-folder"), 1,
         "error: " + (scratch.Path() / "with-folder/current").string() +
             ": is not a link: publish keeps its own link there; move it away\n"},
        {"publish " + Quoted(scratch.Path() / "none") + " " + Quoted(scratch.Path() / "out"), 1,
         "error: " + (scratch.Path() / "none").string() +
             ": is not a folder of catalog sources or a catalog\n"},
        {"publish " + cat + " " + Quoted(scratch.Path() / "no/such/parent"), 1,
         "error: " + (scratch.Path() / "no/such/parent").string() + ": cannot be made: "},
        {"publish --list " + Quoted(scratch.Path() / "none"), 1,
         "error: " + (scratch.Path() / "none").string() + ": is not a folder of releases\n"},
        {"publish " + cat, 2, "kestravon-data: publish takes SRC DIR, 1 given\nusage:"},
        {"publish --list", 2, "kestravon-data: publish --list takes DIR, 0 given\n"},
        {"publish --list --prune x", 2,
         "kestravon-data: publish takes --list or --prune, not both\n"},
        {"publish --keep=0 a b", 2,
         "kestravon-data: --keep takes a number of releases from 1 to 1000, not 0\n"},
        {"publish --keep=two a b", 2,
         "kestravon-data: --keep takes a number of releases from 1 to 1000, not two\n"},
        {"publish --force a b", 2, "kestravon-data: publish has no option --force\n"},
        {"check --list a", 2, "kestravon-data: check has no option --list\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandRun run = Tool(c.arguments);
        EXPECT_EQ(run.status, c.status);
        // Only the start is compared, because the system's reason or the usage text may follow.
        EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // A refused source must not leave an empty target behind, nor a refused target gain a link.
    EXPECT_FALSE(fs::exists(scratch.Path() / "out"));
    EXPECT_FALSE(fs::exists(scratch.Path() / "cat/current"));
}

}  // namespace
}  // namespace kestravon::tools
