#include "console/printer.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "console/find_on_path.h"
#include "console/print_command.h"
#include "console/print_encoding.h"
#include "console/print_file.h"
#include "console/print_handover.h"
#include "console/print_inbox.h"
#include "console/text_helpers.h"

namespace kestravon::console {

namespace {

// How long a step of a hand-over may wait for the printer before the waiting side is asked
// again: short enough that Esc acts at once.
constexpr int kStepMs = 20;

}  // namespace

Printer::Printer(PrinterSettings settings) : settings_(std::move(settings)) {}

std::string Printer::Description() const {
    switch (settings_.kind) {
        case PrinterSettings::Kind::kFile:
            return "printer file " + settings_.target;
        case PrinterSettings::Kind::kInbox:
            return "inbox " + settings_.target;
        case PrinterSettings::Kind::kCommand:
            return "print command";
        case PrinterSettings::Kind::kSpooler:
            break;
    }
    return "lp";
}

bool Printer::Print(std::string_view cp437Bytes, PrinterWait& wait, std::string_view title) {
    if (LimitReached()) return false;
    std::string job = EncodePrintJob(cp437Bytes, settings_.EffectiveEncoding());
    std::unique_ptr<PrintHandover> handover;
    switch (settings_.kind) {
        case PrinterSettings::Kind::kFile:
            handover = StartAppend(settings_.target, std::move(job));
            break;
        case PrinterSettings::Kind::kInbox: {
            std::string failure;
            const bool printed =
                PrintIntoInbox(settings_.target, job, std::time(nullptr), inboxSequence_, failure);
            handover = printed ? std::make_unique<SettledHandover>()
                               : std::make_unique<SettledHandover>(std::move(failure));
            break;
        }
        case PrinterSettings::Kind::kCommand:
            // The command is the user's own, from the command line; the printed text
            // reaches it only on its standard input, never as shell words.
            handover = StartCommand({"/bin/sh", "-c", settings_.target}, std::move(job));
            break;
        case PrinterSettings::Kind::kSpooler: {
            const char* path = std::getenv("PATH");
            const auto lp = FindOnPath("lp", path ? path : "");
            std::vector<std::string> argv{lp ? lp->string() : "lp"};
            // Without a title the spooler lists the job as "(stdin)".
            if (!title.empty()) argv.insert(argv.end(), {"-t", std::string(title)});
            handover = lp ? StartCommand(argv, std::move(job))
                          : std::make_unique<SettledHandover>("not found on the PATH");
            break;
        }
    }
    wait.Begin();
    for (;;) {
        const auto state = handover->Step(kStepMs);
        if (state == PrintHandover::State::kFailed) {
            wait.Failed(Description() + ": " + handover->FailureReason());
        }
        if (state == PrintHandover::State::kPrinted) ++printed_;
        if (state != PrintHandover::State::kPending) return state == PrintHandover::State::kPrinted;
        // Given up: the hand-over, as it goes, ends what is still running.
        if (!wait.KeepWaiting()) {
            wait.GaveUp(Description());
            return false;
        }
    }
}

bool Printer::Print(std::string_view cp437Bytes) {
    PrinterTimeLimit limit(settings_.timeoutSeconds);
    return Print(cp437Bytes, limit);
}

void PrintJob::WriteLine(std::string_view text) {
    bytes_ += text;
    bytes_ += "\r\n";
}

}  // namespace kestravon::console
