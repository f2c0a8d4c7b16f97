/*
 * Reads each answer afresh from /proc and keeps nothing, so two calls can see different moments of
 * the same process. ReadProcStat parses the stat file and carries the questions about parents,
 * start times and endings; FieldNumber picks single numbers out of the "Name: value" files. The
 * searches list all process ids first and then ask about each, so a process may vanish in between
 * and has to count as no match.
 */
#include "tests/daemons/proc_status.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/file_text.h"

namespace kestravon::daemons {

namespace {

std::string ProcPath(pid_t pid, const char* entry) {
    return "/proc/" + std::to_string(pid) + "/" + entry;
}

// The running processes of that executable with an environment entry that matches, in
// the order of /proc.
template <typename Matches>
std::vector<pid_t> RunningWithEntry(const std::string& executable, Matches matches) {
    std::vector<pid_t> out;
    for (pid_t pid : AllProcesses()) {
        // The path must match exactly. Comparing it first spares reading the environment of
        // unrelated processes, and HasEnded drops zombies.
        if (ExecutableOf(pid) != executable || HasEnded(pid)) continue;
        const auto environment = EnvironmentOf(pid);
        if (std::any_of(environment.begin(), environment.end(), matches)) out.push_back(pid);
    }
    return out;
}

long FieldNumber(const std::string& path, const std::string& field) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // The colon keeps "Pss" from matching a "Pss_Anon:" line. strtol skips the blanks and
        // stops at the unit, so "VmHWM:   1234 kB" gives 1234. A missing field and a true 0 look
        // the same to the caller.
        if (line.starts_with(field + ":"))
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return 0;
}

}  // namespace

std::optional<ProcStat> ReadProcStat(pid_t pid) {
    const std::string text = testing::ReadFileText(ProcPath(pid, "stat"));
    // pid (name) state ppid ...: the name may hold spaces and parentheses.
    const auto open = text.find('(');
    // Only the last parenthesis surely ends the name: "7 (a) b) S 1" has open at 2 and close at 7,
    // so the name is "a) b" and the rest starts at the state.
    const auto close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return std::nullopt;
    ProcStat stat;
    stat.name = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 2));
    std::vector<std::string> fields;
    for (std::string field; rest >> field;) fields.push_back(field);
    // Counted from the state, field 3 of proc(5): ppid 4, pgrp 5, utime 14, stime 15,
    // cutime 16, cstime 17, starttime 22.
    if (fields.size() < 20) return std::nullopt;
    // An index here is the proc(5) number less 3: ppid 4 is fields[1], utime 14 is fields[11] and
    // starttime 22 is fields[19], hence the need for 20 fields.
    stat.state = fields[0].empty() ? '?' : fields[0][0];
    stat.parent = static_cast<pid_t>(std::stol(fields[1]));
    stat.group = static_cast<pid_t>(std::stol(fields[2]));
    // CPU times are counted in these ticks: at 100 a second, 150 user and 50 system ticks make 2.0
    // seconds.
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    stat.cpuSeconds = (std::stod(fields[11]) + std::stod(fields[12])) / tick;
    stat.childrenCpuSeconds = (std::stod(fields[13]) + std::stod(fields[14])) / tick;
    stat.startTime = std::stoull(fields[19]);
    return stat;
}

long StatusKib(pid_t pid, const std::string& field) {
    return FieldNumber(ProcPath(pid, "status"), field);
}

std::optional<uid_t> OwnerOf(pid_t pid) {
    // FieldNumber gives 0 when it finds nothing, which would read as root, so the process must be
    // seen to exist first. Of the ids on the Uid line the first, the real one, is taken.
    if (!ReadProcStat(pid)) return std::nullopt;
    return static_cast<uid_t>(FieldNumber(ProcPath(pid, "status"), "Uid"));
}

int ThreadsOf(pid_t pid) {
    return static_cast<int>(FieldNumber(ProcPath(pid, "status"), "Threads"));
}

long ProportionalKib(pid_t pid) { return FieldNumber(ProcPath(pid, "smaps_rollup"), "Pss"); }

