#pragma once
// A daemon or client that a test starts itself and ends by its process id: spawned with
// the environment changes given, its output into a file, stopped with SIGTERM and, after a
// grace, SIGKILL, and always reaped.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/wait.h"

namespace kestravon::daemons {

class SpawnedProcess {
  public:
    // argv[0] is searched on the PATH. An empty value in env unsets that variable. Standard
    // input is /dev/null; standard output and error go to outputFile (appended).
    SpawnedProcess(const std::vector<std::string>& argv,
                   const std::map<std::string, std::string>& env,
                   const std::filesystem::path& outputFile);
    ~SpawnedProcess();
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // Whether it still runs (it is reaped here once it has ended).
    bool Running();
    // The wait status once it has ended within timeoutMs; nothing when it still runs.
    std::optional<int> WaitForExit(int timeoutMs = testing::kPatienceMs);
    // SIGTERM, then SIGKILL when it has not ended after graceMs; the wait status.
    int Stop(int graceMs = 2000);
    // Waits until ready() holds. Throws std::runtime_error in the daemon's name when it
    // ends first ("sshd ended at its start: " and what it wrote) or is not ready by the
    // tests' deadline ("sshd does not listen after 30.0 s"), with log() after.
    void WaitUntilReady(const std::function<bool()>& ready, const std::string& name,
                        const std::string& notReady, const std::function<std::string()>& log);

  private:
    pid_t pid_ = -1;
    std::filesystem::path outputFile_;
    std::optional<int> status_;
};

// Runs argv to its end (at most timeoutMs, then it is killed) and returns its exit status,
// or -1 when it did not exit by itself; its output goes to *output when given.
int RunToEnd(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
             std::string* output = nullptr, int timeoutMs = testing::kPatienceMs);

// The environment of this process with the changes applied, as posix_spawn wants it.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& changes);

}  // namespace kestravon::daemons
