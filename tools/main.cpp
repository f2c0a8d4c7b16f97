// kestravon-data: builds a catalog from its sources, dumps a catalog back into sources,
// checks a catalog for what would break the program's screens, and publishes one under
// the programs that are running.

#include <algorithm>
#include <charconv>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/build_catalog.h"
#include "tools/check_catalog.h"
#include "tools/dump_catalog.h"
#include "tools/publish.h"

namespace {

// One row of the command table. The help texts, the option check and the count of arguments in
// main all work from it.
struct Command {
    std::string_view name;
    std::string_view arguments;  // as the usage names them
    // Compared by main for the commands other than publish, whose count depends on its options.
    std::size_t argumentCount;
    std::string_view summary;                 // the line of the general help
    std::string_view help;                    // the rest of the command's own help
    // An entry that ends in "=" takes a value written right behind it; any other entry must match
    // the word exactly.
    std::vector<std::string_view> options{};  // what it takes besides --help
};

// The order here is the order in the general help. A new command needs more than a row: RunCommand
// handles whatever is neither check nor build as dump, and the message for a wrong help command
// lists the names itself.
const Command kCommands[] = {
    {"build", "SRC OUT", 2, "compile the sources in SRC into the catalog OUT",
     "Compiles the catalog sources in the folder SRC (TOML, CSV, text and PNG pictures, as\n"
     "kestravon-catalog(5) describes them) into the catalog directory OUT. What the catalog\n"
     "files cannot hold is reported with its file and line. Nothing is written unless every\n"
     "source compiles, and an existing OUT is replaced only when it holds a catalog.\n"},
    {"dump", "BIN OUT", 2, "write the catalog BIN back as sources into OUT",
     "Writes the catalog directory BIN back as sources into the folder OUT; building them\n"
     "gives the same bytes. OUT may not hold anything but catalog sources.\n"},
    {"check", "DIR", 1, "report what is wrong with the catalog DIR",
     "Reports what the program cannot show or would show wrongly in the catalog directory\n"
     "DIR, one line each, as \"error: FILE: PLACE: ...\" or \"warning: ...\" (a warning is\n"
     "something the program tolerates), then the number of errors and warnings. The exit\n"
     "status is 1 when an error was found.\n"},
    {"publish",
     "SRC DIR",
     2,
     "check SRC and make it the current release in DIR",
     "       kestravon-data publish --list DIR\n"
     "       kestravon-data publish --prune DIR\n"
     "Builds the catalog sources in SRC, or takes the catalog SRC, checks it as check does\n"
     "and refuses it when check finds an error; then writes it whole into the folder of\n"
     "releases DIR as a new release, DIR/NNNN-TIME (its number and the time), and points\n"
     "the link DIR/current at it in one rename. Programs started with\n"
     "--catalog=DIR/current from then on read the new release; those running keep the\n"
     "catalog they started with to their end. DIR is made when it is not there. Of the\n"
     "older releases the newest are kept, N in all with the current one (3 unless --keep\n"
     "says), to go back to by publishing one again; the others are removed, but never one\n"
     "that a program still reads: that one goes at a later publish or --prune.\n"
     "  --keep=N  keep N releases (3)\n"
     "  --list    the releases of DIR, how many programs read each, and the current one\n"
     "  --prune   remove what publish would remove, without publishing\n",
     {"--keep=", "--list", "--prune"}},
};

// Gives the row with exactly this name, or nullptr. The pointer leads into the constant table, so
// it stays valid for the whole run.
const Command* FindCommand(std::string_view name) {
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [name](const Command& c) { return c.name == name; });
    return it == std::end(kCommands) ? nullptr : it;
}

std::string UsageLine(const Command& command) {
    return "kestravon-data " + std::string(command.name) + " " + std::string(command.arguments);
}

std::string GeneralHelp() {
    std::string text;
    for (const Command& command : kCommands) {
        std::string line = UsageLine(command);
        // Pads the line to 32 characters, or to two blanks behind a longer one, so the summaries
        // line up. "kestravon-data publish SRC DIR" has 30 characters and comes out at exactly 32.
        line.resize(std::max<std::size_t>(line.size() + 2, 32), ' ');
        // The first row starts with "usage: " and the later ones with seven blanks, which puts the
        // commands under each other.
        text += (text.empty() ? "usage: " : "       ") + line + std::string(command.summary) + "\n";
    }
    text +=
        "       kestravon-data COMMAND --help   the command's own help (or: help COMMAND)\n"
        "Exit status: 0 done, 1 a source did not compile, a folder could not be written, or\n"
        "check found an error (publish: nothing was published), 2 a wrong command line.\n"
        "See kestravon-data(1).\n";
    return text;
}

// The help text follows the usage line directly, which is why the text of publish can begin with
// further usage lines, indented to match.
std::string CommandHelp(const Command& command) {
    return "usage: " + UsageLine(command) + "\n" + std::string(command.help);
}

// A wrong command line: what is wrong, and the usage, on standard error.
int WrongCommandLine(const std::string& problem) {
    // Returning the exit status lets callers report and leave in one statement.
    std::cerr << "kestravon-data: " << problem << "\n" << GeneralHelp();
    return 2;
}

int Help(const std::string& text) {
    std::cout << text;
    return 0;
}

// --keep=N: how many releases publish and --prune keep; nullopt when N is no count.
std::optional<int> KeptReleases(std::string_view value) {
    int count = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    // The number must fill the whole value: "3x" stops at the x, an empty value holds no number,
    // and one too large for an int gives an error. 0 and 1001 are numbers but outside the range.
    if (error != std::errc() || end != value.data() + value.size() || count < 1 || count > 1000)
        return std::nullopt;
    return count;
}

