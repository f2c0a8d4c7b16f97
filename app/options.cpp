/*
 * Turns the argument words into an Options value in one pass, left to right. ParseOptions handles
 * the words without a value itself and looks the others up in kValueOptions, whose store functions
 * check the value and write it. Nothing is thrown for a wrong option: the text goes to
 * Options::error and the pass goes on, so the last mistake is the one reported, and the caller
 * must test error before using the rest. NearestOption reads the same table, so a new entry is
 * suggested too, but UsageText is separate and needs its own line.
 */
#include "app/options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace kestravon::app {

namespace {

// store is a plain function pointer, so a lambda in the table cannot capture anything.
// ParseOptions calls it only with a value that is not empty.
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
    // kSpooler doubles as "nothing chosen yet". The same kind may be given twice and the later
    // target wins: --printer-file=a --printer-file=b appends to b. Two different kinds set the
    // error and leave the first choice as it was.
    if (o.printer.kind != console::PrinterSettings::Kind::kSpooler && o.printer.kind != kind) {
        o.error = std::string(PrinterOption(o.printer.kind)) + " and " +
                  std::string(PrinterOption(kind)) + " cannot be given together";
        return;
    }
    o.printer.kind = kind;
    o.printer.target = target;
}

// The match is exact, so UTF-8 in capitals is refused. When the option is not given, the encoding
// keeps the default of PrinterSettings.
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
    // from_chars stops at the first character that is no digit, so the end must be checked as
    // well: "60s" yields 60 but stops at the s and is refused. A number too large for int comes
    // back as a problem. 0 is refused and 86400 is still taken.
    if (problem != std::errc() || end != v.data() + v.size() || seconds < 1 ||
        seconds > kMaxPrinterTimeoutSeconds) {
        o.error = "--printer-timeout is a number of seconds from 1 to " +
                  std::to_string(kMaxPrinterTimeoutSeconds) + ", not " + std::string(v);
        return;
    }
    o.printer.timeoutSeconds = seconds;
}

void ChooseLimit(Options& o, std::string_view v) {
    int count = 0;
    const auto [end, problem] = std::from_chars(v.data(), v.data() + v.size(), count);
    // from_chars accepts a minus sign, so "-1" parses and is caught by the last test; 0 passes, as
    // it means no limit.
    if (problem != std::errc() || end != v.data() + v.size() || count < 0) {
        o.error =
            "--printer-limit is a whole number of printouts (0: no limit), not " + std::string(v);
        return;
    }
    o.printer.limit = count;
}

// Each name is compared with the whole word before the =, so the order of the entries matters only
// to NearestOption, where the earlier of two equals wins.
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
                    // Reached only for --keys=FILE; the bare --keys is taken in ParseOptions
                    // before the table is searched.
                    o.showKeys = true;
                    o.keysRecord = v;
                }},
    ValueOption{"--printer-encoding", ChooseEncoding},
    ValueOption{"--printer-timeout", ChooseTimeout},
    ValueOption{"--printer-limit", ChooseLimit},
};

constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kVersionOption = "--version";

// The edits (a letter left out, added, changed, or two neighbours swapped) that turn a into b.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the distance between the first i letters of a and the first j of b. The extra row
    // and column stand for an empty beginning, which costs one edit per letter.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
            // The cheapest of leaving out a letter of a, adding one of b, or going on from both
            // with a change if they differ.
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
            // Two swapped neighbours count as one edit, not two changes: --hlep is 1 away from
            // --help. The tests on i and j come first because the comparison looks two letters
            // back.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// The known option meant by an unknown one, most likely: one whose name holds it whole
// (--dir for --printer-dir), else the one fewest edits away.
std::string_view NearestOption(std::string_view name) {
    std::vector<std::string_view> known{kHelpOption, kVersionOption};
    for (const auto& option : kValueOptions) known.push_back(option.name);
    // Drops the leading dashes. The name must have at least two characters or substr throws; the
    // caller passes only words that begin with --.
    const std::string_view word = name.substr(2);
    const auto rank = [&](std::string_view option) {
        // Shorter pieces are not looked for inside names, since they would fit too many, and an
        // empty one would fit them all.
        const bool holds = word.size() >= 3 && option.find(word) != std::string_view::npos;
        // Pairs compare by the first number, then the second: for --dir, --printer-dir ranks (0,
        // 8) and beats --keys at (1, 4) although it is more edits away.
        return std::pair(holds ? 0 : 1, EditDistance(name, option));
    };
    return *std::min_element(known.begin(), known.end(),
                             [&](auto a, auto b) { return rank(a) < rank(b); });
}

// A word that begins with -- and is none of ours: a mistyped option would otherwise be
// passed over and the program run with its default (printing to lp, say).
std::string UnknownOption(std::string_view argument) {
    const std::string_view name = argument.substr(0, argument.find('='));
    // The bare forms were taken in ParseOptions, so a name that matches here came with an = and a
    // value.
    if (name == kHelpOption || name == kVersionOption) {
        return std::string(name) + " takes no value";
    }
    return "unknown option " + std::string(argument) + "; the nearest known option is " +
           std::string(NearestOption(name));
}

}  // namespace

Options ParseOptions(const std::vector<std::string_view>& arguments,
                     std::optional<std::string_view> catalogVariable) {
    Options options;
    // Set before the arguments are read, so that --catalog overwrites it.
    if (catalogVariable && !catalogVariable->empty()) options.catalogDir = *catalogVariable;
    for (std::string_view argument : arguments) {
        if (argument == kHelpOption) {
            // Reading goes on after --help, so a wrong option later in the line is still found.
            options.showHelp = true;
            continue;
        }
        if (argument == kVersionOption) {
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
                // The length is tested before the character after the name is read. That character
                // must be =, so --printer-directory=x is not taken for --printer-dir.
                taken = true;
            } else if (argument.starts_with(option.name) && argument.size() > option.name.size() &&
                       argument[option.name.size()] == '=') {
                // Only the = right after the name separates: --catalog=a=b gives the value a=b.
                const auto value = argument.substr(option.name.size() + 1);
                if (value.empty()) {
                    options.error = std::string(option.name) + " needs a value";
                } else {
                    option.store(options, value);
                }
                taken = true;
            }
        }
        if (!taken && argument.starts_with("--")) {
            options.error = UnknownOption(argument);
        } else if (!taken) {
            // Words with a single dash, such as -m, land here too, in the order given.
            options.programArguments.emplace_back(argument);
        }
    }
    return options;
}

// The defaults named here, 60 seconds and 20 printouts, are plain text and are not read from
// PrinterSettings, so a change there has to be repeated here.
std::string UsageText() {
    return "Usage: kestravon [--catalog=DIR]\n"
           "                 [--printer-file=PATH | --printer-dir=DIR | --printer-command=CMD]\n"
           "                 [--printer-encoding=utf-8|cp437] [--printer-timeout=SECONDS]\n"
           "                 [--printer-limit=COUNT] [m]\n"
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
           "  --printer-limit=N      print at most N printouts in one run (default: 20;\n"
           "                         0: no limit)\n"
           "  m, mono, ...           any argument beginning with M or m: monochrome colours\n"
           "                         and no pictures (other words without -- are ignored)\n"
           "  --keys[=FILE]          the key tester: shows what each key sends and what the\n"
           "                         catalog takes it for (Esc twice or Ctrl+C leaves); with\n"
           "                         FILE, also writes each key there as a line\n"
           "  --help                 show this text\n"
           "  --version              show the version\n";
}

}  // namespace kestravon::app
