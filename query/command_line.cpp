/*
 * Turns the command line into a Request, a help text or an error message, and holds the name
 * tables and help texts for it. ParseCommandLine first walks all arguments and sorts them into
 * command, words and options; what depends on the command is checked after the walk, since options
 * may stand before it. The options of select wait in a list until then and are stored by
 * StoreSelectOption. The first error found ends the parse.
 */
#include "query/command_line.h"

#include <algorithm>
#include <utility>

#include "console/text_helpers.h"
#include "query/mechanical_options.h"
#include "query/result_table.h"
#include "selection/mechanical_code.h"

namespace kestravon::query {

namespace {

// One command as typed. takesKey means that exactly one word must follow it, the text to look up;
// the other commands take no word at all.
struct CommandName {
    std::string_view name;
    Command command;
    bool takesKey;
};

// "help" and "__complete" have no row here, because ParseCommandLine handles both itself. A row
// added here is known to the parser and to CommandNames, but its help text has to be written in
// CommandHelp and GeneralHelp.
constexpr std::array kCommands{
    CommandName{"series", Command::kSeries, false}, CommandName{"select", Command::kSelect, false},
    CommandName{"part", Command::kPart, true},      CommandName{"cross", Command::kCross, true},
    CommandName{"zip", Command::kZip, true},
};

// Names match only in full and in the same case. The pointer leads into the constant table and so
// stays valid; null means no such command, which includes "help".
const CommandName* FindCommand(std::string_view name) {
    for (const auto& entry : kCommands) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

std::optional<Format> FormatNamed(std::string_view name) {
    for (std::size_t i = 0; i < kFormatNames.size(); ++i) {
        // The position in kFormatNames is taken as the value of the Format, so the names must
        // stand in the order of the enumerators.
        if (kFormatNames[i] == name) return static_cast<Format>(i);
    }
    return std::nullopt;
}

// "table, csv or json".
std::string FormatNamesText() {
    std::string text;
    for (std::size_t i = 0; i < kFormatNames.size(); ++i) {
        // The separator is written ahead of a name: with three names, the second gets ", " and the
        // third, being the last, " or ".
        if (i > 0) text += i + 1 == kFormatNames.size() ? " or " : ", ";
        text += kFormatNames[i];
    }
    return text;
}

// Options only select takes, besides the characteristics and the ranges (named by the
// electrical form's rows); every other command refuses them.
constexpr std::string_view kCodeOption = "code";
constexpr std::string_view kSortOption = "sort";
// OptionsOf lists these two, but ParseCommandLine compares the names itself, so another general
// option has to be added in both places.
constexpr std::array<std::string_view, 2> kGeneralOptions{"catalog", "format"};

// The option a name stands for, whatever the abbreviation: "turn" and "turns" are one.
std::string OptionKey(std::string_view name) {
    if (const auto position = MechanicalPosition(name)) {
        return std::string(selection::MechanicalCharacteristicAt(*position).name);
    }
    // A name that is no characteristic is its own key, compared as typed.
    return std::string(name);
}

// ParseCommandLine lets only these names through to StoreSelectOption, which relies on it: a name
// that is none of them would be dropped there without an error.
bool IsSelectOption(std::string_view name) {
    return name == kCodeOption || name == kSortOption || selection::FormRowNamed(name) ||
           MechanicalPosition(name).has_value();
}

// Stores one --name=value option of select; the error text when it is wrong.
std::string StoreSelectOption(Request& request, std::string_view name, std::string_view value) {
    const std::string option = "--" + std::string(name);
    if (name == kCodeOption) {
        // The code is taken as typed; whether a series has it is not checked here.
        request.code = value;
        return {};
    }
    if (name == kSortOption) {
        request.sort = SplitText(value, ',');
        // The number of names is checked before the names themselves, and neither check asks
        // whether a column of that name exists.
        if (request.sort.size() > 2) return option + " takes at most two parameters: FIRST,SECOND";
        for (const auto& parameter : request.sort) {
            if (parameter.empty()) return option + "=" + std::string(value) + " has an empty name";
        }
        return {};
    }
    if (auto position = MechanicalPosition(name)) {
        const MechanicalValue chosen = MechanicalValueOf(*position, value);
        // Letter 0 marks a value that was not understood, and error then says why. Positions count
        // from 1, the array of letters from 0.
        if (chosen.letter == 0) return chosen.error;
        request.mechanical[static_cast<std::size_t>(*position - 1)] = chosen.letter;
        return {};
    }
    // Every option left by now is a range. Only its form is checked here; the ends stay text, so
    // "4k7.." is stored with the minimum "4k7" and an empty maximum.
    auto range = ParseRange(value);
    if (!range) {
        return option + "=" + std::string(value) +
               " is not a range: LOW..HIGH, LOW.. or ..HIGH, such as 10K..100K, 4k7.. or ..10%";
    }
    if (const selection::FormRow* row = selection::FormRowNamed(name)) {
        request.ranges[row->row] = std::move(range);
    }
    return {};
}

}  // namespace

// Splits a range at its first ".." and trims both ends: "10K..100K" gives "10K" and "100K". The
// third member keeps the text as typed, blanks included. An empty end means that this side was
// left out; whether the ends are numbers is not decided here.
std::optional<RangeText> ParseRange(std::string_view original) {
    const std::string_view text = console::TrimmedBlanks(original);
    // Three dots are refused before the split, which would otherwise read "1...5" as 1 to .5.
    if (text.empty() || text.find("...") != std::string_view::npos) return std::nullopt;
    const std::size_t dots = text.find("..");
    if (dots == std::string_view::npos) {
        // A single value is a range with both ends the same: "47" runs from 47 to 47.
        return RangeText{std::string(text), std::string(text), std::string(original)};
    }
    RangeText range{std::string(console::TrimmedBlanks(text.substr(0, dots))),
                    std::string(console::TrimmedBlanks(text.substr(dots + 2))),
                    std::string(original)};
    // ".." alone limits nothing and is refused.
    if (range.min.empty() && range.max.empty()) return std::nullopt;
    // "1..2..3", and "10k.. .20k", whose second end would be read as .20k.
    if (range.max.find("..") != std::string::npos || range.max.starts_with('.') ||
        range.min.ends_with('.')) {
        return std::nullopt;
    }
    return range;
}

std::vector<std::string_view> CommandNames() {
    std::vector<std::string_view> names;
    for (const auto& entry : kCommands) names.push_back(entry.name);
    // "help" is added by hand, since the table has no row for it. The views point at string
    // literals and outlive the vector.
    names.emplace_back("help");
    return names;
}

std::optional<Command> CommandNamed(std::string_view name) {
    if (const CommandName* entry = FindCommand(name)) return entry->command;
    return std::nullopt;
}

// A command without a row in the table, such as kComplete, takes no key.
bool TakesKey(Command command) {
    for (const auto& entry : kCommands) {
        if (entry.command == command) return entry.takesKey;
    }
    return false;
}

// Without a command, or with any but select, only the general options and --help are listed. A
// name that needs a value ends in "=", so that the value can follow directly; --help takes none
// and has no "=".
std::vector<std::string> OptionsOf(std::optional<Command> command) {
    std::vector<std::string> options;
    for (auto name : kGeneralOptions) options.push_back("--" + std::string(name) + "=");
    if (command == Command::kSelect) {
        for (int position = 1; position <= selection::kMechanicalCodeLength; ++position) {
            options.push_back(
                "--" + std::string(selection::MechanicalCharacteristicAt(position).name) + "=");
        }
        options.push_back("--" + std::string(kCodeOption) + "=");
        for (const auto& row : selection::kFormRows) {
            options.push_back("--" + std::string(row.option) + "=");
        }
        options.push_back("--" + std::string(kSortOption) + "=");
    }
    options.emplace_back("--help");
    return options;
}

// The result holds one of three things: a request to carry out, a help text to show, or an error
// message. The request is empty in the last two cases.
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments,
                             std::optional<std::string_view> catalogVariable) {
    Request request;
    // The variable is stored first, so that a --catalog option found later overwrites it. An empty
    // variable counts as not set.
    if (catalogVariable && !catalogVariable->empty()) request.catalogDir = *catalogVariable;
    // The words after "__complete" are passed on unparsed, since a line still being typed may hold
    // options without values or unknown names that the loop below would refuse. It is recognised
    // only as the first argument.
    if (!arguments.empty() && arguments.front() == "__complete") {
        request.command = Command::kComplete;
        request.words.assign(arguments.begin() + 1, arguments.end());
        return CommandLine{std::move(request), {}, {}};
    }
    const CommandName* command = nullptr;
    std::vector<std::string_view> words;
    // These wait for the end of the walk, because the command they belong to may come after them.
    std::vector<std::pair<std::string_view, std::string_view>> selectOptions;
    // Each option once: which of two a script meant is not ours to guess.
    std::vector<std::pair<std::string, std::string_view>> given;  // the option, as typed
    bool help = false;
    auto fail = [](std::string message) {
        return CommandLine{std::nullopt, {}, std::move(message)};
    };

    for (std::string_view argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            // Only noted here, so that a command after --help is still seen. An error in another
            // argument still ends the parse and wins over the help.
            help = true;
            continue;
        }
        if (!argument.starts_with("--")) {
            // The first word names the command. "help" goes to words instead and leaves command
            // null, and as words is then no longer empty, a word after it is not taken for a
            // command: "help zip" ends as the two words "help" and "zip". After a command, "help"
            // is an ordinary word, so "part help" looks up the text "help".
            if (!command && words.empty() && argument != "help") {
                command = FindCommand(argument);
                if (!command) return fail("unknown command " + std::string(argument));
            } else {
                words.push_back(argument);
            }
            continue;
        }
        // In "--format=csv" the "=" is at 8, so the name is the 6 characters from 2 and the value
        // begins at 9. Without "=" the name is all that follows the dashes, and serves only for
        // the message.
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(
            2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
        // "--format" and "--format=" are refused alike, so no option further on has an empty
        // value.
        if (equals == std::string_view::npos || equals + 1 == argument.size()) {
            return fail("--" + std::string(name) + " needs a value: --" + std::string(name) +
                        "=VALUE");
        }
        const std::string_view value = argument.substr(equals + 1);
        // An option of select is accepted here whatever the command; whether the command is select
        // is asked after the walk.
        if (name != "catalog" && name != "format" && !IsSelectOption(name)) {
            return fail("unknown option --" + std::string(name));
        }
        const std::string key = OptionKey(name);
        const auto before = std::find_if(given.begin(), given.end(),
                                         [&](const auto& entry) { return entry.first == key; });
        if (before != given.end()) {
            // The message shows both arguments as typed, since two spellings of one characteristic
            // may have met under one key.
            return fail("--" + key + " is given twice (" + std::string(before->second) + ", " +
                        std::string(argument) + "): give it once");
        }
        given.emplace_back(key, argument);
        if (name == "catalog") {
            request.catalogDir = value;
        } else if (name == "format") {
            request.format = FormatNamed(value);
            if (!request.format) return fail("--format is " + FormatNamesText());
        } else {
            selectOptions.emplace_back(name, value);
        }
    }

    // "COMMAND --help" and "help COMMAND" show the command's help; --help alone and
    // "help" alone the general one.
    if (help)
        return CommandLine{
            std::nullopt, command ? CommandHelp(command->command) : GeneralHelp(), {}};
    // With no command, words is either empty or begins with "help". One word gives the general
    // help and two the help of the second; "help help" is an unknown command, as the table has no
    // such row.
    if (!command) {
        if (words.empty()) return fail("no command given");
        if (words.size() > 2) return fail("help takes one command");
        if (words.size() == 1) return CommandLine{std::nullopt, GeneralHelp(), {}};
        command = FindCommand(words[1]);
        if (!command) return fail("unknown command " + std::string(words[1]));
        return CommandLine{std::nullopt, CommandHelp(command->command), {}};
    }

    request.command = command->command;
    const std::string commandText(command->name);
    if (command->takesKey) {
        // The key must be one argument, so a text with blanks in it has to be quoted in the shell.
        // Blanks around it are cut off, and a key of blanks alone is refused.
        if (words.size() != 1) return fail(commandText + " takes one text to look up");
        request.key = console::TrimmedBlanks(words.front());
        if (request.key.empty()) return fail(commandText + " needs a text to look up");
    } else if (!words.empty()) {
        return fail(commandText + " takes no argument " + std::string(words.front()));
    }
    if (!selectOptions.empty() && request.command != Command::kSelect) {
        // Of several such options, the one typed first is named.
        return fail("--" + std::string(selectOptions.front().first) + " is an option of select");
    }
    // Stored in the order typed, so the first wrong one gives the message.
    for (const auto& [name, value] : selectOptions) {
        if (std::string error = StoreSelectOption(request, name, value); !error.empty()) {
            return fail(std::move(error));
        }
    }
    // An element of mechanical stays 0 until its characteristic is given, so any difference from
    // an array of zeros means that at least one was.
    if (!request.code.empty() && request.mechanical != std::array<char, 8>{}) {
        return fail("--code names the whole series: give it without the characteristics");
    }
    return CommandLine{std::move(request), {}, {}};
}

// The commands, formats and options are written out here and not taken from the tables, so a
// change there has to be repeated in this text.
std::string GeneralHelp() {
    return "Usage: kestravon-query [--catalog=DIR] [--format=table|csv|json] COMMAND ...\n"
           "\n"
           "The KESTRAVON Catalog from the command line.\n"
           "\n"
           "Commands:\n"
           "  series                 every series: its code, construction and limits\n"
           "  select [OPTIONS]       the parts within ranges, of every series that has the\n"
           "                         characteristics given, or of one by --code\n"
           "  part TEXT              a catalog part or family: TEXT exactly (K10P-103-L or\n"
           "                         K10P-@-L), else every family beginning with it\n"
           "  cross TEXT             competitors' part numbers and their catalog equivalents\n"
           "  zip ZIP                the sales office for a ZIP code (10115, 10115-1234)\n"
           "\n"
           "Options:\n"
           "  --catalog=DIR          the catalog (default: $KESTRAVON_CATALOG, else the\n"
           "                         current directory)\n"
           "  --format=FORMAT        table (the default on a terminal), csv (the default\n"
           "                         elsewhere) or json\n"
           "  --help                 this text; COMMAND --help or help COMMAND: the options\n"
           "                         of that command\n"
           "Each option is given once.\n"
           "\n"
           "Exit status: 0 with results, 1 when nothing is found or the catalog cannot be\n"
           "read, 2 for a wrong command line.\n";
}

// Gives the help text of one command, and an empty text for kComplete, which has none. The switch
// has no default, which lets a compiler warn about a new command without a case.
std::string CommandHelp(Command command) {
    switch (command) {
        case Command::kSeries:
            return "Usage: kestravon-query series [--format=FORMAT]\n"
                   "\n"
                   "Every series of the catalog: its mechanical code, the construction each\n"
                   "letter of the code stands for, and the limits of its columns.\n";
        case Command::kSelect: {
            std::string text =
                "Usage: kestravon-query select [CHARACTERISTICS | --code=CODE] [RANGES]\n"
                "                              [--sort=FIRST[,SECOND]] [--format=FORMAT]\n"
                "\n"
                "The parts that the parametric search finds, as the results list shows them.\n"
                "With --code, the parts of that series and its columns. Otherwise every\n"
                "series that has the characteristics given (all of them when none is given)\n"
                "is searched, and the parts of all come in one list, each with its series,\n"
                "under the columns of every series searched. A series whose code has an X\n"
                "(kept for replacement) is searched only when its X is asked for\n"
                "(--element=carbon) or by --code. When no part family of a series lies\n"
                "within the tolerance and temperature coefficient ranges, its search widens\n"
                "them, and says so.\n"
                "\n"
                "Characteristics (each may be shortened to its first three letters; a value\n"
                "is its letter, its meaning or the start of a word of it):\n";
            // The characteristics come from MechanicalChoicesText, one line for each position of
            // the code, between two fixed pieces of text. The positions count from 1.
            for (int position = 1; position <= 8; ++position) {
                text += "  --" + MechanicalChoicesText(position) + "\n";
            }
            text +=
                "  --code=CODE            the series' mechanical code, such as CCLSSLBT\n"
                "\n"
                "Ranges (MIN..MAX, ..MAX, MIN.. or one value; an end left out is the series'\n"
                "own limit; MIN above MAX is refused; with --code a value outside the limits\n"
                "is refused, otherwise each range is cut to each series' limits). Values are\n"
                "written as engineers write them:\n"
                "4700, 4.7k, 4k7, 4K7, 4.7e3, 2M2, 4R7, R47, with the unit or without\n"
                "(4.7k\u03a9, 47 ohm, 10%, 100ppm/K):\n"
                "  --resistance=RANGE     total resistance in ohms: 10K..100K, 4k7, ..1M\n"
                "  --tolerance=RANGE      tolerance in %: ..10%\n"
                "  --tempco=RANGE         temperature coefficient in ppm/\u00b0C: ..100\n"
                "\n"
                "  --sort=FIRST[,SECOND]  sort as the screen's F5 does, by a numeric column\n"
                "                         (its number or the start of its heading; over several\n"
                "                         series a heading they all have), ties by SECOND,\n"
                "                         another column; NONE or no SECOND sorts by FIRST alone\n";
            return text;
        }
        case Command::kPart:
            return "Usage: kestravon-query part TEXT [--format=FORMAT]\n"
                   "\n"
                   "The part family TEXT (\"@\" where the resistance code goes: K10P-@-L), the\n"
                   "part TEXT as select lists it (K10P-103-L: the family and its resistance),\n"
                   "or when there is neither, every family whose number begins with TEXT; with\n"
                   "the details of the part. A number that none begins with is answered with\n"
                   "the families that begin as it does.\n";
        case Command::kCross:
            return "Usage: kestravon-query cross TEXT [--format=FORMAT]\n"
                   "\n"
                   "The competitor's part number TEXT, or when there is none, every one that\n"
                   "begins with TEXT; with the competitor and the catalog equivalent.\n";
        case Command::kZip:
            return "Usage: kestravon-query zip ZIP [--format=FORMAT]\n"
                   "\n"
                   "The sales office for a ZIP code: five digits (10115) or five and four\n"
                   "(10115-1234), looked up by its prefix, the first three digits; one to three\n"
                   "digits give every prefix that begins with them.\n";
        case Command::kComplete:
            break;
    }
    return {};
}

}  // namespace kestravon::query
