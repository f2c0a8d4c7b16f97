#pragma once
// The printer: a text sink opened by name. What the program prints is gathered into one
// job and handed over whole when the job is closed: to a file, into a shared inbox
// directory, to a command or to the system's print spooler. A job that is not taken whole
// means the printer is not ready, and so does one that is given up while it is handed
// over: whoever waits for it may stop waiting (Esc, the time-out).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestravon::console {

enum class PrinterEncoding { kCp437, kUtf8 };

inline constexpr int kDefaultPrinterTimeoutSeconds = 60;
// A request is one printout, a few with corrections; twenty is more than anyone prints at
// the form in one sitting, and bounds what one visitor's session can put into a shared
// inbox.
inline constexpr int kDefaultPrinterLimit = 20;

struct PrinterSettings {
    enum class Kind {
        kSpooler,  // lp when it is on the PATH
        kFile,     // appended to target
        kCommand,  // piped to target, run by /bin/sh
        kInbox,    // one file for each job in the directory target
    };
    Kind kind = Kind::kSpooler;
    std::string target;
    // Unset: code page 437 for a file, an inbox or a command, UTF-8 for the spooler, which
    // reads today's text.
    std::optional<PrinterEncoding> encoding{};
    // A job the printer has not taken within this long is given up.
    int timeoutSeconds = kDefaultPrinterTimeoutSeconds;
    // The printouts one run of the program may print; 0: no limit.
    int limit = kDefaultPrinterLimit;

    PrinterEncoding EffectiveEncoding() const;
};

// The job as the printer gets it: code page 437 bytes, or UTF-8 with every byte below
// 0x80 (line ends and the form feed included) kept as it is.
std::string EncodePrintJob(std::string_view cp437Bytes, PrinterEncoding encoding);

// The first executable file of that name in the directories of a PATH value.
std::optional<std::filesystem::path> FindOnPath(std::string_view name, std::string_view path);

// Asked while a job is handed over whether to go on waiting for the printer.
class PrinterWait {
  public:
    virtual ~PrinterWait() = default;
    // The hand-over begins: a time-out counts from here.
    virtual void Begin() = 0;
    // Asked between the steps of the hand-over, at least every few tens of milliseconds;
    // false gives the job up, and it then counts as not printed.
    virtual bool KeepWaiting() = 0;
    // The job was not printed: the printer refused or failed it (why: the printer, what
    // failed and its reason: "lp: exit status 1: lp: ..."), or KeepWaiting gave it up before
    // the printer had taken it.
    virtual void Failed(std::string_view why) { (void)why; }
    virtual void GaveUp(std::string_view printer) { (void)printer; }
};

// The settings' time-out on the steady clock, for a printer used without a keyboard.
class PrinterTimeLimit final : public PrinterWait {
  public:
    explicit PrinterTimeLimit(int seconds) : limitMs_(seconds * 1000LL) {}
    void Begin() override;
    bool KeepWaiting() override;

  private:
    long long limitMs_;
    long long startMs_ = 0;
};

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

// One print job: text written to it is kept until close() hands it to the printer.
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

// The name of the printer device (letter case ignored); no other name opens a printer.
inline constexpr std::string_view kPrinterDevice = "LPT1";
bool IsPrinterDevice(std::string_view name);

}  // namespace kestravon::console
