// kestravon-data: builds a catalog from its sources, dumps a catalog back into sources,
// and checks a catalog for what would break the program's screens.

#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/build_catalog.h"
#include "tools/check_catalog.h"
#include "tools/dump_catalog.h"

namespace {

// Turns the command line into one run of the catalog tools. A table of commands supplies the
// lookup, the help texts and the expected number of arguments. The entry point sets help flags
// apart from the other words, finds the command by the first word and checks the count before
// RunCommand, which indexes its arguments without a check of its own. RunCommand collects messages
// in one Diagnostics object, prints them and returns 0 or 1; a wrong command line gives 2.
struct Command {
    std::string_view name;
    std::string_view arguments;  // as the usage names them
    // RunCommand reads the first argument for every command and the second for all but check, so a
    // smaller number here would let it index past the end.
    std::size_t argumentCount;
    std::string_view summary;  // the line of the general help
    std::string_view help;     // the rest of the command's own help
};

// A new entry reaches the general help and the lookup by itself, but RunCommand treats whatever is
// neither check nor build as dump, so it needs a branch there too.
constexpr Command kCommands[] = {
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
};

// The name must match exactly, letter case included. The pointer leads into the static table and
// so stays valid; nullptr means no such command.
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
        // Pads to 32 columns so that the summaries line up: the build line has 28 characters and
        // gets 4 spaces. Taking the larger size keeps resize from cutting a longer line.
        line.resize(std::max<std::size_t>(line.size() + 2, 32), ' ');
        text += (text.empty() ? "usage: " : "       ") + line + std::string(command.summary) + "\n";
    }
    text +=
        "       kestravon-data COMMAND --help   the command's own help (or: help COMMAND)\n"
        "Exit status: 0 done, 1 a source did not compile, a folder could not be written or\n"
        "check found an error, 2 a wrong command line. See kestravon-data(1).\n";
    return text;
}

std::string CommandHelp(const Command& command) {
    return "usage: " + UsageLine(command) + "\n" + std::string(command.help);
}

// A wrong command line: what is wrong, and the usage, on standard error.
int WrongCommandLine(const std::string& problem) {
    std::cerr << "kestravon-data: " << problem << "\n" << GeneralHelp();
    return 2;
}

int Help(const std::string& text) {
    std::cout << text;
    return 0;
}

int RunCommand(const Command& command, const std::vector<std::string_view>& arguments) {
    using namespace kestravon::tools;
    const std::string first(arguments[0]);
    kestravon::sources::Diagnostics diagnostics;
    if (command.name == "check") {
        CheckCatalog(first, diagnostics);
        diagnostics.Print(std::cout);
        std::cout << first << ": " << diagnostics.ErrorCount() << " error(s), "
                  << diagnostics.WarningCount() << " warning(s)\n";
        return diagnostics.HasErrors() ? 1 : 0;
    }
    // Read only after the check branch has returned, because check has a single argument.
    const std::string second(arguments[1]);
    const bool ok = command.name == "build" ? BuildCatalog(first, second, diagnostics)
                                            : DumpCatalog(first, second, diagnostics);
    diagnostics.Print(std::cerr);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // "--help" (or -h) anywhere asks for help: the command's own when one is named first.
    std::vector<std::string_view> words;
    bool helpAsked = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            helpAsked = true;
        } else {
            words.push_back(argument);
        }
    }
    if (words.empty()) {
        return helpAsked ? Help(GeneralHelp()) : WrongCommandLine("no command given");
    }
    // The word help is not in the table, so it has to be caught before the lookup.
    if (words[0] == "help") {
        if (words.size() == 1) return Help(GeneralHelp());
        const Command* command = FindCommand(words[1]);
        if (words.size() > 2 || !command) {
            return WrongCommandLine("help takes one command: build, dump or check");
        }
        return Help(CommandHelp(*command));
    }
    const Command* command = FindCommand(words[0]);
    if (!command) return WrongCommandLine("unknown command " + std::string(words[0]));
    // Tested before the count is compared, so that build --help works without SRC and OUT.
    if (helpAsked) return Help(CommandHelp(*command));
    // Leaves only the arguments to count: build SRC leaves one, and the message says 1 given. The
    // erase does not affect command, which points into the table.
    words.erase(words.begin());
    if (words.size() != command->argumentCount) {
        return WrongCommandLine(std::string(command->name) + " takes " +
                                std::string(command->arguments) + ", " +
                                std::to_string(words.size()) + " given");
    }
    return RunCommand(*command, words);
}
