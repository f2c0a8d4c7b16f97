#pragma once
// The input of a whole-program run: a key script, the command-line arguments and the files
// of a catalog directory, in one text-headed container so that a fuzzer's mutations land
// in the keys and in the files alike:
//
//   KEYS <Space><Space><F7><End><Enter>
//   ARGS m
//   FILE ts.mnu 37260
//   <37260 bytes>
//   FILE ts.scr 68
//   ...
//
// A length past the end takes what is there; lines of any other shape are skipped.

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestravon::fuzz {

struct ProgramInput {
    std::string keys;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes
};

inline constexpr std::string_view kKeysTag = "KEYS ";
inline constexpr std::string_view kArgsTag = "ARGS ";
inline constexpr std::string_view kFileTag = "FILE ";

// Names the catalog directory can hold: no folders, nothing outside it.
inline bool PlainFileName(std::string_view name) {
    return !name.empty() && name.size() <= 64 && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

inline std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

inline ProgramInput UnpackProgramInput(std::string_view bytes) {
    ProgramInput input;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        const std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        if (line.starts_with(kKeysTag)) {
            input.keys = std::string(line.substr(kKeysTag.size()));
        } else if (line.starts_with(kArgsTag)) {
            input.arguments = SplitWords(line.substr(kArgsTag.size()));
        } else if (line.starts_with(kFileTag)) {
            const std::string_view rest = line.substr(kFileTag.size());
            const std::size_t space = rest.rfind(' ');
            if (space == std::string_view::npos) continue;
            std::size_t size = 0;
            const std::string_view digits = rest.substr(space + 1);
            std::from_chars(digits.data(), digits.data() + digits.size(), size);
            size = std::min(size, bytes.size());
            input.files.emplace_back(std::string(rest.substr(0, space)),
                                     std::string(bytes.substr(0, size)));
            bytes.remove_prefix(size);
        }
    }
    return input;
}

inline std::string PackProgramInput(const ProgramInput& input) {
    std::string bytes = std::string(kKeysTag) + input.keys + "\n";
    if (!input.arguments.empty()) {
        bytes += kArgsTag;
        for (const auto& argument : input.arguments) bytes += argument + " ";
        bytes.back() = '\n';
    }
    for (const auto& [name, content] : input.files) {
        bytes += std::string(kFileTag) + name + " " + std::to_string(content.size()) + "\n";
        bytes += content;
    }
    return bytes;
}

}  // namespace kestravon::fuzz
