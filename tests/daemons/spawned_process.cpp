/*
 * Starts a child in a process group of its own and records its end in status_, which is set once,
 * when the child is reaped or found to be no longer waitable. Running, Stop and WaitUntilReady all
 * learn of the end through WaitForExit, the one place that calls waitpid. Once status_ is set no
 * signal is sent, since the system may have given the process id to another process. RunToEnd puts
 * a whole such life into one call.
 */
#include "tests/daemons/spawned_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "tests/support/file_text.h"

// POSIX has the program declare it; glibc's <unistd.h> does so only for _GNU_SOURCE.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace kestravon::daemons {

namespace {

// The pointers lead into the caller's strings, which must stay alive and unchanged until the spawn
// is done. The closing null marks the end of the list for exec.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const std::filesystem::path& outputFile) {
    if (argv.empty()) throw std::invalid_argument("nothing to start");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    // File actions run in the order added, so standard output is already the file when it is
    // duplicated; both streams then share one open file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // Its own process group, so that a terminal's signals meant for the test miss it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    // A blocked signal stays blocked across exec. With SIGTERM inherited that way, Stop would have
    // to run out its grace and use SIGKILL.
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // The group and the mask take effect only when their flags are set.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    std::vector<std::string> args(argv);
    std::vector<std::string> envStrings = EnvironmentWith(env);
    auto argp = Pointers(args);
    auto envp = Pointers(envStrings);
    pid_t pid = -1;
    const int failed =
        posix_spawnp(&pid, args[0].c_str(), &actions, &attributes, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawnp returns the error number itself and need not set errno.
    if (failed != 0) {
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(failed));
    }
    return pid;
}

}  // namespace

std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> out;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        // A changed name is left out here and added below with its new value, so it never appears
        // twice. With {A: "1", B: ""}, A ends up as "A=1" and B is gone.
        if (!changes.contains(name)) out.push_back(text);
    }
    for (const auto& [name, value] : changes) {
        if (!value.empty()) out.push_back(name + "=" + value);
    }
    return out;
}

SpawnedProcess::SpawnedProcess(const std::vector<std::string>& argv,
                               const std::map<std::string, std::string>& env,
                               const std::filesystem::path& outputFile)
    : pid_(Spawn(argv, env, outputFile)), outputFile_(outputFile) {}

void SpawnedProcess::WaitUntilReady(const std::function<bool()>& ready, const std::string& name,
                                    const std::string& notReady,
                                    const std::function<std::string()>& log) {
    bool ended = false;
    const testing::Waited waited = testing::WaitUntil([&] {
        // The end is checked first, so ready() is not asked once the child has ended; something
        // else answering in its place cannot pass for it. The wait succeeds in both cases, and
        // `ended` tells them apart.
        ended = !Running();
        return ended || ready();
    });
    if (ended) {
        throw std::runtime_error(
            name + " ended at its start: " + testing::ReadFileText(outputFile_) + log());
    }
    if (!waited) {
        throw std::runtime_error(name + " " + notReady + " after " +
                                 testing::SecondsText(waited.tookMs) + ": " + log());
    }
}

SpawnedProcess::~SpawnedProcess() {
    if (!status_) Stop(500);
}

bool SpawnedProcess::Running() { return !WaitForExit(0); }

std::optional<int> SpawnedProcess::WaitForExit(int timeoutMs) {
    const auto ended = [&] {
        if (status_) return true;
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        // waitpid gives 0 while the child runs. ECHILD means there is no such child to wait for,
        // so -1 is stored to end the waiting.
        if (done == pid_ || (done < 0 && errno == ECHILD)) status_ = done == pid_ ? status : -1;
        return status_.has_value();
    };
    testing::WaitUntil(ended, timeoutMs,
                       [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    return status_;
}

int SpawnedProcess::Stop(int graceMs) {
    if (status_) return *status_;
    kill(pid_, SIGTERM);
    // An end within the grace returns at once; SIGKILL, which cannot be caught, follows only when
    // it runs out.
    if (const auto status = WaitForExit(graceMs)) return *status;
    kill(pid_, SIGKILL);
    return WaitForExit().value_or(-1);
}

int RunToEnd(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
             std::string* output, int timeoutMs) {
    char name[] = "/tmp/kestravon-run-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("cannot make a temporary file");
    // Only the name is needed: the child opens the file itself.
    close(fd);
    int status = -1;
    {
        SpawnedProcess process(argv, env, name);
        const auto ended = process.WaitForExit(timeoutMs);
        // By the end of this block the child has been waited for, so its output is read
        // afterwards.
        status = ended ? *ended : process.Stop(100);
    }
    if (output) *output = testing::ReadFileText(name);
    std::filesystem::remove(name);
    // The wait status is not the exit code: it has to be unpacked, and a child ended by a signal
    // gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kestravon::daemons
