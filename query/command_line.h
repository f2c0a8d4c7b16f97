#pragma once
// The command line of kestravon-query: one command, its argument and --name=value options,
// in any order, each option once. A wrong command line is reported and exits with status 2.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/one_based.h"
#include "selection/form_rows.h"

namespace kestravon::query {

// kComplete is the shell completion's question (__complete WORDS...): what may stand
// where the last word is being typed.
enum class Command { kSeries, kSelect, kPart, kCross, kZip, kComplete };
enum class Format { kTable, kCsv, kJson };
// The names of --format, in the order of Format.
inline constexpr std::array<std::string_view, 3> kFormatNames{"table", "csv", "json"};

// A range as written: "10K..100K", "..10%", "50..", or one value "47K" (both ends).
// An end left empty is the series' own limit.
struct RangeText {
    std::string min;
    std::string max;
    std::string text;  // the whole range as given, for messages
};

struct Request {
    Command command = Command::kSeries;
    std::string catalogDir = ".";
    std::optional<Format> format;  // nullopt: a table on a terminal, CSV elsewhere
    std::string key;               // the text of part, cross and zip
    // select: the letter chosen for each mechanical characteristic (0: not given), or
    // the whole code.
    std::array<char, 8> mechanical{};
    std::string code;
    // The range of each row of the electrical form (--resistance, --tolerance, --tempco).
    console::OneBasedArray<std::optional<RangeText>, selection::kFormRowCount> ranges;
    std::vector<std::string> sort;   // FIRST[,SECOND] as given
    std::vector<std::string> words;  // __complete: the words typed, the last one unfinished
};

struct CommandLine {
    std::optional<Request> request;  // set when there is something to run
    std::string helpText;            // set for --help or help COMMAND
    std::string error;               // set for a wrong command line
};

// catalogVariable is KESTRAVON_CATALOG, as for the catalog program.
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments,
                             std::optional<std::string_view> catalogVariable);

// "10K..100K", " 4k7 .. 20k ", "..10%", "50..", or one value; the ends are not read here.
// Anything else (no end, a third dot, a second "..") is not a range.
std::optional<RangeText> ParseRange(std::string_view original);

// The commands by name, help among them, and the options each takes ("--format=",
// "--help"), for the help texts and the shell completion.
std::vector<std::string_view> CommandNames();
std::vector<std::string> OptionsOf(std::optional<Command> command);
std::optional<Command> CommandNamed(std::string_view name);
// The command looks up one text (part, cross, zip); the others take none.
bool TakesKey(Command command);

std::string GeneralHelp();
std::string CommandHelp(Command command);

}  // namespace kestravon::query
