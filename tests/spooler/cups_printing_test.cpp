// The default printer for real: the catalog with no printer option hands the form to lp,
// which reaches a CUPS scheduler of the test's own; the bytes its raw queue's device
// receives are the job's, under the title the program gives it. When lp fails (the queue
// refuses jobs, there is no default queue, the scheduler is gone) the program says the
// printer is not ready, and the system log (a socket of the test's) gets lp's own words.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "console/printer.h"
#include "tests/daemons/private_cupsd.h"
#include "tests/daemons/private_syslog.h"
#include "tests/support/catalog_terminal.h"
#include "tests/support/command_run.h"
#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait.h"

namespace kestravon::spooler {
namespace {

const std::filesystem::path kBinary = KESTRAVON_BINARY_DIR;
const std::string kName = "Ann Example";
constexpr const char* kQueue = "kestravon-office";

// The printout the form gives for these keys, as the spooler gets it (UTF-8), made by the
// same program on the headless back-end into a file.
std::string ExpectedJob() {
    testing::TempDir dir;
    const auto file = dir.Path() / "job";
    std::string keys = "x<Space><F7>m<Enter><Enter>12/22/26" + kName;
    for (int field = 2; field < 10; ++field) keys += "<Enter>";
    keys += "01890<Esc><Enter>";
    console::HeadlessBackend backend(keys);
    testing::RunProgram(backend, kBinary / "catalog", {},
                        console::PrinterSettings{console::PrinterSettings::Kind::kFile,
                                                 file.string(), console::PrinterEncoding::kUtf8});
    return testing::ReadFileText(file);
}

// The real program in a terminal, with no printer option, lp pointed at the scheduler.
class Printing : public ::testing::Test {
  protected:
    Printing() {
        cups_.AddFileQueue(kQueue, Device());
        cups_.MakeDefault(kQueue);
    }

    std::filesystem::path Device() const { return scratch_.Path() / "device"; }
    std::string Received() const { return testing::ReadFileText(Device()); }
    std::string Titles() const { return testing::ReadFileText(Device().string() + ".titles"); }
    // The queue's jobs that lpstat lists as `which` ("completed", "not-completed"), one a
    // line; nothing when lpstat fails.
    std::optional<std::string> Jobs(const std::string& which) const {
        std::string listed;
        if (daemons::RunToEnd({"lpstat", "-W", which, "-o", kQueue}, cups_.ClientEnvironment(),
                              &listed) != 0) {
            return std::nullopt;
        }
        return listed;
    }
    // Waits until the queue has printed a job and holds none: the device has all it gets.
    testing::Waited Printed() const {
        testing::Waited waited = testing::WaitUntil([&] {
            const auto waiting = Jobs("not-completed");
            const auto done = Jobs("completed");
            return waiting && waiting->empty() && done && !done->empty();
        });
        if (!waited) waited.seen = "the device: " + Received() + "\nthe scheduler:\n" + cups_.Log();
        return waited;
    }
    // Waits until the queue holds a job that it has not printed.
    testing::Waited Queued() const {
        testing::Waited waited = testing::WaitUntil([&] {
            const auto waiting = Jobs("not-completed");
            return waiting && !waiting->empty();
        });
        if (!waited) waited.seen = cups_.Log();
        return waited;
    }

    std::unique_ptr<testing::CatalogTerminal> StartAtThePrintItem() {
        auto env = e2e::TerminalEnvironment("xterm-256color");
        for (const auto& [name, value] : cups_.ClientEnvironment()) env[name] = value;
        for (const auto& [name, value] : syslog_.ClientEnvironment()) env[name] = value;
        auto catalog = std::make_unique<testing::CatalogTerminal>(
            std::vector<std::string>{(kBinary / "kestravon").string(),
                                     "--catalog=" + (kBinary / "catalog").string()},
            env);
        const testing::Waited menuBar = catalog->ToTheMenuBar();
        const testing::Waited printItem = menuBar ? catalog->ToThePrintItem(kName) : menuBar;
        EXPECT_TRUE(printItem);
        if (!printItem) return nullptr;
        return catalog;
    }

