#pragma once
// The command line. The program's own options are single --name=value words, so that no
// option value can be taken for the monochrome argument; every other argument is left
// for the monochrome rule and otherwise ignored.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/printer_settings.h"

namespace kestravon::app {

struct Options {
    bool showHelp = false;
    bool showVersion = false;
    // The key tester instead of the catalog, its record written to keysRecord if named.
    bool showKeys = false;
    std::string keysRecord;
    std::string catalogDir = ".";
    // Where printouts go: the spooler (lp) unless a file, an inbox or a command is given.
    console::PrinterSettings printer;
    // Every argument that is not one of our options, in order.
    std::vector<std::string> programArguments;
    // Set when an option was given wrongly; the program prints it and exits with 2.
    std::optional<std::string> error;
};

// catalogVariable is KESTRAVON_CATALOG: when set and not empty it names the catalog
// directory unless --catalog does.
Options ParseOptions(const std::vector<std::string_view>& arguments,
                     std::optional<std::string_view> catalogVariable = std::nullopt);
std::string UsageText();

inline constexpr std::string_view kVersion = KESTRAVON_VERSION;
// A day: longer than any printer takes, short enough that a stuck one is noticed.
inline constexpr int kMaxPrinterTimeoutSeconds = 86400;

}  // namespace kestravon::app
