#pragma once
// The printer: a text sink opened by name. What the program prints is gathered into one
// job and handed over whole when the job is closed, to a file, to a command or to the
// system's print spooler. A job that is not taken whole means the printer is not ready.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestravon::console {

enum class PrinterEncoding { kCp437, kUtf8 };

struct PrinterSettings {
    enum class Kind {
        kSpooler,  // lp when it is on the PATH
        kFile,     // appended to target
        kCommand,  // piped to target, run by /bin/sh
    };
    Kind kind = Kind::kSpooler;
    std::string target;
    // Unset: code page 437 for a file or a command, UTF-8 for the spooler, which reads
    // today's text.
    std::optional<PrinterEncoding> encoding;

    PrinterEncoding effectiveEncoding() const;
};

// The job as the printer gets it: code page 437 bytes, or UTF-8 with every byte below
// 0x80 (line ends and the form feed included) kept as it is.
std::string encodePrintJob(std::string_view cp437Bytes, PrinterEncoding encoding);

// The first executable file of that name in the directories of a PATH value.
std::optional<std::filesystem::path> findOnPath(std::string_view name, std::string_view path);

class Printer {
  public:
    explicit Printer(PrinterSettings settings = {});

    // Hands one whole job over; false when it was not taken whole: the file could not be
    // opened or written, the command could not start, failed to read or exited non-zero.
    bool print(std::string_view cp437Bytes) const;

    const PrinterSettings& settings() const { return settings_; }

  private:
    PrinterSettings settings_;
};

// One print job: text written to it is kept until close() hands it to the printer.
class PrintJob {
  public:
    explicit PrintJob(const Printer& printer) : printer_(printer) {}

    void write(std::string_view text) { bytes_ += text; }
    // The text and CR LF.
    void writeLine(std::string_view text = {});
    const std::string& bytes() const { return bytes_; }

    // Hands the job over; true when the printer took all of it.
    bool close() const { return printer_.print(bytes_); }

  private:
    const Printer& printer_;
    std::string bytes_;
};

// The name of the printer device (letter case ignored); no other name opens a printer.
inline constexpr std::string_view kPrinterDevice = "LPT1";
bool isPrinterDevice(std::string_view name);

// Runs argv[0] (a path) with argv, the input on its standard input and its output thrown
// away (it must not draw over the screen). True when it read and exited with 0.
bool runWithInput(const std::vector<std::string>& argv, std::string_view input);

}  // namespace kestravon::console
