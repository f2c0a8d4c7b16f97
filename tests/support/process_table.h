#pragma once
// What /proc says about processes: whether one still runs, and which run in a process
// group. A zombie has ended: only its parent's wait is missing.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kestravon::testing {

struct ProcessState {
    char state = 0;  // R, S, D, T, Z, ...
    pid_t group = 0;
};

// Nothing when the process is not there.
inline std::optional<ProcessState> ProcessStateOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return std::nullopt;
    // pid (comm) state ppid pgrp ...; comm may hold spaces and parentheses.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(close + 1));
    ProcessState process;
    pid_t parent = 0;
    fields >> process.state >> parent >> process.group;
    return process;
}

inline bool ProcessRuns(pid_t pid) {
    const auto process = ProcessStateOf(pid);
    return process && process->state != 'Z';
}

// Whether the process has ended within ms: a SIGKILL is delivered when the process is next
// scheduled, which on a busy machine takes a while.
inline bool EndsWithin(pid_t pid, int ms) {
    for (int waited = 0; ProcessRuns(pid); waited += 5) {
        if (waited >= ms) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The processes of the group that have not ended.
inline std::vector<pid_t> RunningInGroup(pid_t group) {
    std::vector<pid_t> members;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::stoi(name);
        const auto process = ProcessStateOf(pid);
        if (process && process->group == group && process->state != 'Z') members.push_back(pid);
    }
    return members;
}

// The process ids a test's command wrote into a file, one a line.
inline std::vector<pid_t> PidsIn(const std::filesystem::path& file) {
    std::vector<pid_t> pids;
    std::ifstream in(file);
    for (pid_t pid = 0; in >> pid;) pids.push_back(pid);
    return pids;
}

}  // namespace kestravon::testing