    testing::TempDir scratch_;
    daemons::PrivateCupsd cups_;
    daemons::PrivateSyslog syslog_;
};

TEST_F(Printing, TheFormReachesTheDefaultQueuesDeviceByteForByte) {
    const std::string job = ExpectedJob();
    ASSERT_TRUE(job.ends_with("\x0C\r\n")) << job;
    auto catalog = StartAtThePrintItem();
    ASSERT_TRUE(catalog);
    ASSERT_TRUE(catalog->Print());
    ASSERT_TRUE(Printed());
    EXPECT_EQ(Received(), job);
    // The queue lists it as what it is, not as "(stdin)".
    EXPECT_EQ(Titles(), "KESTRAVON Catalog information form\n");
    EXPECT_TRUE(syslog_.Matching("printout").empty()) << syslog_.Transcript();
}

TEST_F(Printing, LpFailingIsPrinterNotReadyAndNothingIsPrinted) {
    struct Failure {
        const char* what;
        std::function<void()> fail;
        const char* lpSays;  // in lp's own message
    };
    const Failure failures[] = {
        {"the queue refuses jobs",
         [&] {
             cups_.Administer({"cupsreject", kQueue});
         },
         "not accepting jobs"},
        {"no default queue",
         [&] {
             cups_.Administer({"lpadmin", "-x", kQueue});
         },
         "No default destination"},
        // lp asks the scheduler which queue is the default, and without one finds none.
        {"the scheduler gone", [&] { cups_.Stop(); }, "No default destination"},
    };
    bool first = true;
    for (const auto& [what, fail, lpSays] : failures) {
        SCOPED_TRACE(what);
        // Each failure on its own: the queue as the fixture made it, taking jobs.
        if (!first) {
            cups_.AddFileQueue(kQueue, Device());
            cups_.MakeDefault(kQueue);
        }
        first = false;
        const std::size_t logged = syslog_.Lines().size();
        auto catalog = StartAtThePrintItem();
        ASSERT_TRUE(catalog);
        fail();
        catalog->Terminal().Key(VTERM_KEY_ENTER);
        ASSERT_TRUE(catalog->WaitShowing("Printer Not Ready"));
        catalog->Terminal().Character('c');  // Cancel Printing
        catalog->Terminal().Key(VTERM_KEY_ENTER);
        ASSERT_TRUE(catalog->Terminal().WaitFor([&] {
            return !catalog->Showing("Printer Not Ready") && catalog->Showing("Print the Form");
        }));
        EXPECT_EQ(Received(), "");
        // Why, in the system log: lp's exit status and its own message.
        const auto line = syslog_.WaitForLine("printout failed: ", logged);
        ASSERT_TRUE(line) << syslog_.Transcript();
        // lp may end before or after it has read the whole job: "exit status 1: ..." or
        // "exit status 1 before reading the whole job: ...".
        EXPECT_TRUE(line->text.starts_with("printout failed: lp: exit status 1")) << line->text;
        EXPECT_NE(line->text.find(lpSays), std::string::npos) << line->text;
        EXPECT_EQ(line->pid, static_cast<long>(catalog->Terminal().Pid()));
    }
}

TEST_F(Printing, TryAgainOnceTheQueueTakesJobsPrintsTheFormOnce) {
    const std::string job = ExpectedJob();
    auto catalog = StartAtThePrintItem();
    ASSERT_TRUE(catalog);
    cups_.Administer({"cupsreject", kQueue});
    catalog->Terminal().Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(catalog->WaitShowing("Printer Not Ready"));
    cups_.Administer({"cupsaccept", kQueue});
    ASSERT_TRUE(catalog->TryAgain());
    ASSERT_TRUE(Printed());
    EXPECT_EQ(Received(), job);
}

TEST_F(Printing, AStoppedQueueKeepsTheJobUntilItIsStarted) {
    // A queue that accepts jobs but does not print them yet: the spooler has the form, so
    // the printer is ready; the paper comes when the queue starts.
    const std::string job = ExpectedJob();
    cups_.Administer({"cupsdisable", kQueue});
    auto catalog = StartAtThePrintItem();
    ASSERT_TRUE(catalog);
    ASSERT_TRUE(catalog->Print());
    ASSERT_TRUE(Queued());
    EXPECT_EQ(Received(), "");
    cups_.Administer({"cupsenable", kQueue});
    ASSERT_TRUE(Printed());
    EXPECT_EQ(Received(), job);
}

}  // namespace
}  // namespace kestravon::spooler
