#include "console/print_inbox.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>

#include "console/print_handover.h"

namespace kestravon::console {

namespace {

constexpr int kFileMode = 0640;
// Names already taken, by other programs on this host with our process id (an earlier
// run) or by hand, are passed over; past this many something else is wrong.
constexpr int kNameTries = 100;

// The host as a name can hold it: nothing that would make a path or hide the file.
std::string HostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "host";
    std::string safe;
    for (const char* c = name; *c != '\0'; ++c) {
        const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                           (*c >= '0' && *c <= '9') || *c == '.' || *c == '-' || *c == '_';
        safe += plain ? *c : '_';
    }
    return safe;
}

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    // Closes now; false when the close reports a failure.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// While a printout stands only under its temporary name, a signal that would end the
// program (its terminal hung up, SIGTERM) waits: acted on then, it would leave the
// temporary file behind. It is acted on a moment later, once the printout has its name.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld() {
        sigset_t ending;
        sigemptyset(&ending);
        for (int signal : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) sigaddset(&ending, signal);
        ::pthread_sigmask(SIG_BLOCK, &ending, &previous_);
    }
    ~EndingSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t previous_{};
};

enum class Published { kDone, kNameTaken, kFailed };

// Gives the temporary file its name, never over a file already there.
Published Publish(int dir, const std::string& temporary, const std::string& name) {
    if (::renameat2(dir, temporary.c_str(), dir, name.c_str(), RENAME_NOREPLACE) == 0) {
        return Published::kDone;
    }
    if (errno == EEXIST) return Published::kNameTaken;
    if (errno != EINVAL && errno != ENOSYS) return Published::kFailed;
    // A file system that cannot rename without replacing (NFS): a link cannot replace
    // either, and the temporary name then goes.
    if (::linkat(dir, temporary.c_str(), dir, name.c_str(), 0) != 0) {
        return errno == EEXIST ? Published::kNameTaken : Published::kFailed;
    }
    ::unlinkat(dir, temporary.c_str(), 0);
    return Published::kDone;
}

// The job whole and on the disk under the temporary name, or false with nothing left and
// the reason in failure.
bool WriteTemporary(int dir, const std::string& temporary, int fd, std::string_view job,
                    std::string& failure) {
    Fd file(fd);
    std::string_view rest = job;
    if (WriteWhatFits(file.Get(), rest) != WriteResult::kAll) {
        failure = SystemReason("cannot write " + temporary, errno);
    } else if (::fsync(file.Get()) != 0) {
        failure = SystemReason("cannot put " + temporary + " on the disk", errno);
    }
    const bool closed = file.Close();
    if (closed && failure.empty()) return true;
    if (failure.empty()) failure = SystemReason("cannot close " + temporary, errno);
    ::unlinkat(dir, temporary.c_str(), 0);
    return false;
}

}  // namespace

std::string InboxFileName(std::time_t when, std::string_view host, long pid,
                          std::uint32_t sequence) {
    std::tm utc{};
    ::gmtime_r(&when, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    char tail[48];
    std::snprintf(tail, sizeof tail, "-%ld-%04u", pid, static_cast<unsigned>(sequence));
    return std::string(stamp) + "-" + std::string(host) + tail + std::string(kInboxSuffix);
}

std::string InboxTemporaryName(std::string_view name) { return "." + std::string(name) + ".tmp"; }

bool PrintIntoInbox(const std::string& dir, std::string_view job, std::time_t when,
                    std::uint32_t& sequence, std::string& failure) {
    failure.clear();
    Fd directory(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() < 0) {
        failure = SystemReason("cannot open the folder", errno);
        return false;
    }
    const std::string host = HostName();
    for (int tries = 0; tries < kNameTries; ++tries) {
        const std::string name =
            InboxFileName(when, host, static_cast<long>(::getpid()), ++sequence);
        const std::string temporary = InboxTemporaryName(name);
        std::optional<EndingSignalsHeld> held(std::in_place);
        const int fd = ::openat(directory.Get(), temporary.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kFileMode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            failure = SystemReason("cannot make " + temporary, errno);
            return false;
        }
        if (!WriteTemporary(directory.Get(), temporary, fd, job, failure)) return false;
        const Published published = Publish(directory.Get(), temporary, name);
        const int publishError = errno;
        if (published != Published::kDone) ::unlinkat(directory.Get(), temporary.c_str(), 0);
        held.reset();
        switch (published) {
            case Published::kDone:
                // The printout already stands whole under its name: a directory that cannot
                // be put on the disk now does not make it unprinted (a retry would make two).
                ::fsync(directory.Get());
                return true;
            case Published::kNameTaken:
                continue;
            case Published::kFailed:
                failure = SystemReason("cannot name the printout " + name, publishError);
                return false;
        }
    }
    failure = "no free name for a printout after " + std::to_string(kNameTries) + " tries";
    return false;
}

}  // namespace kestravon::console
