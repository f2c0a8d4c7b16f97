// A printer that does not take the job: a command that never ends, a FIFO nobody reads, a
// file another program keeps locked. The wait gives the job up; nothing stays running.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "console/monotonic_clock.h"
#include "console/print_command.h"
#include "console/printer.h"
#include "tests/support/print_helpers.h"
#include "tests/support/process_table.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait.h"

namespace kestravon::console {
namespace {

using Kind = PrinterSettings::Kind;
using testing::GiveUpWhen;
using testing::ReadFileText;

const std::string kJob = "\r\nThe form\r\n\x0C\r\n";

TEST(PrinterGivingUp, ACommandThatNeverEndsIsEndedWithAllItStarted) {
    for (const bool ignoresTerm : {false, true}) {
        testing::TempDir dir;
        const auto pids = dir.Path() / "pids";
        Printer printer(PrinterSettings{Kind::kCommand, testing::StuckCommand(pids, ignoresTerm)});
        // Given up once the command and its child are both there.
        GiveUpWhen wait([&] { return testing::PidsIn(pids).size() == 2; });
        EXPECT_FALSE(printer.Print(kJob, wait)) << ignoresTerm;
        const long long endingMs = MonotonicMs() - wait.givenUpAtMs;
        const auto started = testing::PidsIn(pids);
        ASSERT_EQ(started.size(), 2u) << ignoresTerm;
        EXPECT_GT(wait.asks, 0);
        // The command was reaped by the printer; its child, killed, is init's to reap.
        EXPECT_FALSE(daemons::ReadProcStat(started[0])) << ignoresTerm;
        EXPECT_TRUE(testing::Ends(started[1])) << ignoresTerm;
        EXPECT_TRUE(testing::RunningInGroup(started[0]).empty()) << ignoresTerm;
        // SIGTERM ends it at once; one that ignores it has the grace, then SIGKILL.
        if (ignoresTerm) {
            EXPECT_GE(endingMs, kCommandGraceMs);
        } else {
            EXPECT_LT(endingMs, kCommandGraceMs);
        }
    }
}

// The program killed outright (SIGKILL, which no handler sees) while its command runs:
// the command and all it started end all the same, and so does the watcher that saw to it.
TEST(PrinterGivingUp, ACommandEndsWithAProgramKilledOutright) {
    // The watcher, orphaned by the kill, comes here to be seen ending.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (const bool ignoresTerm : {false, true}) {
        SCOPED_TRACE(ignoresTerm ? "the command ignores SIGTERM" : "the command heeds SIGTERM");
        testing::TempDir dir;
        const auto pids = dir.Path() / "pids";
        const pid_t program = ::fork();
        if (program == 0) {
            Printer printer(
                PrinterSettings{Kind::kCommand, testing::StuckCommand(pids, ignoresTerm)});
            ::_exit(printer.Print(kJob) ? 0 : 1);
        }
        ASSERT_GT(program, 0);
        // Killed and reaped at the end, also should the test stop early.
        struct Reaped {
            pid_t pid;
            ~Reaped() {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        } const reaped{program};
        ASSERT_TRUE(testing::WaitUntil([&] { return testing::PidsIn(pids).size() >= 2; }))
            << "the command did not start";
        const auto started = testing::PidsIn(pids);
        ASSERT_EQ(started.size(), 2u);
        // The watcher is forked once the command is under way: it may come after the pids.
        const auto watchersOf = [&] {
            std::vector<pid_t> others = daemons::ChildrenOf(program);
            std::erase(others, started[0]);
            return others;
        };
        ASSERT_TRUE(testing::WaitUntil([&] { return watchersOf().size() == 1; }))
            << "the program has no watcher beside its command";
        const auto watchers = watchersOf();
        ASSERT_EQ(watchers.size(), 1u) << "the program has no watcher beside its command";
        // Timed from before the kill: a late look at the program's end cannot shorten it.
        const long long killedMs = MonotonicMs();
        ASSERT_EQ(::kill(program, SIGKILL), 0);
        ASSERT_TRUE(testing::WaitUntil([&] { return daemons::HasEnded(program); }));
        for (pid_t pid : started) {
            EXPECT_TRUE(testing::Ends(pid)) << pid << " runs on after the kill";
        }
        const long long endedMs = MonotonicMs() - killedMs;
        EXPECT_TRUE(testing::RunningInGroup(started[0]).empty());
        EXPECT_TRUE(testing::Ends(watchers.front())) << "the watcher stays";
        // SIGTERM ends it at once; one that ignores it has the grace, then SIGKILL.
        if (ignoresTerm) {
            EXPECT_GE(endedMs, kCommandGraceMs - 50);
        }
        for (pid_t pid : {watchers.front(), started[0], started[1]}) ::waitpid(pid, nullptr, 0);
    }
}

TEST(PrinterGivingUp, TheTimeOutEndsAJobOnTheSteadyClockWithoutAKeyboard) {
    testing::TempDir dir;
    PrinterSettings settings{Kind::kCommand, testing::StuckCommand(dir.Path() / "pids", false)};
    settings.timeoutSeconds = 1;
    Printer printer(settings);
    const long long start = MonotonicMs();
    EXPECT_FALSE(printer.Print(kJob));
    const long long tookMs = MonotonicMs() - start;
    EXPECT_GE(tookMs, 1000);
    EXPECT_LT(tookMs, 3000);  // the time-out and the end of the command, with room for load
}

TEST(PrinterGivingUp, AFifoIsNeitherOpenedNorWrittenBlockingAndAReaderInTimeGetsTheJob) {
    testing::TempDir dir;
    const auto fifo = dir.Path() / "printer.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Printer printer(PrinterSettings{Kind::kFile, fifo.string()});
    {
        // Nobody opens it for reading.
        GiveUpWhen wait([&] { return true; });
        EXPECT_FALSE(printer.Print(kJob, wait));
    }
    {
        // A reader that never reads: a job larger than the pipe holds cannot go.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        GiveUpWhen wait([&] { return true; });
        EXPECT_FALSE(printer.Print(std::string(1 << 20, 'x'), wait));
        ::close(reader);
    }
    {
        // A reader that comes a little later, once the printer has found none and waits,
        // gets the whole job.
        std::atomic<bool> waiting{false};
        std::string received;
        std::thread reader([&] {
            testing::WaitUntil([&] { return waiting.load(); });
            received = ReadFileText(fifo);
        });
        GiveUpWhen wait([&] {
            waiting = true;
            return false;
        });
        EXPECT_TRUE(printer.Print(kJob, wait));
        reader.join();
        EXPECT_EQ(received, kJob);
        EXPECT_GT(wait.asks, 0);  // it had to wait for the reader
    }
}

TEST(PrinterGivingUp, AFileLockedByAnotherIsWaitedForOnlyAsLongAsTheWaitSays) {
    testing::TempDir dir;
    const auto path = dir.Path() / "out.prn";
    std::ofstream(path) << "before";
    Printer printer(PrinterSettings{Kind::kFile, path.string()});
    // Another program holds the file: an open file's lock shuts out every other open.
    const int holder = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(holder, 0);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &whole), 0);
    GiveUpWhen wait([&] { return wait.asks >= 5; });
    EXPECT_FALSE(printer.Print(kJob, wait));
    EXPECT_EQ(ReadFileText(path), "before");
    ::close(holder);  // the lock goes with it
    EXPECT_TRUE(printer.Print(kJob));
    EXPECT_EQ(ReadFileText(path), "before" + kJob);
}

}  // namespace
}  // namespace kestravon::console
