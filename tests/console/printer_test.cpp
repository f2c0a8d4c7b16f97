/*
 * Sends print jobs through a Printer to a file, an inbox folder, a shell command and the spooler's
 * lp, then compares what Print returned with the bytes that landed in a temporary folder. Several
 * tests go on with the same Printer after a refused job, because a failure must leave it able to
 * take the retry. The later tests call the encoding and device-name helpers directly, and the
 * spooler test relies on the same encoder for its expected text. The spooler test changes PATH for
 * the whole process and puts it back before checking anything.
 */
#include "console/printer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "console/print_encoding.h"
#include "console/printer_device.h"
#include "tests/support/print_helpers.h"
#include "tests/support/temp_dir.h"

namespace kestravon::console {
namespace {

using Kind = PrinterSettings::Kind;

using testing::ReadFileText;
using testing::WriteScript;

// 28 bytes in code page 437, where 0xC4 is a horizontal box line. Those two bytes are what tells
// an encoded job from one passed through as it is.
const std::string kJob = "\r\nA line \xC4\xC4 of the form\r\n\x0C\r\n";

TEST(PrinterFile, AFolderThatIsMissingIsNotReadyAndNothingIsCreatedUntilItExists) {
    testing::TempDir dir;
    const auto folder = dir.Path() / "spool";
    // Made while the folder is missing and used again once it exists, so readiness has to be
    // judged at each Print and not once at construction.
    Printer printer(PrinterSettings{Kind::kFile, (folder / "out.prn").string(), {}});
    EXPECT_FALSE(printer.Print(kJob));
    EXPECT_FALSE(std::filesystem::exists(folder));

    std::filesystem::create_directory(folder);
    EXPECT_TRUE(printer.Print(kJob));
    EXPECT_TRUE(printer.Print(kJob));
    EXPECT_EQ(ReadFileText(folder / "out.prn"), kJob + kJob);  // appended, code page 437 bytes
}

// The limit counts printouts printed: one the printer did not take leaves room for its
// retry, and past the limit nothing more reaches the printer.
TEST(PrinterLimit, CountsThePrintoutsTakenAndRefusesTheRest) {
    testing::TempDir dir;
    const auto folder = dir.Path() / "spool";
    PrinterSettings settings{Kind::kInbox, folder.string()};
    settings.limit = 2;
    Printer printer(settings);
    EXPECT_FALSE(printer.Print(kJob));  // no inbox yet: not ready, not counted
    std::filesystem::create_directory(folder);
    EXPECT_TRUE(printer.Print(kJob));
    EXPECT_FALSE(printer.LimitReached());
    EXPECT_TRUE(printer.Print(kJob));
    EXPECT_TRUE(printer.LimitReached());
    EXPECT_FALSE(printer.Print(kJob));
    // Counts every entry, names with a leading dot included, so a temporary file left in the inbox
    // would fail this too.
    const auto printouts = std::distance(std::filesystem::directory_iterator(folder),
                                         std::filesystem::directory_iterator());
    EXPECT_EQ(printouts, 2);

    settings.limit = 0;  // no limit
    Printer unlimited(settings);
    // Goes five past the default limit, which shows that 0 is not replaced by that default.
    for (int i = 0; i < kDefaultPrinterLimit + 5; ++i) ASSERT_TRUE(unlimited.Print(kJob)) << i;
    EXPECT_FALSE(unlimited.LimitReached());
}

TEST(PrinterFile, AFileThatCannotBeWrittenIsNotReady) {
    testing::TempDir dir;
    // A folder in place of the file, and a device that refuses every write.
    EXPECT_FALSE(Printer(PrinterSettings{Kind::kFile, dir.Path().string(), {}}).Print(kJob));
    // The folder already fails to open for writing, while /dev/full opens and fails only when
    // written, so both steps are covered.
    EXPECT_FALSE(Printer(PrinterSettings{Kind::kFile, "/dev/full", {}}).Print(kJob));
}

// A disk that fills up part-way through a job: the file is given back the size it had,
// so the retry puts the whole form after the jobs before it, not after a piece of it.
TEST(PrinterFile, AJobThatFailsPartWayLeavesNothingOfItInTheFile) {
    testing::TempDir dir;
    const auto path = dir.Path() / "out.prn";
    Printer printer(PrinterSettings{Kind::kFile, path.string(), {}});
    ASSERT_TRUE(printer.Print(kJob));
    const std::string bigJob(4096, 'x');
    {
        // The limit is 28 + 1000 = 1028 bytes, so the 4096-byte job breaks off with part of it
        // written. It holds for this block only, and the retry below needs it gone.
        const testing::FileSizeLimit fullDisk(kJob.size() + 1000);
        EXPECT_FALSE(printer.Print(bigJob));
    }
    EXPECT_EQ(ReadFileText(path), kJob);
    ASSERT_TRUE(printer.Print(bigJob));
    EXPECT_EQ(ReadFileText(path), kJob + bigJob);
}

TEST(PrinterCommand, TheJobGoesWholeToStandardInputAndOnlySuccessCountsAsPrinted) {
    testing::TempDir dir;
    const auto out = dir.Path() / "out.prn";
    struct Case {
        std::string name;
        std::string body;
        bool printed;
        bool readsAll;  // the output file holds the whole job afterwards
    };
    const std::string save = "cat > '" + out.string() + "'";
    // Both the exit status and the reading count: the third case saves the whole job but exits 1,
    // and the last exits 0 after taking 4 bytes of more than a million. Neither is a printed job.
    const Case cases[] = {
        {"succeeds", save, true, true},
        {"fails at once without reading", "exit 3", false, false},
        {"fails after reading everything", save + "\nexit 1", false, true},
        {"reads half and exits 0", "head -c 4 > '" + out.string() + "'", false, false},
    };
    for (const auto& c : cases) {
        // Without this, the file saved by an earlier case could pass for this one's output.
        std::filesystem::remove(out);
        const auto script = WriteScript(dir.Path(), "print.sh", c.body);
        Printer printer(PrinterSettings{Kind::kCommand, script.string(), {}});
        // Big enough that a command which stops reading makes the writes fail.
        const std::string job = c.name == "succeeds" ? kJob : std::string(1 << 20, 'x') + kJob;
        EXPECT_EQ(printer.Print(job), c.printed) << c.name;
        if (c.readsAll) {
            EXPECT_EQ(ReadFileText(out), job) << c.name;
        }
    }
}

TEST(PrinterCommand, PrintedTextNeverReachesTheShellAsWords) {
    testing::TempDir dir;
    const auto out = dir.Path() / "out.prn";
    const auto marker = dir.Path() / "marker";
    // Three ways a shell would run touch if the text became part of a command line: $(...),
    // backticks and a semicolon. Any of them would create the marker.
    const std::string job = "$(touch '" + marker.string() + "') `touch '" + marker.string() +
                            "'` ; touch '" + marker.string() + "'\r\n";
    Printer printer(PrinterSettings{Kind::kCommand, "cat > '" + out.string() + "'", std::nullopt});
    EXPECT_TRUE(printer.Print(job));
    EXPECT_EQ(ReadFileText(out), job);
    EXPECT_FALSE(std::filesystem::exists(marker));
    // A command that cannot be found is a shell that exits non-zero.
    EXPECT_FALSE(
        Printer(PrinterSettings{Kind::kCommand, "no-such-printer-command-here", {}}).Print(job));
}

TEST(PrinterSpooler, LpFromThePathGetsUtf8ByDefaultAndNoLpIsNotReady) {
    testing::TempDir dir;
    const auto out = dir.Path() / "out.prn";
    WriteScript(dir.Path(), "lp", "cat > '" + out.string() + "'");
    const char* oldPath = std::getenv("PATH");
    // Copied because the setenv calls below may invalidate the pointer getenv gave.
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", ("/nonexistent::" + dir.Path().string() + ":/usr/bin:/bin").c_str(), 1);
    // The search has to get past a folder that does not exist and an empty entry before it reaches
    // the script named lp. /usr/bin and /bin stay on the path for the cat it runs.
    const bool printed = Printer().Print(kJob);
    // Read now, since the next job overwrites the same file.
    const std::string utf8Output = ReadFileText(out);
    const bool printedCp437 =
        Printer(PrinterSettings{Kind::kSpooler, "", PrinterEncoding::kCp437}).Print(kJob);
    const std::string cp437Output = ReadFileText(out);
    ::setenv("PATH", (dir.Path() / "none").c_str(), 1);
    const bool printedWithoutLp = Printer().Print(kJob);
    ::setenv("PATH", savedPath.c_str(), 1);

    EXPECT_TRUE(printed);
    EXPECT_EQ(utf8Output, EncodePrintJob(kJob, PrinterEncoding::kUtf8));
    EXPECT_TRUE(printedCp437);
    EXPECT_EQ(cp437Output, kJob);
    EXPECT_FALSE(printedWithoutLp);
}

TEST(PrinterEncoding, Utf8KeepsLineEndsAndTheFormFeedAndTranslatesTheUpperHalf) {
    EXPECT_EQ(EncodePrintJob(kJob, PrinterEncoding::kCp437), kJob);
    // Each 0xC4 becomes U+2500, three bytes in UTF-8, so the 28 bytes grow to 32.
    EXPECT_EQ(EncodePrintJob(kJob, PrinterEncoding::kUtf8),
              "\r\nA line \u2500\u2500 of the form\r\n\x0C\r\n");
    // Only bytes from 0x80 up are translated here: 0x01 and 0x7F stay control characters and do
    // not become the pictures code page 437 has for them.
    EXPECT_EQ(EncodePrintJob("\x81\xE6\x01\x7F", PrinterEncoding::kUtf8), "\u00FC\u00B5\x01\x7F");
    EXPECT_EQ(PrinterSettings{}.EffectiveEncoding(), PrinterEncoding::kUtf8);
    // An encoding left unset follows the kind of printer, and one that is set wins. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ((PrinterSettings{Kind::kFile, "x", {}}.EffectiveEncoding()), PrinterEncoding::kCp437);
    EXPECT_EQ((PrinterSettings{Kind::kCommand, "x", PrinterEncoding::kUtf8}.EffectiveEncoding()),
              PrinterEncoding::kUtf8);
}

TEST(PrinterDevice, OnlyTheDeviceNameInAnyCaseOpensTheJob) {
    EXPECT_TRUE(IsPrinterDevice("LPT1"));
    EXPECT_TRUE(IsPrinterDevice("lpt1"));
    EXPECT_FALSE(IsPrinterDevice("LPT2"));
    // The whole name has to match, so a file whose name merely begins with the device's is not
    // taken for it.
    EXPECT_FALSE(IsPrinterDevice("LPT1.txt"));
}

}  // namespace
}  // namespace kestravon::console
