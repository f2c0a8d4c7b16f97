#pragma once
// What /proc says of a process: enough to find a session's processes and what they cost,
// and to tell when a process has ended.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/wait.h"

namespace kestravon::daemons {

struct ProcStat {
    char state = '?';  // R, S, Z, ...
    pid_t parent = 0;
    pid_t group = 0;                   // the process group
    double cpuSeconds = 0;             // user and system time
    double childrenCpuSeconds = 0;     // of the children it has waited for, theirs included
    unsigned long long startTime = 0;  // clock ticks since boot
    std::string name;                  // the command name
};

// Nothing when the process is gone.
std::optional<ProcStat> ReadProcStat(pid_t pid);
// A field of /proc/PID/status such as VmHWM, in kB; 0 when there is none.
long StatusKib(pid_t pid, const std::string& field);
// The process's real user id; nothing when it is gone.
std::optional<uid_t> OwnerOf(pid_t pid);
// The process's threads now running (its own among them); 0 when it is gone.
int ThreadsOf(pid_t pid);
// The proportional set size (the process's share of the pages it has), in kB.
long ProportionalKib(pid_t pid);
// The process's environment, one NAME=VALUE a string.
std::vector<std::string> EnvironmentOf(pid_t pid);
// The executable the process runs; empty when it cannot be read.
std::string ExecutableOf(pid_t pid);
// Every process id now in /proc.
std::vector<pid_t> AllProcesses();
// The running process of that executable whose environment holds entry (NAME=VALUE).
std::optional<pid_t> FindProcess(const std::string& executable, const std::string& entry);
// Every running process of that executable with an environment entry that begins with
// entryPrefix.
std::vector<pid_t> FindProcesses(const std::string& executable, const std::string& entryPrefix);
// The processes whose parent is pid.
std::vector<pid_t> ChildrenOf(pid_t pid);
// A process's start time in clock ticks since boot (0 when it is gone).
unsigned long long StartTimeOf(pid_t pid);
// The processes above pid that run `name`, nearest first, up to the first that does not or
// that is `stop` (neither of them counted): a session's sshd processes below the listener.
std::vector<pid_t> AncestorsNamed(pid_t pid, const std::string& name, pid_t stop);
// Whether the process has ended: gone, or a zombie that waits to be reaped (or dead, which
// it is on its way out).
bool HasEnded(pid_t pid);
// The same for what ReadProcStat gave (nothing: gone).
bool HasEnded(const std::optional<ProcStat>& stat);
// Waits until the process has ended; the milliseconds it took, or nothing after timeoutMs.
std::optional<long> MillisecondsUntilEnded(pid_t pid, int timeoutMs = testing::kPatienceMs);
// Whether the process's main thread sleeps in poll(2) with no time-out, which is how the
// terminal back-end waits for a key: it has done all a key asked of it.
bool SleepsInEndlessPoll(pid_t pid);

}  // namespace kestravon::daemons
