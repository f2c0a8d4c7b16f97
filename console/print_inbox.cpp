#include "console/print_inbox.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "console/print_handover.h"

namespace kestravon::console {

namespace {

constexpr int kFileMode = 0640;
// Names already taken, by other programs on this host with our process id (an earlier
// run) or by hand, are passed over; past this many something else is wrong.
constexpr int kNameTries = 100;

// The host as a name can hold it: nothing that would make a path or hide the file.
std::string hostName() {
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
    int get() const { return fd_; }
    // Closes now; false when the close reports a failure.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

enum class Published { kDone, kNameTaken, kFailed };

// Gives the temporary file its name, never over a file already there.
Published publish(int dir, const std::string& temporary, const std::string& name) {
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

// The job whole and on the disk under the temporary name, or false with nothing left.
bool writeTemporary(int dir, const std::string& temporary, int fd, std::string_view job) {
    Fd file(fd);
    std::string_view rest = job;
    const bool written =
        writeWhatFits(file.get(), rest) == WriteResult::kAll && ::fsync(file.get()) == 0;
    const bool closed = file.close();
    if (written && closed) return true;
    ::unlinkat(dir, temporary.c_str(), 0);
    return false;
}

}  // namespace

std::string inboxFileName(std::time_t when, std::string_view host, long pid,
                          std::uint32_t sequence) {
    std::tm utc{};
    ::gmtime_r(&when, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    char tail[48];
    std::snprintf(tail, sizeof tail, "-%ld-%04u", pid, static_cast<unsigned>(sequence));
    return std::string(stamp) + "-" + std::string(host) + tail + std::string(kInboxSuffix);
}

std::string inboxTemporaryName(std::string_view name) { return "." + std::string(name) + ".tmp"; }

bool printIntoInbox(const std::string& dir, std::string_view job, std::time_t when,
                    std::uint32_t& sequence) {
    Fd directory(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0) return false;
    const std::string host = hostName();
    for (int tries = 0; tries < kNameTries; ++tries) {
        const std::string name =
            inboxFileName(when, host, static_cast<long>(::getpid()), ++sequence);
        const std::string temporary = inboxTemporaryName(name);
        const int fd = ::openat(directory.get(), temporary.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kFileMode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        if (!writeTemporary(directory.get(), temporary, fd, job)) return false;
        switch (publish(directory.get(), temporary, name)) {
            case Published::kDone:
                // The printout already stands whole under its name: a directory that cannot
                // be put on the disk now does not make it unprinted (a retry would make two).
                ::fsync(directory.get());
                return true;
            case Published::kNameTaken:
                ::unlinkat(directory.get(), temporary.c_str(), 0);
                continue;
            case Published::kFailed:
                ::unlinkat(directory.get(), temporary.c_str(), 0);
                return false;
        }
    }
    return false;
}

}  // namespace kestravon::console
