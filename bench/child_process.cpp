#include "bench/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

// POSIX has the program declare it; glibc's <unistd.h> does so only for _GNU_SOURCE.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace kestravon::bench {

ChildResult RunChild(const std::vector<std::string>& argv) {
    ChildResult result;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> args;
    // The pointers refer to the strings in argv, which outlive the call. The first must be a path,
    // since posix_spawn does not search PATH.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process holds the write end open, the read loop below would not see the end of
    // the output.
    close(pipeEnds[1]);
    std::array<char, 4096> buffer{};
    // Reading before waiting matters: a child that fills the pipe would block, and waitpid would
    // not return.
    for (ssize_t got; (got = read(pipeEnds[0], buffer.data(), buffer.size())) > 0;) {
        result.output.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    if (spawned != 0) return result;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    // The child's own figure: wait4's ru_maxrss of a spawned child also takes in the
    // pages of this process, which the child shared until it started its program.
    if (const auto at = result.output.rfind("VmHWM:"); at != std::string::npos) {
        // Skips the six characters of "VmHWM:"; strtol then passes over the spaces and stops at
        // the unit, so "VmHWM:  5120 kB" gives 5120.
        result.peakKib = std::strtol(result.output.c_str() + at + 6, nullptr, 10);
    }
    return result;
}

}  // namespace kestravon::bench
