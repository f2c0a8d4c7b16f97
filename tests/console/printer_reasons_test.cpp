// Why a printout failed, in the words the system log gets: the printer, what failed, and
// the system's reason or the print command's own message.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/monotonic_clock.h"
#include "console/print_command.h"
#include "console/printer.h"
#include "tests/support/print_helpers.h"
#include "tests/support/temp_dir.h"

namespace kestravon::console {
namespace {

using Kind = PrinterSettings::Kind;
using testing::RecordingWait;

// The one reason the printer gave for a job it did not print.
std::string Reason(const PrinterSettings& settings, int waitSeconds = 20,
                   const std::string& job = "job\r\n") {
    Printer printer(settings);
    RecordingWait wait(waitSeconds);
    const bool printed = printer.Print(job, wait);
    EXPECT_FALSE(printed);
    EXPECT_EQ(wait.failed.size() + wait.gaveUp.size(), 1u);
    if (!wait.gaveUp.empty()) return "gave up: " + wait.gaveUp.front();
    return wait.failed.empty() ? "" : wait.failed.front();
}

// Settings made one by one: GCC 12 at -O2 takes the strings of a table of braced settings
// for ones that may be destroyed unmade (a false -Wmaybe-uninitialized, on the exception
// path of the table's construction).
PrinterSettings Settings(PrinterSettings::Kind kind, std::string target) {
    PrinterSettings settings;
    settings.kind = kind;
    settings.target = std::move(target);
    return settings;
}

TEST(PrinterReasons, EachKindOfPrinterSaysWhatFailedAndWhy) {
    testing::TempDir dir;
    const auto missing = dir.Path() / "missing";
    const auto notAFolder = dir.Path() / "file";
    testing::WriteText(notAFolder, "");
    struct Case {
        const char* name;
        PrinterSettings settings;
        std::string reason;
    };
    const Case cases[] = {
        {"a printer file in a missing folder",
         Settings(Kind::kFile, (missing / "out.prn").string()),
         "printer file " + (missing / "out.prn").string() +
             ": cannot open it: No such file or directory"},
        {"a device that takes nothing", Settings(Kind::kFile, "/dev/full"),
         "printer file /dev/full: cannot write it: No space left on device"},
        {"an inbox that is not there", Settings(Kind::kInbox, missing.string()),
         "inbox " + missing.string() + ": cannot open the folder: No such file or directory"},
        {"an inbox that is a file", Settings(Kind::kInbox, notAFolder.string()),
         "inbox " + notAFolder.string() + ": cannot open the folder: Not a directory"},
        {"a command that fails with a message",
         Settings(Kind::kCommand, "cat >/dev/null; echo 'lp: no such queue' >&2; exit 2"),
         "print command: exit status 2: lp: no such queue"},
        {"a command's lines as one",
         Settings(Kind::kCommand, "cat >/dev/null; printf 'one\\n\\ntwo\\r\\n' >&2; exit 1"),
         "print command: exit status 1: one two"},
        {"a command that fails silently", Settings(Kind::kCommand, "cat >/dev/null; exit 5"),
         "print command: exit status 5"},
        {"a command killed", Settings(Kind::kCommand, "cat >/dev/null; kill -9 $$"),
         "print command: killed by signal 9"},
    };
    for (const auto& c : cases) EXPECT_EQ(Reason(c.settings), c.reason) << c.name;
    // The shell's own words, whichever shell it is, and whether or not the job was in the
    // pipe before it ended.
    const std::string notThere = Reason({Kind::kCommand, "no-such-printer-command-here", {}});
    EXPECT_TRUE(notThere.starts_with("print command: exit status 127")) << notThere;
    EXPECT_NE(notThere.find(": /bin/sh: "), std::string::npos) << notThere;
    EXPECT_NE(notThere.find("no-such-printer-command-here"), std::string::npos) << notThere;
}

// A job larger than a pipe holds, refused unread: the command's words and its status, not
// only the broken pipe; one that stops reading and goes on is given a moment to end.
TEST(PrinterReasons, ACommandThatStopsReadingIsHeardOut) {
    const std::string bigJob(1 << 20, 'x');
    EXPECT_EQ(Reason({Kind::kCommand, "exec 0<&-; echo 'lp: refused' >&2; exit 4", {}}, 20, bigJob),
              "print command: exit status 4 before reading the whole job: lp: refused");
    const auto start = MonotonicMs();
    EXPECT_EQ(
        Reason({Kind::kCommand, "exec 0<&-; echo 'lp: stuck' >&2; exec sleep 30", {}}, 20, bigJob),
        "print command: stopped reading the job: Broken pipe: lp: stuck");
    EXPECT_LT(MonotonicMs() - start, 10000);
}

TEST(PrinterReasons, WithoutLpOnThePathTheSpoolerSaysSo) {
    testing::TempDir dir;
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", (dir.Path() / "none").c_str(), 1);
    const std::string reason = Reason(PrinterSettings{});
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(reason, "lp: not found on the PATH");
}

// A command that writes much more than is kept, and never stops writing it until it is
// read: it is read, so it ends, and the message is what was kept.
TEST(PrinterReasons, AMessageIsKeptToItsBoundAndACommandThatSaysMuchStillEnds) {
    const std::string reason = Reason(
        {Kind::kCommand, "cat >/dev/null; yes 'lp: trouble' | head -c 300000 >&2; exit 1", {}});
    ASSERT_TRUE(reason.starts_with("print command: exit status 1: lp: trouble lp: trouble"))
        << reason;
    EXPECT_LE(reason.size(),
              std::string("print command: exit status 1: ").size() + kCommandMessageBytes);
}

TEST(PrinterReasons, AJobThatIsNotTakenInTimeIsGivenUpForThePrinterNamed) {
    EXPECT_EQ(Reason({Kind::kCommand, "sleep 30", {}}, 1), "gave up: print command");
}

TEST(PrinterReasons, APrintedJobSaysNothing) {
    Printer printer(PrinterSettings{Kind::kCommand, "cat >/dev/null; echo warning >&2", {}});
    RecordingWait wait;
    EXPECT_TRUE(printer.Print("job\r\n", wait));
    EXPECT_TRUE(wait.failed.empty());
    EXPECT_TRUE(wait.gaveUp.empty());
}

}  // namespace
}  // namespace kestravon::console
