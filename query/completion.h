#pragma once
// The shell completion of kestravon-query asks the program itself what may be typed, so
// that the commands, options and values it offers are the ones the program takes, and the
// series codes and sort columns those of the catalog in use.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestravon::query {

// The whole words that may stand where the last of words (the words after the program's
// name; the last one is being typed, and may be empty) is: commands, options ("--grade="
// still to be followed by its value), or an option with its value ("--grade=military").
// The catalog is the one --catalog= names among the words, else catalogVariable's, else
// the current directory's.
std::vector<std::string> Completions(const std::vector<std::string>& words,
                                     std::optional<std::string_view> catalogVariable);

}  // namespace kestravon::query