std::vector<std::string> EnvironmentOf(pid_t pid) {
    const std::string text = testing::ReadFileText(ProcPath(pid, "environ"));
    std::vector<std::string> out;
    // Each entry ends in a NUL: "A=1\0B=2\0" is cut at 0 and 4, and the loop stops at 8 without
    // adding an empty string. A last entry lacking its NUL is taken whole.
    for (std::size_t at = 0; at < text.size();) {
        const auto end = text.find('\0', at);
        out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

std::string ExecutableOf(pid_t pid) {
    std::error_code error;
    // With the error code, a process that has gone or may not be inspected gives an empty string
    // instead of an exception.
    const auto target = std::filesystem::read_symlink(ProcPath(pid, "exe"), error);
    return error ? "" : target.string();
}

std::vector<pid_t> AllProcesses() {
    std::vector<pid_t> out;
    std::error_code error;
    // An error while listing ends the loop, and the ids gathered so far are returned.
    for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Process directories have names made of digits alone; entries such as "self" or "meminfo"
        // are passed over.
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) {
            out.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    return out;
}

std::optional<pid_t> FindProcess(const std::string& executable, const std::string& entry) {
    const auto found = RunningWithEntry(
        executable, [&](const std::string& variable) { return variable == entry; });
    return found.empty() ? std::nullopt : std::optional<pid_t>(found.front());
}

std::vector<pid_t> FindProcesses(const std::string& executable, const std::string& entryPrefix) {
    return RunningWithEntry(
        executable, [&](const std::string& variable) { return variable.starts_with(entryPrefix); });
}

std::vector<pid_t> ChildrenOf(pid_t pid) {
    std::vector<pid_t> out;
    for (pid_t candidate : AllProcesses()) {
        if (const auto stat = ReadProcStat(candidate); stat && stat->parent == pid) {
            out.push_back(candidate);
        }
    }
    return out;
}

unsigned long long StartTimeOf(pid_t pid) {
    const auto stat = ReadProcStat(pid);
    return stat ? stat->startTime : 0;
}

std::vector<pid_t> AncestorsNamed(pid_t pid, const std::string& name, pid_t stop) {
    std::vector<pid_t> out;
    // stat describes the last process accepted, and its parent is tested before it is read. With
    // 50 below 40 below 30 below the listener 20 as `stop`, all named alike, the result is 40, 30.
    // The name of pid itself is not compared, and a parent of 0 or 1 ends the climb.
    for (auto stat = ReadProcStat(pid); stat && stat->parent > 1 && stat->parent != stop;) {
        const pid_t parent = stat->parent;
        stat = ReadProcStat(parent);
        if (!stat || stat->name != name) break;
        out.push_back(parent);
    }
    return out;
}

bool HasEnded(pid_t pid) { return HasEnded(ReadProcStat(pid)); }

bool HasEnded(const std::optional<ProcStat>& stat) {
    return !stat || stat->state == 'Z' || stat->state == 'X';
}

std::optional<long> MillisecondsUntilEnded(pid_t pid, int timeoutMs) {
    // Polling works for processes that are not children of the test, which waitpid would refuse.
    // The pause of 2 ms limits how fine the measured time is.
    const testing::Waited ended =
        testing::WaitUntil([&] { return HasEnded(pid); }, timeoutMs,
                           [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
    if (!ended) return std::nullopt;
    return static_cast<long>(ended.tookMs);
}

bool SleepsInEndlessPoll(pid_t pid) {
    // The call's number and its arguments, or "running" while it runs.
    std::istringstream call(testing::ReadFileText(ProcPath(pid, "syscall")));
    long number = -1;
    std::string fds;
    std::string count;
    std::string timeout;
    // "running" fails at the number. A process blocked outside a system call shows -1 and just two
    // more values, so it fails at the time-out.
    if (!(call >> number >> fds >> count >> timeout)) return false;
#ifdef SYS_poll
    // The time-out is an int: -1, seen in the register's lower half.
    if (number == SYS_poll) return (std::stoull(timeout, nullptr, 16) & 0xFFFFFFFFu) == 0xFFFFFFFFu;
#endif
    // The third argument of ppoll is a pointer, and a null one means to wait without end. Where
    // SYS_poll is not defined, this is the only call recognised.
    return number == SYS_ppoll && std::stoull(timeout, nullptr, 16) == 0;  // no timespec
}

}  // namespace kestravon::daemons
