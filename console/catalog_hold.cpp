#include "console/catalog_hold.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

namespace kestravon::console {

namespace {

// A directory that is still changing after this many tries is reported; the pauses
// between them double from 2 ms to about 4 s in all, far longer than any publish or
// upgrade takes to put a release in place.
constexpr int kAttempts = 12;
constexpr auto kFirstPause = std::chrono::milliseconds(2);
// Descriptors left for everything else a program opens (the terminal, a printout, a
// print command's pipes, libraries).
constexpr std::size_t kSpareDescriptors = 64;
// Each program locks one byte of its own among these, from its process id on: programs of
// one process (tests), or of other pid namespaces with the same id, are counted apart.
constexpr off_t kBytesPerProcess = 16;

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const struct stat& info) { return {info.st_dev, info.st_ino}; }

std::optional<Identity> IdentityAt(int dirFd, const std::string& name) {
    struct stat info {};
    if (::fstatat(dirFd, name.c_str(), &info, 0) != 0) return std::nullopt;
    return IdentityOf(info);
}

struct Entry {
    std::string name;
    bool regular = false;  // known from the listing to be a regular file (not a link)
    bool operator==(const Entry& other) const { return name == other.name; }
};

// The entries of the directory, in name order; nullopt when it cannot be read.
std::optional<std::vector<Entry>> ListEntries(int dirFd) {
    const int copy = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return std::nullopt;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return std::nullopt;
    }
    ::rewinddir(dir);  // the copy shares the position of the listing before
    std::vector<Entry> entries;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") entries.push_back(Entry{name, entry->d_type == DT_REG});
    }
    const bool failed = errno != 0;
    ::closedir(dir);
    if (failed) return std::nullopt;
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

void TakeHoldLock(int dirFd) {
    const off_t base = static_cast<off_t>(::getpid()) * kBytesPerProcess;
    for (off_t byte = base; byte < base + kBytesPerProcess; ++byte) {
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = byte;
        probe.l_len = 1;
        if (::fcntl(dirFd, F_OFD_GETLK, &probe) != 0) return;
        if (probe.l_type != F_UNLCK) continue;
        struct flock shared {};
        shared.l_type = F_RDLCK;
        shared.l_whence = SEEK_SET;
        shared.l_start = byte;
        shared.l_len = 1;
        // A file system without locks still serves the catalog: only publish cannot see
        // the hold, and the files held stay readable even once removed.
        (void)::fcntl(dirFd, F_OFD_SETLK, &shared);
        return;
    }
}

std::string ErrorText(int error) { return std::generic_category().message(error); }

// Raises the soft limit of open files to what holding `files` needs, where the hard limit
// allows; the problem when it does not.
std::optional<std::string> MakeRoomFor(std::size_t files, const std::string& shown) {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return std::nullopt;
    const rlim_t needed = static_cast<rlim_t>(files + kSpareDescriptors);
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed) return std::nullopt;
    const rlim_t most = limit.rlim_max == RLIM_INFINITY ? needed : limit.rlim_max;
    limit.rlim_cur = std::min(needed, most);
    (void)::setrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur >= needed) return std::nullopt;
    return "the catalog directory " + shown + " holds " + std::to_string(files) +
           " files, more than a program may keep open here (" + std::to_string(most) +
           " open files, less " + std::to_string(kSpareDescriptors) +
           " for the rest; see ulimit -n)";
}

enum class Outcome { kHeld, kChanged, kFailed };

struct Attempt {
    Outcome outcome = Outcome::kFailed;
    std::string problem;
    FileDescriptor dir;
    std::vector<HeldFile> files;
};

Attempt Changed() { return Attempt{Outcome::kChanged, {}, {}, {}}; }
Attempt Failed(std::string problem) {
    return Attempt{Outcome::kFailed, std::move(problem), {}, {}};
}

// What the link at path says, or nullopt when path is no link.
std::optional<std::string> LinkText(const std::filesystem::path& path) {
    std::error_code error;
    auto text = std::filesystem::read_symlink(path, error);
    if (error) return std::nullopt;
    return text.string();
}

