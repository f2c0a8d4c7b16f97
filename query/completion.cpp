/*
 * Works out what the shell may offer for the word being typed. The finished words are scanned
 * first, for the command and the catalog directory; the shape of the last word then decides
 * between option values, option names and command names. Values come from fixed lists or from the
 * series headers of that catalog, which is consulted only once an option's equals sign has been
 * typed. Candidates pass through one filter that matches them against the typed text and drops
 * repeats.
 */
#include "query/completion.h"

#include <algorithm>
#include <cctype>

#include "console/files.h"
#include "query/command_line.h"
#include "query/commands.h"
#include "query/mechanical_options.h"
#include "query/sort_parameters.h"
#include "selection/mechanical_code.h"
#include "selection/series_files.h"

namespace kestravon::query {

namespace {

// Letter case is ignored, and an empty start fits any text, so a word not yet begun gets the full
// list.
bool StartsWithLetters(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(start[i]))) {
            return false;
        }
    }
    return true;
}

// The candidate keeps its own spelling even where the typed letters differ in case, and first-come
// order is kept.
void AddIfFits(std::vector<std::string>& out, std::string candidate, std::string_view typed) {
    if (!StartsWithLetters(candidate, typed)) return;
    if (std::find(out.begin(), out.end(), candidate) == out.end())
        out.push_back(std::move(candidate));
}

// The first word of each meaning of a characteristic: "commercial", "surface", "open".
std::vector<std::string> CharacteristicWords(int position) {
    std::vector<std::string> words;
    for (const auto& entry : selection::MechanicalCharacteristicAt(position).letters) {
        // An entry with letter 0 holds no choice and is passed over.
        if (entry.letter == 0) continue;
        const auto meaning = entry.meaning;
        // Without a space find gives npos, and substr then keeps the whole meaning.
        words.emplace_back(meaning.substr(0, meaning.find(' ')));
    }
    return words;
}

// The headings of the catalog's numeric columns, each once, in the order of the series.
std::vector<std::string> CatalogNumericHeadings(const console::CatalogDir& catalog) {
    std::vector<std::string> headings;
    for (const auto& header : selection::ReadSeriesHeaders(catalog)) {
        for (auto& heading : NumericHeadings(header)) {
            if (heading && !heading->empty() &&
                std::find(headings.begin(), headings.end(), *heading) == headings.end()) {
                headings.push_back(std::move(*heading));
            }
        }
    }
    return headings;
}

std::vector<std::string> OptionValues(std::string_view name, std::string_view value,
                                      const console::CatalogDir& catalog) {
    std::vector<std::string> values;
    if (name == "format") {
        values.assign(kFormatNames.begin(), kFormatNames.end());
    } else if (name == "code") {
        for (const auto& header : selection::ReadSeriesHeaders(catalog)) {
            values.push_back(ShownText(header.MechanicalCode));
        }
    } else if (name == "sort") {
        // FIRST, or FIRST,SECOND once the comma is there.
        const std::size_t comma = value.find(',');
        // The comma stays in first: for "Tol,re" it is "Tol,", to which each second column is
        // appended. Before a comma is typed it is empty and plain headings are offered.
        const std::string first =
            comma == std::string_view::npos ? "" : std::string(value.substr(0, comma + 1));
        for (const auto& heading : CatalogNumericHeadings(catalog)) {
            // The column already chosen is not offered again as the second. Comparing with the
            // comma included keeps a heading that merely begins the chosen one: "Tol," does not
            // start "Tolerance,".
            if (first.empty() || !StartsWithLetters(first, heading + ","))
                values.push_back(first + heading);
        }
        if (!first.empty()) values.push_back(first + "NONE");
    } else if (const auto position = MechanicalPosition(name)) {
        values = CharacteristicWords(*position);
    }
    return values;
}

}  // namespace

std::vector<std::string> Completions(const std::vector<std::string>& words,
                                     std::optional<std::string_view> catalogVariable) {
    const std::string typed = words.empty() ? std::string() : words.back();
    std::optional<Command> command;
    bool help = false;
    std::string catalogDir =
        catalogVariable && !catalogVariable->empty() ? std::string(*catalogVariable) : ".";
    // Stops before the last word, which is still being typed; writing i + 1 also keeps an empty
    // list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        const std::string& word = words[i];
        // Must come before the dash test below, which skips options. The last --catalog= wins.
        if (word.starts_with("--catalog=")) catalogDir = word.substr(10);
        if (word.starts_with("-") || command) continue;
        if (word == "help") {
            help = true;
        } else {
            // A word that names no command leaves this empty, so the next plain word is tried.
            command = CommandNamed(word);
        }
    }
    std::vector<std::string> out;
    const std::size_t equals = typed.find('=');
    if (typed.starts_with("--") && equals != std::string::npos) {
        // For "--sort=Re" equals is 6, giving the name "sort" and the value "Re".
        const std::string name = typed.substr(2, equals - 2);
        const std::string value = typed.substr(equals + 1);
        for (auto& candidate : OptionValues(name, value, console::CatalogDir(catalogDir))) {
            // The option's name is put back because whole words are returned: "--format=c" yields
            // "--format=csv".
            AddIfFits(out, typed.substr(0, equals + 1) + candidate, typed);
        }
        return out;
    }
    // Options where one is begun, or where a command that takes no text has been named;
    // else the commands, until one is named.
    const bool takesText = command && TakesKey(*command);
    if (typed.starts_with("-") || (command && !takesText)) {
        for (auto& option : OptionsOf(command)) AddIfFits(out, std::move(option), typed);
    } else if (!command) {
        for (auto name : CommandNames()) {
            if (!(help && name == "help")) AddIfFits(out, std::string(name), typed);
        }
    }
    return out;
}

}  // namespace kestravon::query
