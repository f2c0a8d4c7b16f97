#pragma once
// What a message says of a catalog file that a program cannot use, in the same words in
// every screen, every command and the log.

#include <filesystem>
#include <string>
#include <string_view>

namespace kestravon::shell {

// A catalog file that is not there, or that could not be read to its end.
inline constexpr std::string_view kNotFoundProblem = "not found or not readable";
inline constexpr std::string_view kUnreadableProblem = "could not be read";

// "FILE in DIR: PROBLEM": what is wrong with a catalog file, for every program.
std::string FileProblemText(const std::filesystem::path& dir, std::string_view fileName,
                            std::string_view problem);

}  // namespace kestravon::shell