// Sorts the words behind "publish" into options and operands, then lists, prunes or publishes.
// Options may stand before, between or behind the operands, and main has already refused unknown
// words that start with "--".
int RunPublish(const std::vector<std::string_view>& words) {
    using namespace kestravon::tools;
    bool list = false;
    bool prune = false;
    int keep = kKeptReleases;
    std::vector<std::string> operands;
    for (const std::string_view word : words) {
        if (word == "--list") {
            list = true;
        } else if (word == "--prune") {
            prune = true;
        } else if (word.starts_with("--keep=")) {
            // "--keep=" has 7 characters, so the number starts at index 7. When the option is
            // given more than once, the last one counts.
            const auto count = KeptReleases(word.substr(7));
            if (!count) {
                return WrongCommandLine("--keep takes a number of releases from 1 to 1000, not " +
                                        std::string(word.substr(7)));
            }
            keep = *count;
        } else {
            operands.emplace_back(word);
        }
    }
    if (list && prune) return WrongCommandLine("publish takes --list or --prune, not both");
    // Listing and pruning work on the releases folder alone, while publishing needs the source as
    // well. This count is what makes operands[0], and operands[1] for publishing, valid below.
    const std::size_t wanted = list || prune ? 1 : 2;
    if (operands.size() != wanted) {
        return WrongCommandLine(std::string("publish ") +
                                (list    ? "--list takes DIR"
                                 : prune ? "--prune takes DIR"
                                         : "takes SRC DIR") +
                                ", " + std::to_string(operands.size()) + " given");
    }
    kestravon::sources::Diagnostics diagnostics;
    const bool ok = list ? ListReleases(operands[0], std::cout, diagnostics)
                    : prune
                        ? PruneReleases(operands[0], keep, std::cout, diagnostics)
                        : PublishCatalog(operands[0], operands[1], keep, std::cout, diagnostics);
    // Flushed before the diagnostics are printed, so that the results come before the problems
    // when both streams go to the same terminal.
    std::cout.flush();
    diagnostics.Print(std::cerr);
    return ok ? 0 : 1;
}

// Runs check, build or dump. The caller must have compared the number of arguments with the table,
// because arguments[0], and for build and dump arguments[1], are read without a test.
int RunCommand(const Command& command, const std::vector<std::string_view>& arguments) {
    using namespace kestravon::tools;
    const std::string first(arguments[0]);
    kestravon::sources::Diagnostics diagnostics;
    if (command.name == "check") {
        CheckCatalog(first, diagnostics);
        // The findings are the result of check, so they go to standard output with the totals
        // behind them; build and dump print theirs on standard error.
        diagnostics.Print(std::cout);
        std::cout << first << ": " << diagnostics.ErrorCount() << " error(s), "
                  << diagnostics.WarningCount() << " warning(s)\n";
        // The exit status depends on the errors alone; a catalog that has just warnings gives 0.
        return diagnostics.HasErrors() ? 1 : 0;
    }
    const std::string second(arguments[1]);
    const bool ok = command.name == "build" ? BuildCatalog(first, second, diagnostics)
                                            : DumpCatalog(first, second, diagnostics);
    diagnostics.Print(std::cerr);
    return ok ? 0 : 1;
}

}  // namespace

// Takes out the help options, finds the command and checks its options and arguments before
// anything runs. A wrong command line thus ends with status 2 before a file is touched.
int main(int argc, char** argv) {
    // "--help" (or -h) anywhere asks for help: the command's own when one is named first.
    std::vector<std::string_view> words;
    bool helpAsked = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            // The help words are not kept, so they do not count as arguments, and "build --help"
            // works without SRC and OUT.
            helpAsked = true;
        } else {
            words.push_back(argument);
        }
    }
    if (words.empty()) {
        return helpAsked ? Help(GeneralHelp()) : WrongCommandLine("no command given");
    }
    // "help" is not a row of the table, so it has to be handled before the command is looked up.
    if (words[0] == "help") {
        if (words.size() == 1) return Help(GeneralHelp());
        const Command* command = FindCommand(words[1]);
        if (words.size() > 2 || !command) {
            return WrongCommandLine("help takes one command: build, dump, check or publish");
        }
        return Help(CommandHelp(*command));
    }
    const Command* command = FindCommand(words[0]);
    if (!command) return WrongCommandLine("unknown command " + std::string(words[0]));
    // Asked before the options and arguments are checked, so help is given even when the rest of
    // the line is wrong. An unknown command is still refused, since it has no help to show.
    if (helpAsked) return Help(CommandHelp(*command));
    words.erase(words.begin());
    for (const std::string_view word : words) {
        if (!word.starts_with("--")) continue;
        const bool known = std::any_of(
            command->options.begin(), command->options.end(), [word](std::string_view option) {
                // "--keep=5" starts with the entry "--keep=" and is accepted. "--keep" followed by
                // a separate "5" is refused, because the first word lacks the "=".
                return option.ends_with('=') ? word.starts_with(option) : word == option;
            });
        if (!known) {
            return WrongCommandLine(std::string(command->name) + " has no option " +
                                    std::string(word));
        }
    }
    // Publish gets its words with the options still among them and counts the operands itself. For
    // the other commands no options are left at this point, so the number of words is the number
    // of arguments.
    if (command->name == "publish") return RunPublish(words);
    if (words.size() != command->argumentCount) {
        return WrongCommandLine(std::string(command->name) + " takes " +
                                std::string(command->arguments) + ", " +
                                std::to_string(words.size()) + " given");
    }
    return RunCommand(*command, words);
}
