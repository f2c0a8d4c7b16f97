#include "console/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "console/cp437.h"
#include "console/files.h"

extern char** environ;

namespace kestravon::console {

namespace {

// Writes all of data to fd; false on the first failed write.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Appends to the file; the file itself may be created, never a folder on its way. A job
// that fails part-way (a full disk) is taken back off a regular file, so the retry does not
// leave the part of a form in front of the whole one.
bool appendToFile(const std::string& path, std::string_view data) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat before {};
    const bool regular = ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
    const bool written = writeAll(fd, data);
    const bool takenBack = written || !regular || ::ftruncate(fd, before.st_size) == 0;
    const bool closed = ::close(fd) == 0;
    return written && takenBack && closed;
}

// A command that stops reading must not end the program with SIGPIPE: the signal is
// blocked while the job is written, and one that came is taken back before unblocking.
class SigpipeBlock {
  public:
    SigpipeBlock() {
        sigemptyset(&pipeSet_);
        sigaddset(&pipeSet_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipeSet_, &previous_);
    }
    ~SigpipeBlock() {
        if (!alreadyPending_) {
            const timespec none{0, 0};
            while (sigtimedwait(&pipeSet_, nullptr, &none) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SigpipeBlock(const SigpipeBlock&) = delete;
    SigpipeBlock& operator=(const SigpipeBlock&) = delete;

  private:
    sigset_t pipeSet_{};
    sigset_t previous_{};
    bool alreadyPending_ = false;
};

class SpawnSetup {
  public:
    SpawnSetup(int inputFd) {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_adddup2(&actions_, inputFd, STDIN_FILENO);
        posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_init(&attributes_);
        // The child starts with the signals a program expects, whatever the terminal
        // back-end has blocked or ignored.
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGQUIT);
        sigaddset(&defaults, SIGTSTP);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

  private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
};

}  // namespace

PrinterEncoding PrinterSettings::effectiveEncoding() const {
    if (encoding) return *encoding;
    return kind == Kind::kSpooler ? PrinterEncoding::kUtf8 : PrinterEncoding::kCp437;
}

std::string encodePrintJob(std::string_view cp437Bytes, PrinterEncoding encoding) {
    if (encoding == PrinterEncoding::kCp437) return std::string(cp437Bytes);
    std::string out;
    out.reserve(cp437Bytes.size());
    for (char ch : cp437Bytes) {
        const auto byte = static_cast<std::uint8_t>(ch);
        // Below 0x80 a printer reads ASCII and its controls, not the screen's glyphs.
        if (byte < 0x80) {
            out += ch;
        } else {
            appendUtf8(out, cp437ToUnicode(byte));
        }
    }
    return out;
}

std::optional<std::filesystem::path> findOnPath(std::string_view name, std::string_view path) {
    while (true) {
        const std::size_t colon = path.find(':');
        const std::string_view dir = path.substr(0, colon);
        // An empty entry is the current directory, which is the catalog's: not searched.
        if (!dir.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(dir) / name;
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        if (colon == std::string_view::npos) return std::nullopt;
        path.remove_prefix(colon + 1);
    }
}

bool runWithInput(const std::vector<std::string>& argv, std::string_view input) {
    if (argv.empty()) return false;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    int spawned = 0;
    {
        SpawnSetup setup(fds[0]);
        spawned = posix_spawn(&pid, argv[0].c_str(), setup.actions(), setup.attributes(),
                              args.data(), environ);
    }
    ::close(fds[0]);
    if (spawned != 0) {
        ::close(fds[1]);
        return false;
    }
    bool written = false;
    {
        SigpipeBlock block;
        written = writeAll(fds[1], input);
        ::close(fds[1]);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Printer::Printer(PrinterSettings settings) : settings_(std::move(settings)) {}

bool Printer::print(std::string_view cp437Bytes) const {
    const std::string job = encodePrintJob(cp437Bytes, settings_.effectiveEncoding());
    switch (settings_.kind) {
        case PrinterSettings::Kind::kFile:
            return appendToFile(settings_.target, job);
        case PrinterSettings::Kind::kCommand:
            // The command is the user's own, from the command line; the printed text
            // reaches it only on its standard input, never as shell words.
            return runWithInput({"/bin/sh", "-c", settings_.target}, job);
        case PrinterSettings::Kind::kSpooler: {
            const char* path = std::getenv("PATH");
            const auto lp = findOnPath("lp", path ? path : "");
            return lp && runWithInput({lp->string()}, job);
        }
    }
    return false;
}

void PrintJob::writeLine(std::string_view text) {
    bytes_ += text;
    bytes_ += "\r\n";
}

bool isPrinterDevice(std::string_view name) { return sameIgnoringCase(name, kPrinterDevice); }

}  // namespace kestravon::console
