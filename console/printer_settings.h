#pragma once
// How the printer is reached, as the command line sets it: a file, an inbox directory, a
// command or the system's print spooler; the bytes it takes, how long a job may wait for
// it, and how many printouts one run may print.

#include <optional>
#include <string>

#include "console/print_encoding.h"

namespace kestravon::console {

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

}  // namespace kestravon::console
