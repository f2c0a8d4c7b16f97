#pragma once
// What /proc says about the processes a test started (tests/daemons/proc_status.h): whether
// one ends, and which of a process group have not ended.

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/daemons/proc_status.h"

namespace kestravon::testing {

// Whether the process ends, waited for: a SIGKILL is delivered when the process is next
// scheduled, which on a busy machine takes a while.
inline bool Ends(pid_t pid) { return daemons::MillisecondsUntilEnded(pid).has_value(); }

// The processes of the group that have not ended.
inline std::vector<pid_t> RunningInGroup(pid_t group) {
    std::vector<pid_t> members;
    for (pid_t pid : daemons::AllProcesses()) {
        const auto stat = daemons::ReadProcStat(pid);
        if (stat && stat->group == group && !daemons::HasEnded(stat)) members.push_back(pid);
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
