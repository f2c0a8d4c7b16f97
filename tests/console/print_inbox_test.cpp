/*
 * Checks printing into a directory where each printout becomes a file of its own, first written
 * under a hidden temporary name and then given its final one. The tests go from the names alone,
 * to several printouts within one second, to printers that cannot write, to a process killed while
 * it prints. Most of them judge the outcome by listing the directory, so a leftover temporary file
 * shows up as an extra name. Each works in a fresh temporary directory, and only the sequence
 * number links one printout to the next.
 */
#include "console/print_inbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "console/printer.h"
#include "tests/support/ordinary_file_access.h"
#include "tests/support/print_helpers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait.h"

namespace kestravon::console {
namespace {

using testing::ReadFileText;

constexpr std::time_t kChristmasEvening = 1798234865;  // 2026-12-25 21:41:05 UTC

// Hidden names are listed too, which the checks for leftover temporary files rely on. The
// directory must exist, or the iterator throws.
std::vector<std::string> NamesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // The iterator gives entries in no set order; sorted, two listings can be compared and
    // printouts come in the order of their names.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PrinterInbox, NamesSortByTimeAndTheTemporaryNameIsHidden) {
    EXPECT_EQ(InboxFileName(kChristmasEvening, "catalog1", 12345, 1),
              "20261225T214105Z-catalog1-12345-0001.prn");
    EXPECT_EQ(InboxTemporaryName("20261225T214105Z-catalog1-12345-0001.prn"),
              ".20261225T214105Z-catalog1-12345-0001.prn.tmp");
    // The later printout has the smaller name, process id and number, so only the time, 05Z
    // against 06Z, can put it second.
    EXPECT_LT(InboxFileName(kChristmasEvening, "b", 9, 2),
              InboxFileName(kChristmasEvening + 1, "a", 1, 1));
}

TEST(PrinterInbox, EachPrintoutIsAFileOfItsOwnAndATakenNameIsNeverWrittenOver) {
    testing::TempDir dir;
    std::uint32_t sequence = 0;
    std::string failure;
    ASSERT_TRUE(PrintIntoInbox(dir.Path().string(), "one", kChristmasEvening, sequence, failure));
    ASSERT_TRUE(PrintIntoInbox(dir.Path().string(), "two", kChristmasEvening, sequence, failure));
    // Another run of a program with our process id, in the same second, starts again at 1.
    std::uint32_t again = 0;
    ASSERT_TRUE(PrintIntoInbox(dir.Path().string(), "three", kChristmasEvening, again, failure));
    EXPECT_EQ(failure, "");
    // Numbers 1 and 2 are taken by the first two printouts, so the count goes from 0 past both and
    // ends at the number used.
    EXPECT_EQ(again, 3u);

    const auto names = NamesIn(dir.Path());
    ASSERT_EQ(names.size(), 3u);
    const std::string pid = std::to_string(::getpid());
    std::vector<std::string> texts;
    for (const auto& name : names) {
        EXPECT_TRUE(name.starts_with("20261225T214105Z-")) << name;
        // The number is padded to four digits, so 1 to 3 appear as 0001 to 0003 and all match.
        EXPECT_NE(name.find("-" + pid + "-000"), std::string::npos) << name;
        texts.push_back(ReadFileText(dir.Path() / name));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "two", "three"}));
}

TEST(PrinterInbox, AFullDiskOrADirectoryThatCannotBeWrittenIsNotReadyAndLeavesNothing) {
    const std::string job(4096, 'x');
    struct Case {
        std::string name;
        std::function<std::filesystem::path(const std::filesystem::path&)> prepare;
        bool fullDisk = false;
        bool asAUser = false;
    };
    const Case cases[] = {
        {"a full disk", [](const auto& root) { return root; }, true},
        {"a directory we may not write into",
         [](const auto& root) {
             ::chmod(root.c_str(), 0555);
             return root;
         },
         false, true},
        {"no such directory: it is not made", [](const auto& root) { return root / "inbox"; }},
        {"a file, not a directory",
         [](const auto& root) {
             std::ofstream(root / "inbox") << "x";
             return root / "inbox";
         }},
    };
    for (const auto& c : cases) {
        testing::TempDir dir;
        const auto inbox = c.prepare(dir.Path());
        // Listed after the preparation: the plain file case expects its "inbox" entry to remain,
        // the missing directory case expects nothing at all.
        const auto before = NamesIn(dir.Path());
        Printer printer(PrinterSettings{PrinterSettings::Kind::kInbox, inbox.string()});
        bool printed = false;
        {
            // Both restrictions end with this block, before the directory is listed again and its
            // mode restored.
            std::optional<testing::FileSizeLimit> fullDisk;
            if (c.fullDisk) fullDisk.emplace(1000);
            std::optional<testing::OrdinaryFileAccess> user;
            if (c.asAUser) user.emplace();
            printed = printer.Print(job);
        }
        EXPECT_FALSE(printed) << c.name;
        EXPECT_EQ(NamesIn(dir.Path()), before) << c.name;
        ::chmod(dir.Path().c_str(), 0755);
    }
}

TEST(PrinterInbox, AProgramKilledWhilePrintingLeavesWholePrintoutsAndNoTemporaryFile) {
    // A program dies of SIGHUP when its terminal goes (the SSH connection lost) or of
    // SIGTERM, at any moment of a printout: most of that time goes to putting the file on
    // the disk, before it has its name.
    const std::string job = std::string(2000, 'x') + "\x0C\r\n";
    for (const int signal : {SIGHUP, SIGTERM, SIGHUP, SIGTERM}) {
        testing::TempDir dir;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::uint32_t sequence = 0;
            std::string failure;
            // The child never leaves this loop, so it cannot run on into the rest of the test;
            // only the signal ends it.
            for (;;) PrintIntoInbox(dir.Path().string(), job, kChristmasEvening, sequence, failure);
        }
        // Once it has made a printout, so that it is in the middle of the next one.
        const testing::Waited printing = testing::WaitUntil([&] {
            const auto names = NamesIn(dir.Path());
            return std::any_of(names.begin(), names.end(),
                               [](const std::string& name) { return !name.starts_with("."); });
        });
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Asserted only after the child is killed and reaped, so a failure here leaves no process
        // printing.
        ASSERT_TRUE(printing) << "no printout made";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
        const auto names = NamesIn(dir.Path());
        EXPECT_FALSE(names.empty());
        for (const auto& name : names) {
            EXPECT_FALSE(name.starts_with(".")) << name;
            EXPECT_EQ(ReadFileText(dir.Path() / name), job) << name;
        }
    }
}

}  // namespace
}  // namespace kestravon::console
