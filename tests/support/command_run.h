#pragma once
// Runs a shell command and keeps its exit status, standard output and standard error
// apart, for tests of the programs as a user starts them.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace kestravon::testing {

struct CommandRun {
    int status = -1;  // the exit status; -1 when the command did not exit normally
    std::string out;
    std::string err;
};

inline CommandRun RunCommand(const std::string& command) {
    const TempDir scratch;
    const auto out = scratch.Path() / "out";
    const auto err = scratch.Path() / "err";
    const std::string line =
        "( " + command + " ) > '" + out.string() + "' 2> '" + err.string() + "' < /dev/null";
    const int raw = std::system(line.c_str());
    return CommandRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileText(out), ReadFileText(err)};
}

inline std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace kestravon::testing