Attempt TryToHold(const std::filesystem::path& root, const std::string& shown) {
    const auto linkBefore = LinkText(root);
    FileDescriptor dir(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) {
        const int openError = errno;
        if (openError == ENOENT) {
            // A link flipped to a new release, the one it led to removed, between our
            // reading it and opening what it led to: the catalog is there, try again.
            if (linkBefore && LinkText(root) != linkBefore) return Changed();
            return Failed("the catalog directory " + shown + " does not exist");
        }
        return Failed("the catalog directory " + shown +
                      " cannot be read: " + ErrorText(openError));
    }
    // The lock first: a publish that looks after this sees the release in use, and one
    // that looked before and removes it makes the files below go missing, and us try again.
    TakeHoldLock(dir.Get());
    const auto entries = ListEntries(dir.Get());
    if (!entries) {
        return Failed("the catalog directory " + shown + " cannot be read: " + ErrorText(errno));
    }
    if (auto problem = MakeRoomFor(entries->size(), shown)) return Failed(std::move(*problem));

    std::vector<HeldFile> files;
    std::vector<Identity> identities;
    for (const Entry& entry : *entries) {
        const std::string& name = entry.name;
        // What the listing does not say is a file (a link, a file system that does not say)
        // is looked at before it is opened: a FIFO or a device is never opened.
        struct stat info {};
        if (!entry.regular && ::fstatat(dir.Get(), name.c_str(), &info, 0) != 0) {
            struct stat link {};
            const bool gone = errno == ENOENT &&
                              ::fstatat(dir.Get(), name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0;
            if (gone) return Changed();
            continue;  // a link that leads nowhere is no file, as for a name looked up
        }
        if (!entry.regular && !S_ISREG(info.st_mode)) continue;
        // Not blocking: what was a file a moment ago may be a FIFO by now.
        FileDescriptor fd(
            ::openat(dir.Get(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (!fd.Valid()) {
            if (errno == ENOENT) return Changed();
            if (errno == EMFILE || errno == ENFILE) {
                return Failed("the catalog directory " + shown + " holds more files than " +
                              "a program may keep open here: " + ErrorText(errno));
            }
            // There but not readable: found, and reported as such when it is opened.
            if (entry.regular && ::fstatat(dir.Get(), name.c_str(), &info, 0) != 0) {
                return Changed();
            }
            files.push_back(HeldFile{name, nullptr});
            identities.push_back(IdentityOf(info));
            continue;
        }
        struct stat opened {};
        if (::fstat(fd.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            (!entry.regular && IdentityOf(opened) != IdentityOf(info))) {
            return Changed();
        }
        files.push_back(HeldFile{name, std::make_shared<const ReadOnlyFile>(std::move(fd))});
        identities.push_back(IdentityOf(opened));
    }

    // One whole only if nothing moved while the files were opened.
    const auto again = ListEntries(dir.Get());
    if (!again || *again != *entries) return Changed();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (IdentityAt(dir.Get(), files[i].name) != identities[i]) return Changed();
    }
    struct stat held {};
    struct stat path {};
    if (::fstat(dir.Get(), &held) != 0 || ::stat(root.c_str(), &path) != 0 ||
        IdentityOf(held) != IdentityOf(path)) {
        return Changed();
    }
    return Attempt{Outcome::kHeld, {}, std::move(dir), std::move(files)};
}

std::filesystem::path ResolvedPath(int dirFd, const std::filesystem::path& root) {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(dirFd), error);
    if (!error && path.is_absolute()) return path;
    path = std::filesystem::canonical(root, error);
    return error ? root : path;
}

}  // namespace

std::variant<CatalogHold, std::string> CatalogHold::Take(const std::filesystem::path& root) {
    const std::string shown = root.string();
    auto pause = kFirstPause;
    for (int attempt = 1;; ++attempt) {
        Attempt tried = TryToHold(root, shown);
        if (tried.outcome == Outcome::kHeld) {
            auto release = ResolvedPath(tried.dir.Get(), root);
            return CatalogHold(std::move(tried.dir), std::move(release), std::move(tried.files));
        }
        if (tried.outcome == Outcome::kFailed) return std::move(tried.problem);
        if (attempt == kAttempts) break;
        std::this_thread::sleep_for(pause);
        pause *= 2;
    }
    return "the catalog directory " + shown + " kept changing while it was being opened (" +
           std::to_string(kAttempts) + " tries); try again once it is in place";
}

std::optional<int> CountHolders(const std::filesystem::path& dir) {
    const FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid()) return std::nullopt;
    // Each lock found splits the range it was looked for in: the kernel names one
    // conflicting lock, not necessarily the first.
    struct Range {
        off_t from;
        off_t length;  // 0: to the end
    };
    std::vector<Range> ranges{{0, 0}};
    int holders = 0;
    while (!ranges.empty()) {
        const Range range = ranges.back();
        ranges.pop_back();
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = range.from;
        probe.l_len = range.length;
        if (::fcntl(fd.Get(), F_OFD_GETLK, &probe) != 0) return std::nullopt;
        if (probe.l_type == F_UNLCK) continue;
        ++holders;
        if (probe.l_start > range.from) ranges.push_back({range.from, probe.l_start - range.from});
        if (probe.l_len == 0) continue;
        const off_t after = probe.l_start + probe.l_len;
        if (range.length == 0) {
            ranges.push_back({after, 0});
        } else if (after < range.from + range.length) {
            ranges.push_back({after, range.from + range.length - after});
        }
    }
    return holders;
}

}  // namespace kestravon::console
