/*
 * Joins its three parts into one line, such as "ts.hlp in /cat: could not be read".
 */
#include "shell/file_problem_text.h"

namespace kestravon::shell {

std::string FileProblemText(const std::filesystem::path& dir, std::string_view fileName,
                            std::string_view problem) {
    return std::string(fileName) + " in " + dir.string() + ": " + std::string(problem);
}

}  // namespace kestravon::shell
