// The default printer for real: the catalog with no printer option hands the form to lp,
// which reaches a CUPS scheduler of the test's own; the bytes its raw queue's device
// receives are the job's. When lp fails (the queue refuses jobs, there is no default
// queue, the scheduler is gone) the program says the printer is not ready.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "console/printer.h"
#include "tests/daemons/private_cupsd.h"
#include "tests/support/catalog_terminal.h"
#include "tests/support/command_run.h"
#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace kestravon::spooler {
namespace {

const std::filesystem::path kBinary = KESTRAVON_BINARY_DIR;
const std::string kName = "Ann Example";
constexpr const char* kQueue = "kestravon-office";

// The printout the form gives for these keys, as the spooler gets it (UTF-8), made by the
// same program on the headless back-end into a file.
std::string ExpectedJob() {
    testing::TempDir dir;
    const auto file = dir.path() / "job";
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
        cups.addFileQueue(kQueue, device());
        cups.makeDefault(kQueue);
    }

    std::filesystem::path device() const { return scratch.path() / "device"; }
    std::string received() const { return testing::ReadFileText(device()); }
    // Waits until the device holds at least `bytes` bytes (at most 10 s).
    bool receivedAtLeast(std::size_t bytes) const {
        for (int i = 0; i < 1000 && received().size() < bytes; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return received().size() >= bytes;
    }

    std::unique_ptr<testing::CatalogTerminal> startAtThePrintItem() {
        auto env = e2e::TerminalEnvironment("xterm-256color");
        for (const auto& [name, value] : cups.clientEnvironment()) env[name] = value;
        auto catalog = std::make_unique<testing::CatalogTerminal>(
            std::vector<std::string>{(kBinary / "kestravon").string(),
                                     "--catalog=" + (kBinary / "catalog").string()},
            env);
        if (!catalog->toTheMenuBar() || !catalog->toThePrintItem(kName)) return nullptr;
        return catalog;
    }

    testing::TempDir scratch;
    daemons::PrivateCupsd cups;
};

TEST_F(Printing, TheFormReachesTheDefaultQueuesDeviceByteForByte) {
    const std::string job = ExpectedJob();
    ASSERT_TRUE(job.ends_with("\x0C\r\n")) << job;
    auto catalog = startAtThePrintItem();
    ASSERT_TRUE(catalog);
    ASSERT_TRUE(catalog->print()) << catalog->screen();
    ASSERT_TRUE(receivedAtLeast(job.size())) << cups.log();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // nothing more comes
    EXPECT_EQ(received(), job);
}

TEST_F(Printing, LpFailingIsPrinterNotReadyAndNothingIsPrinted) {
    const std::vector<std::pair<const char*, std::function<void()>>> failures{
        {"the queue refuses jobs", [&] { cups.administer({"cupsreject", kQueue}); }},
        {"no default queue", [&] { cups.administer({"lpadmin", "-x", kQueue}); }},
        {"the scheduler gone", [&] { cups.stop(); }},
    };
    for (const auto& [what, fail] : failures) {
        SCOPED_TRACE(what);
        auto catalog = startAtThePrintItem();
        ASSERT_TRUE(catalog);
        fail();
        catalog->terminal().key(VTERM_KEY_ENTER);
        ASSERT_TRUE(catalog->waitShowing("Printer Not Ready"));
        catalog->terminal().character('c');  // Cancel Printing
        catalog->terminal().key(VTERM_KEY_ENTER);
        ASSERT_TRUE(catalog->terminal().waitFor([&] {
            return !catalog->showing("Printer Not Ready") && catalog->showing("Print the Form");
        }));
        EXPECT_EQ(received(), "");
    }
}

TEST_F(Printing, TryAgainOnceTheQueueTakesJobsPrintsTheFormOnce) {
    const std::string job = ExpectedJob();
    auto catalog = startAtThePrintItem();
    ASSERT_TRUE(catalog);
    cups.administer({"cupsreject", kQueue});
    catalog->terminal().key(VTERM_KEY_ENTER);
    ASSERT_TRUE(catalog->waitShowing("Printer Not Ready"));
    cups.administer({"cupsaccept", kQueue});
    ASSERT_TRUE(catalog->tryAgain()) << catalog->screen();
    ASSERT_TRUE(receivedAtLeast(job.size())) << cups.log();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(received(), job);
}

TEST_F(Printing, AStoppedQueueKeepsTheJobUntilItIsStarted) {
    // A queue that accepts jobs but does not print them yet: the spooler has the form, so
    // the printer is ready; the paper comes when the queue starts.
    const std::string job = ExpectedJob();
    cups.administer({"cupsdisable", kQueue});
    auto catalog = startAtThePrintItem();
    ASSERT_TRUE(catalog);
    ASSERT_TRUE(catalog->print()) << catalog->screen();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(received(), "");
    cups.administer({"cupsenable", kQueue});
    ASSERT_TRUE(receivedAtLeast(job.size())) << cups.log();
    EXPECT_EQ(received(), job);
}

}  // namespace
}  // namespace kestravon::spooler
