#include "app/options.h"

#include <array>
#include <charconv>

namespace kestravon::app {

namespace {

struct ValueOption {
    std::string_view name;
    void (*store)(Options&, std::string_view);
};

// The option that chooses each kind of printer; the spooler is what none of them gives.
constexpr std::string_view PrinterOption(console::PrinterSettings::Kind kind) {
    switch (kind) {
        case console::PrinterSettings::Kind::kFile:
            return "--printer-file";
        case console::PrinterSettings::Kind::kCommand:
            return "--printer-command";
        case console::PrinterSettings::Kind::kInbox:
            return "--printer-dir";
        case console::PrinterSettings::Kind::kSpooler:
            break;
    }
    return "lp";
}

// A file, an inbox and a command are places for the same printouts: only one can be chosen.
void ChoosePrinter(Options& o, console::PrinterSettings::Kind kind, std::string_view target) {
    if (o.printer.kind != console::PrinterSettings::Kind::kSpooler && o.printer.kind != kind) {
        o.error = std::string(PrinterOption(o.printer.kind)) + " and " +
                  std::string(PrinterOption(kind)) + " cannot be given together";
        return;
    }
    o.printer.kind = kind;
    o.printer.target = target;
}

void ChooseEncoding(Options& o, std::string_view v) {
    if (v == "utf-8") {
        o.printer.encoding = console::PrinterEncoding::kUtf8;
    } else if (v == "cp437") {
        o.printer.encoding = console::PrinterEncoding::kCp437;
    } else {
        o.error = "--printer-encoding is utf-8 or cp437, not " + std::string(v);
    }
}

void ChooseTimeout(Options& o, std::string_view v) {
    int seconds = 0;
    const auto [end, problem] = std::from_chars(v.data(), v.data() + v.size(), seconds);
    if (problem != std::errc() || end != v.data() + v.size() || seconds < 1 ||
        seconds > kMaxPrinterTimeoutSeconds) {
        o.error = "--printer-timeout is a number of seconds from 1 to " +
                  std::to_string(kMaxPrinterTimeoutSeconds) + ", not " + std::string(v);
        return;
    }
    o.printer.timeoutSeconds = seconds;
}

constexpr std::array kValueOptions{
    ValueOption{"--catalog", [](Options& o, std::string_view v) { o.catalogDir = v; }},
    ValueOption{PrinterOption(console::PrinterSettings::Kind::kFile),
                [](Options& o, std::string_view v) {
                    ChoosePrinter(o, console::PrinterSettings::Kind::kFile, v);
                }},
    ValueOption{PrinterOption(console::PrinterSettings::Kind::kCommand),
                [](Options& o, std::string_view v) {
                    ChoosePrinter(o, console::PrinterSettings::Kind::kCommand, v);
                }},
    ValueOption{PrinterOption(console::PrinterSettings::Kind::kInbox),
                [](Options& o, std::string_view v) {
                    ChoosePrinter(o, console::PrinterSettings::Kind::kInbox, v);
                }},
    ValueOption{"--keys",
                [](Options& o, std::string_view v) {
                    o.showKeys = true;
                    o.keysRecord = v;
                }},
    ValueOption{"--printer-encoding", ChooseEncoding},
    ValueOption{"--printer-timeout", ChooseTimeout},
};

}  // namespace

Options ParseOptions(const std::vector<std::string_view>& arguments,
                     std::optional<std::string_view> catalogVariable) {
    Options options;
    if (catalogVariable && !catalogVariable->empty()) options.catalogDir = *catalogVariable;
    for (std::string_view argument : arguments) {
        if (argument == "--help") {
            options.showHelp = true;
            continue;
        }
        if (argument == "--version") {
            options.showVersion = true;
            continue;
        }
        if (argument == "--keys") {
            options.showKeys = true;
            continue;
        }
        bool taken = false;
        for (const auto& option : kValueOptions) {
            if (argument == option.name) {
                options.error = std::string(option.name) +
                                " needs a value: " + std::string(option.name) + "=VALUE";
                taken = true;
            } else if (argument.starts_with(option.name) && argument.size() > option.name.size() &&
                       argument[option.name.size()] == '=') {
                const auto value = argument.substr(option.name.size() + 1);
                if (value.empty()) {
                    options.error = std::string(option.name) + " needs a value";
                } else {
                    option.store(options, value);
                }
                taken = true;
            }
        }
        if (!taken) options.programArguments.emplace_back(argument);
    }
    return options;
}

std::string UsageText() {
    return "Usage: kestravon [--catalog=DIR]\n"
           "                 [--printer-file=PATH | --printer-dir=DIR | --printer-command=CMD]\n"
           "                 [--printer-encoding=utf-8|cp437] [--printer-timeout=SECONDS] [m]\n"
           "       kestravon --keys[=FILE]\n"
           "\n"
           "The KESTRAVON Catalog of Vorlan trimming potentiometers.\n"
           "\n"
           "  --catalog=DIR          read the catalog from DIR (default: $KESTRAVON_CATALOG,\n"
           "                         else the current directory)\n"
           "  --printer-file=PATH    append each printout to the file PATH\n"
           "  --printer-dir=DIR      write each printout as a file of its own into the\n"
           "                         existing directory DIR\n"
           "  --printer-command=CMD  run CMD with /bin/sh for each printout, the printout on\n"
           "                         its standard input (default: lp, when it is installed)\n"
           "  --printer-encoding=E   utf-8 or cp437 (default: utf-8 for lp, cp437 otherwise)\n"
           "  --printer-timeout=S    give a printout up when the printer has not taken it\n"
           "                         within S seconds (default: 60); Esc gives up at once\n"
           "  m, mono, ...           any argument beginning with M or m: monochrome colours\n"
           "                         and no pictures\n"
           "  --keys[=FILE]          the key tester: shows what each key sends and what the\n"
           "                         catalog takes it for (Esc twice or Ctrl+C leaves); with\n"
           "                         FILE, also writes each key there as a line\n"
           "  --help                 show this text\n"
           "  --version              show the version\n";
}

}  // namespace kestravon::app
