#include "shell/startup_files.h"

#include <string>

namespace kestravon::shell {

std::string fileProblemText(const std::filesystem::path& dir, std::string_view fileName,
                            std::string_view problem) {
    return std::string(fileName) + " in " + dir.string() + ": " + std::string(problem);
}

std::string startupFailureLine(const std::filesystem::path& dir, std::string_view fileName,
                               std::string_view problem) {
    return "kestravon: " + fileProblemText(dir, fileName, problem);
}

void failStartup(Shell& shell, std::string_view fileName, std::string_view problem) {
    shell.console.endProgram(1,
                             startupFailureLine(shell.console.catalog().root(), fileName, problem));
}

}  // namespace kestravon::shell
