#include "shell/startup_files.h"

#include <string>

namespace kestravon::shell {

void failStartup(Shell& shell, std::string_view fileName, std::string_view problem) {
    const std::string message = "kestravon: " + std::string(fileName) + " in " +
                                shell.console.catalog().root().string() + ": " +
                                std::string(problem);
    shell.console.endProgram(1, message);
}

}  // namespace kestravon::shell
