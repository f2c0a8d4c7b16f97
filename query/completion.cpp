/*
 * Works out the words that may stand where the last one is being typed. Completions reads the
 * finished words for a command, help and the catalog folder, then takes one of two ways: a word
 * such as --name=value gets its values from OptionValues, and other words get options or command
 * names. Sort columns take the longest path, as SortableHeadings parses the line so far and plans
 * its select to learn them. The candidates of both ways pass through AddIfFits.
 */
#include "query/completion.h"

#include <algorithm>

#include "console/files.h"
#include "console/text_helpers.h"
#include "query/command_line.h"
#include "query/commands.h"
#include "query/inquiry_ranges.h"
#include "query/mechanical_options.h"
#include "query/select_plan.h"
#include "selection/mechanical_code.h"
#include "selection/series_files.h"
#include "shell/catalog_location.h"

namespace kestravon::query {

namespace {

// Keeps the order in which candidates arrive. The typed prefix is matched without regard to case
// but repeats are compared exactly, so two candidates differing only in case both stay.
void AddIfFits(std::vector<std::string>& out, std::string candidate, std::string_view typed) {
    if (!console::StartsWithIgnoringCase(candidate, typed)) return;
    if (std::find(out.begin(), out.end(), candidate) == out.end())
        out.push_back(std::move(candidate));
}

// The first word of each meaning of a characteristic: "commercial", "surface", "open".
std::vector<std::string> CharacteristicWords(int position) {
    std::vector<std::string> words;
    for (const auto& entry : selection::MechanicalCharacteristicAt(position).letters) {
        if (entry.letter == 0) continue;
        const auto meaning = entry.meaning;
        // For a meaning of one word find gives npos, and substr then takes it whole.
        words.emplace_back(meaning.substr(0, meaning.find(' ')));
    }
    return words;
}

// The headings that a sort may name on the command line so far (the words before the one
// being typed): those of the series its select would search. None where the line so far
// is refused, as the select would be.
std::vector<std::string> SortableHeadings(const console::CatalogDir& catalog,
                                          const std::vector<std::string>& words,
                                          std::optional<std::string_view> catalogVariable) {
    std::vector<std::string_view> arguments;
    // Leaves out the last word, which is unfinished and could make the parse fail. Writing i + 1 <
    // size also keeps an empty list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        // With a help option left in, the parse would answer with help text instead of a request,
        // and no headings could be found.
        if (words[i] != "--help" && words[i] != "-h") arguments.emplace_back(words[i]);
    }
    const CommandLine line = ParseCommandLine(arguments, catalogVariable);
    if (!line.request || line.request->command != Command::kSelect) return {};
    const auto ranges = ReadRanges(*line.request);
    if (!std::holds_alternative<InquiryRanges>(ranges)) return {};
    const auto plan = PlanSelect(catalog, *line.request, std::get<InquiryRanges>(ranges));
    if (!std::holds_alternative<SelectPlan>(plan)) return {};
    std::vector<std::string> headings;
    for (const auto& heading : std::get<SelectPlan>(plan).sortable) {
        // Several entries may carry the same heading, or none; each name is offered once, at its
        // first place.
        if (heading && !heading->empty() &&
            std::find(headings.begin(), headings.end(), *heading) == headings.end()) {
            headings.push_back(*heading);
        }
    }
    return headings;
}

std::vector<std::string> OptionValues(std::string_view name, std::string_view value,
                                      const console::CatalogDir& catalog,
                                      const std::vector<std::string>& words,
                                      std::optional<std::string_view> catalogVariable) {
    std::vector<std::string> values;
    if (name == "format") {
        values.assign(kFormatNames.begin(), kFormatNames.end());
    } else if (name == "code") {
        for (const auto& header : selection::ReadSeriesHeaders(catalog)) {
            values.push_back(Cp437Glyphs(header.MechanicalCode));
        }
    } else if (name == "sort") {
        // FIRST, or FIRST,SECOND once the comma is there.
        const std::size_t comma = value.find(',');
        // Keeps the comma: for "A,b" first is "A,", and the candidates become "A," followed by a
        // heading. Without a comma first is empty and plain headings are offered.
        const std::string first =
            comma == std::string_view::npos ? "" : std::string(value.substr(0, comma + 1));
        for (const auto& heading : SortableHeadings(catalog, words, catalogVariable)) {
            // Drops the heading already chosen as first: with "a," typed, heading A gives "A,",
            // which matches, so "a,A" is not offered.
            if (first.empty() || !console::StartsWithIgnoringCase(first, heading + ","))
                values.push_back(first + heading);
        }
        // NONE is offered only as the second column, after the comma.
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
    // A variable that is set but empty counts as not set.
    std::string catalogDir =
        catalogVariable && !catalogVariable->empty() ? std::string(*catalogVariable) : ".";
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        const std::string& word = words[i];
        // 10 is the length of "--catalog=". A later one replaces an earlier one, and either
        // replaces the variable's folder.
        if (word.starts_with("--catalog=")) catalogDir = word.substr(10);
        // Once a command is known, later words are its arguments and must not be taken for
        // commands. A word that names no command leaves the search open for the next.
        if (word.starts_with("-") || command) continue;
        if (word == "help") {
            help = true;
        } else {
            command = CommandNamed(word);
        }
    }
    std::vector<std::string> out;
    const std::size_t equals = typed.find('=');
    if (typed.starts_with("--") && equals != std::string::npos) {
        // For "--format=c" equals is 8, so the name is the 6 characters from 2, "format", and the
        // value is "c".
        const std::string name = typed.substr(2, equals - 2);
        const std::string value = typed.substr(equals + 1);
        // The catalog as the command would read it (a folder of releases: its current one).
        auto held = shell::HoldCatalog(catalogDir);
        // Points into held, which must outlive the loop below. When held is not a CatalogDir the
        // pointer is null, and the folder is used as named.
        const auto* catalog = std::get_if<console::CatalogDir>(&held);
        for (auto& candidate :
             OptionValues(name, value, catalog ? *catalog : console::CatalogDir(catalogDir), words,
                          catalogVariable)) {
            // Candidates are whole words, so the typed option is put back in front: "csv" becomes
            // "--format=csv" and is then matched against "--format=c".
            AddIfFits(out, typed.substr(0, equals + 1) + candidate, typed);
        }
        return out;
    }
    // Options where one is begun, or where a command that takes no text has been named;
    // else the commands, until one is named.
    const bool takesText = command && TakesKey(*command);
    // For a command that takes a text, a word not begun with a dash gets no candidates: neither
    // branch applies, as the text is free.
    if (typed.starts_with("-") || (command && !takesText)) {
        for (auto& option : OptionsOf(command)) AddIfFits(out, std::move(option), typed);
    } else if (!command) {
        for (auto name : CommandNames()) {
            // After help the commands are offered as its argument, without help itself.
            if (!(help && name == "help")) AddIfFits(out, std::string(name), typed);
        }
    }
    return out;
}

}  // namespace kestravon::query
