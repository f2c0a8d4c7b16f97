// A held catalog: the files a program started with, whole to its end, whichever way the
// directory is replaced; and the hold as publish sees it from outside.

#include "console/catalog_hold.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "console/files.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait.h"

namespace kestravon::console {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteText;

// The names of a small catalog; each file holds its name and the generation.
const char* const kNames[] = {"ts.mnu", "ts.hlp",       "ts.scr",   "Notice.Doc",  "AppNote.Doc",
                              "ts.hdr", "CCLSSLBT.dat", "self.ref", "zipdata.dat", "Vorlan.pic"};

std::string Content(const std::string& name, int generation) {
    return name + " of generation " + std::to_string(generation) + "\n";
}

void WriteGeneration(const fs::path& folder, int generation, int extraFiles = 0) {
    for (const char* name : kNames) WriteText(folder / name, Content(name, generation));
    for (int i = 0; i < extraFiles; ++i) {
        const std::string name = "extra" + std::to_string(i) + ".Doc";
        WriteText(folder / name, Content(name, generation));
    }
}

// Points the link at target in one rename, as publish does.
void PointLink(const fs::path& link, const fs::path& target) {
    const fs::path temporary = link.parent_path() / ".link.tmp";
    fs::remove(temporary);
    fs::create_directory_symlink(target, temporary);
    fs::rename(temporary, link);
}

std::string ReadAll(const CatalogDir& dir, const std::string& name) {
    auto file = TextFile::Open(dir, name);
    if (!file) return "(cannot be opened)";
    std::string text;
    while (auto c = file->ReadChar()) text.push_back(static_cast<char>(*c));
    return text;
}

CatalogDir Held(const fs::path& root) {
    auto held = CatalogDir::Hold(root);
    if (auto* problem = std::get_if<std::string>(&held)) {
        ADD_FAILURE() << *problem;
        return CatalogDir(root);
    }
    return std::get<CatalogDir>(std::move(held));
}

// Each way the catalog is replaced under a running program.
enum class Replacement {
    kLinkFlipped,
    kLinkFlippedAndOldFolderRemoved,
    kFilesRenamedOver,
    kFolderRemovedAndMadeAgain
};

TEST(CatalogHold, AProgramReadsTheCatalogItStartedWithWhicheverWayItIsReplaced) {
    struct Case {
        const char* what;
        Replacement replacement;
    };
    const Case cases[] = {
        {"a link flipped to another release", Replacement::kLinkFlipped},
        {"the link flipped and the old release removed",
         Replacement::kLinkFlippedAndOldFolderRemoved},
        {"the files renamed over one by one, as dpkg does", Replacement::kFilesRenamedOver},
        {"the folder removed and made again", Replacement::kFolderRemovedAndMadeAgain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir top;
        const fs::path one = top.Path() / "releases/1";
        const fs::path two = top.Path() / "releases/2";
        const fs::path current = top.Path() / "current";
        WriteGeneration(one, 1);
        fs::create_directory_symlink("releases/1", current);
        const bool throughLink = c.replacement == Replacement::kLinkFlipped ||
                                 c.replacement == Replacement::kLinkFlippedAndOldFolderRemoved;
        const fs::path root = throughLink ? current : one;
        const CatalogDir held = Held(root);
        EXPECT_EQ(held.Release(), fs::canonical(one));
        // A file opened before the change, another read only after it.
        auto early = TextFile::Open(held, "ts.mnu");
        ASSERT_TRUE(early);

        switch (c.replacement) {
            case Replacement::kLinkFlipped:
                WriteGeneration(two, 2);
                PointLink(current, "releases/2");
                break;
            case Replacement::kLinkFlippedAndOldFolderRemoved:
                WriteGeneration(two, 2);
                PointLink(current, "releases/2");
                fs::remove_all(one);
                break;
            case Replacement::kFilesRenamedOver:
                for (const char* name : kNames) {
                    WriteText(one / (std::string(name) + ".dpkg-new"), Content(name, 2));
                    fs::rename(one / (std::string(name) + ".dpkg-new"), one / name);
                }
                break;
            case Replacement::kFolderRemovedAndMadeAgain:
                fs::remove_all(one);
                WriteGeneration(one, 2);
                break;
        }

        EXPECT_EQ(early->ReadLine(80), "ts.mnu of generation 1");
        for (const char* name : kNames) {
            EXPECT_TRUE(held.Find(name)) << name;
            EXPECT_EQ(ReadAll(held, name), Content(name, 1)) << name;
        }
        // A program started now reads the new catalog.
        const CatalogDir later = Held(root);
        for (const char* name : kNames) EXPECT_EQ(ReadAll(later, name), Content(name, 2)) << name;
    }
}

TEST(CatalogHold, ACatalogReplacedWhileItIsOpenedIsHeldWholeFromOneRelease) {
    // Releases published one after another, the one before removed each time, while
    // programs start: each must hold every file, all of one release, and name it.
    const TempDir top;
    const fs::path current = top.Path() / "current";
    WriteGeneration(top.Path() / "releases/0", 0, 40);
    fs::create_directory_symlink("releases/0", current);
    std::atomic<bool> stop{false};
    std::atomic<int> published{0};
    std::thread publisher([&] {
        for (int generation = 1; !stop; ++generation) {
            const fs::path release = top.Path() / "releases" / std::to_string(generation);
            WriteGeneration(release, generation, 40);
            PointLink(current, "releases/" + std::to_string(generation));
            fs::remove_all(top.Path() / "releases" / std::to_string(generation - 1));
            published = generation;
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    int holds = 0;
    const auto now = std::chrono::steady_clock::now;
    const auto deadline = now() + std::chrono::seconds(2);
    // Past the two seconds until 20 releases and more than 20 holds, however slow the
    // machine, short of the patience of every wait.
    const auto giveUp = now() + std::chrono::milliseconds(testing::kPatienceMs);
    while ((now() < deadline || published < 20 || holds <= 20) && now() < giveUp) {
        auto result = CatalogDir::Hold(current);
        if (auto* problem = std::get_if<std::string>(&result)) {
            ADD_FAILURE() << *problem;
            continue;
        }
        const CatalogDir& held = std::get<CatalogDir>(result);
        ++holds;
        const int generation = std::stoi(held.Release().filename().string());
        ASSERT_EQ(held.Names().size(), std::size(kNames) + 40);
        for (const auto& name : held.Names()) {
            ASSERT_EQ(ReadAll(held, name), Content(name, generation)) << held.Release();
        }
    }
    stop = true;
    publisher.join();
    std::cout << holds << " holds while " << published << " releases were published\n";
    EXPECT_GT(holds, 20);
}

TEST(CatalogHold, OnlyRegularFilesAreHeldAndAFifoIsNeverOpened) {
    const TempDir dir;
    WriteText(dir.Path() / "ts.mnu", "menus");
    fs::create_directory(dir.Path() / "pictures");
    fs::create_symlink("ts.mnu", dir.Path() / "menus.link");
    fs::create_symlink("missing", dir.Path() / "dangling.Doc");
    ASSERT_EQ(::mkfifo((dir.Path() / "fifo.Doc").c_str(), 0600), 0);
    const CatalogDir held = Held(dir.Path());  // would hang on the FIFO if it were opened
    EXPECT_EQ(held.Names(), (std::vector<std::string>{"menus.link", "ts.mnu"}));
    EXPECT_FALSE(held.Find("fifo.Doc"));
    EXPECT_FALSE(held.Find("dangling.Doc"));
    EXPECT_EQ(ReadAll(held, "menus.link"), "menus");
}

TEST(CatalogHold, AMissingDirectoryIsAProblemThatNamesIt) {
    // Missing outright, or a link that leads nowhere and stays so: said at once, not
    // taken for a release being flipped (the tries of a changing one take about 4 s).
    const TempDir dir;
    fs::create_directory_symlink("releases/7", dir.Path() / "current");
    for (const char* name : {"none", "current"}) {
        const auto started = std::chrono::steady_clock::now();
        const auto held = CatalogDir::Hold(dir.Path() / name);
        ASSERT_TRUE(std::holds_alternative<std::string>(held)) << name;
        EXPECT_EQ(std::get<std::string>(held),
                  "the catalog directory " + (dir.Path() / name).string() + " does not exist");
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2))
            << name << ": retried as if it were changing";
    }
}

// A child process that holds root until it is told to end or killed; its pid.
pid_t StartHolder(const fs::path& root) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        auto held = CatalogDir::Hold(root);
        const char answer = std::holds_alternative<CatalogDir>(held) ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char answer = 'n';
    const bool told = ::read(ready[0], &answer, 1) == 1;
    ::close(ready[0]);
    EXPECT_TRUE(told && answer == 'y') << "the holder could not hold " << root;
    return pid;
}

// The holders counted until the count is `wanted` (a dead child's locks go as it is reaped).
int HoldersOnceSettled(const fs::path& dir, int wanted) {
    int holders = -1;
    testing::WaitUntil([&] {
        holders = CountHolders(dir).value_or(-1);
        return holders == wanted;
    });
    return holders;
}

TEST(CatalogHold, HoldersAreCountedAndLetGoHoweverTheProgramEnds) {
    const TempDir dir;
    WriteText(dir.Path() / "ts.mnu", "menus");
    EXPECT_EQ(CountHolders(dir.Path()), 0);
    {
        // Two in one process are two holders.
        const CatalogDir first = Held(dir.Path());
        const CatalogDir second = Held(dir.Path());
        EXPECT_EQ(CountHolders(dir.Path()), 2);
        // Copies share the one hold: the copy, made and dropped, is what is tried.
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
        { const CatalogDir copy = first; }
        EXPECT_EQ(CountHolders(dir.Path()), 2);
    }
    EXPECT_EQ(CountHolders(dir.Path()), 0);

    const pid_t killed = StartHolder(dir.Path());
    const pid_t terminated = StartHolder(dir.Path());
    const pid_t stopped = StartHolder(dir.Path());
    EXPECT_EQ(HoldersOnceSettled(dir.Path(), 3), 3);
    int status = 0;
    for (const auto& [pid, signal] : {std::pair{killed, SIGKILL}, std::pair{terminated, SIGTERM},
                                      std::pair{stopped, SIGKILL}}) {
        if (pid == stopped) ::kill(pid, SIGSTOP);  // held while stopped, gone once killed
        ::kill(pid, signal);
        ::waitpid(pid, &status, 0);
    }
    EXPECT_EQ(HoldersOnceSettled(dir.Path(), 0), 0);
    EXPECT_EQ(CountHolders(dir.Path() / "none"), std::nullopt);
}

TEST(CatalogHold, AnAccountThatMayOnlyReadTheCatalogHoldsItToo) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a holder as another account";
    const TempDir dir;
    ::chmod(dir.Path().c_str(), 0755);
    WriteText(dir.Path() / "ts.mnu", "menus");
    ::chmod((dir.Path() / "ts.mnu").c_str(), 0444);
    WriteText(dir.Path() / "secret.Doc", "for root");  // there, but not for this account
    ::chmod((dir.Path() / "secret.Doc").c_str(), 0400);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        char answer = 'n';
        std::variant<CatalogDir, std::string> held = "not tried";
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) held = CatalogDir::Hold(dir.Path());
        if (auto* catalog = std::get_if<CatalogDir>(&held); catalog && catalog->CanRead("ts.mnu") &&
                                                            catalog->Find("secret.Doc") &&
                                                            !catalog->CanRead("secret.Doc")) {
            answer = 'y';
        }
        (void)!::write(ready[1], &answer, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char answer = 'n';
    EXPECT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(answer, 'y');
    EXPECT_EQ(HoldersOnceSettled(dir.Path(), 1), 1);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(HoldersOnceSettled(dir.Path(), 0), 0);
}

// Holds a directory of `files` files in a child with the limits of open files given; what
// it got: "held" or the problem.
std::string HoldWithLimit(const fs::path& dir, rlim_t soft, rlim_t hard) {
    int answer[2];
    if (::pipe(answer) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(answer[0]);
        const rlimit limit{soft, hard};
        std::string said = "cannot set the limit";
        if (::setrlimit(RLIMIT_NOFILE, &limit) == 0) {
            auto held = CatalogDir::Hold(dir);
            said = std::holds_alternative<CatalogDir>(held) ? "held" : std::get<std::string>(held);
        }
        (void)!::write(answer[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(answer[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = ::read(answer[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    ::close(answer[0]);
    ::waitpid(pid, nullptr, 0);
    return said;
}

TEST(CatalogHold, AsManyFilesAsTheLimitAllowsAreHeldAndMoreAreRefusedSayingSo) {
    const TempDir dir;
    for (int i = 0; i < 200; ++i) WriteText(dir.Path() / ("f" + std::to_string(i)), "x");
    // The soft limit is raised as far as the hard one lets it.
    EXPECT_EQ(HoldWithLimit(dir.Path(), 100, 1024), "held");
    EXPECT_EQ(HoldWithLimit(dir.Path(), 100, 150),
              "the catalog directory " + dir.Path().string() +
                  " holds 200 files, more than a program may keep open here (150 open files, "
                  "less 64 for the rest; see ulimit -n)");
}

}  // namespace
}  // namespace kestravon::console
