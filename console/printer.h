#pragma once
// The printer: a text sink opened by name. What the program prints is gathered into one
// job and handed over whole when the job is closed: to a file, into a shared inbox
// directory, to a command or to the system's print spooler. A job that is not taken whole
// means the printer is not ready, and so does one that is given up while it is handed
// over: whoever waits for it may stop waiting (Esc, the time-out).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "console/printer_settings.h"
#include "console/printer_wait.h"

namespace kestravon::console {

class Printer {
  public:
    explicit Printer(PrinterSettings settings = {});

    // Hands one whole job over; false when it was not taken whole (the file or the inbox
    // could not be written, the command could not start, stopped reading or exited
    // non-zero) or when wait gave it up, and at once when the limit is reached. The spooler
    // shows the job under title.
    bool Print(std::string_view cp437Bytes, PrinterWait& wait, std::string_view title = {});
    // The same, given up after the settings' time-out.
    bool Print(std::string_view cp437Bytes);

    const PrinterSettings& Settings() const { return settings_; }
    // The printer as a message names it: "lp", "print command", "printer file PATH", "inbox
    // DIR".
    std::string Description() const;
    // Whether this program has printed as many printouts as the settings allow.
    bool LimitReached() const { return settings_.limit > 0 && printed_ >= settings_.limit; }

  private:
    PrinterSettings settings_;
    int printed_ = 0;
    std::uint32_t inboxSequence_ = 0;  // this program's printouts into an inbox
};

// One print job: text written to it is kept until Close() hands it to the printer.
class PrintJob {
  public:
    PrintJob(Printer& printer, PrinterWait& wait) : printer_(printer), wait_(wait) {}

    void Write(std::string_view text) { bytes_ += text; }
    // The text and CR LF.
    void WriteLine(std::string_view text = {});
    const std::string& Bytes() const { return bytes_; }
    // What the job is, for the spooler's list of jobs.
    void SetTitle(std::string title) { title_ = std::move(title); }

    // Hands the job over; true when the printer took all of it.
    bool Close() { return printer_.Print(bytes_, wait_, title_); }

  private:
    Printer& printer_;
    PrinterWait& wait_;
    std::string bytes_;
    std::string title_;
};

}  // namespace kestravon::console
