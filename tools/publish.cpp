/*
 * Turns catalog sources, or a catalog already built, into a numbered read-only folder and moves a
 * symbolic link onto it, while programs go on reading the older folders. A publish loads all the
 * files into memory, takes the folder's lock, writes them under a hidden name, checks what it
 * wrote, renames it into place, moves the link and then prunes. Choosing a number, writing and
 * removing all rely on that lock being held, whereas listing takes none. The dot in front of a
 * name keeps unfinished folders out of the listing and the pruning count, and lets the clean-up
 * find them again.
 */
#include "tools/publish.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "console/catalog_hold.h"
#include "console/file_descriptor.h"
#include "console/files.h"
#include "console/text_helpers.h"
#include "shell/catalog_files.h"
#include "shell/catalog_location.h"
#include "shell/message_text.h"
#include "tools/build_catalog.h"
#include "tools/check_catalog.h"
#include "tools/source_files.h"

namespace kestravon::tools {

namespace fs = std::filesystem;
using console::FileDescriptor;

namespace {

// Every account that serves the catalog reads it, whatever the publisher's umask; a
// release is never written again once in place.
constexpr mode_t kFolderMode = 0755;
constexpr mode_t kReleaseFileMode = 0444;
// Both suffixes follow a dot and the release's name, as in .0007-20261225T214105Z.partial.
// LeftOverNames knows its folders by that shape, so folders made under a former suffix would no
// longer be found after a change here.
constexpr std::string_view kPartialSuffix = ".partial";
constexpr std::string_view kRemovingSuffix = ".removing";

// Reads errno at the moment of the call, so a system call made between the failure and this one
// can change the message.
std::string ErrnoText() { return std::generic_category().message(errno); }

// Syncing files does not promise that their names in the folder reach the disk; syncing the folder
// does. It therefore follows the renames that put a release and the link in place.
bool SyncFolder(const fs::path& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.Valid() && ::fsync(fd.Get()) == 0;
}

// The umask cuts the mode given to mkdir (077 would turn 0755 into 0700), so chmod sets it again.
// When the folder exists already, mkdir fails with EEXIST and the chmod is not reached, which
// leaves both that folder's mode and errno as they were.
bool MakeFolder(const fs::path& folder) {
    return ::mkdir(folder.c_str(), kFolderMode) == 0 && ::chmod(folder.c_str(), kFolderMode) == 0;
}

// The same, where another publish may be making it at the same moment.
bool HaveFolder(const fs::path& folder) {
    std::error_code error;
    // EEXIST also comes back when a plain file has the name, so the type is looked at before the
    // folder counts as there.
    return MakeFolder(folder) || (errno == EEXIST && fs::is_directory(folder, error));
}

// A release is a folder whose name begins with a digit (0007-20261225T214105Z, or the
// package's 1.0.0); whatever else the folder holds is left alone.
bool IsReleaseName(std::string_view name) {
    // The cast is needed because isdigit is undefined for negative values, which a char above 127
    // becomes where char is signed.
    return !name.empty() && std::isdigit(static_cast<unsigned char>(name[0]));
}

// The releases in place (not the hidden folders of a publish or a removal under way), oldest
// first: by their numbers, and names such as 1.0.0 as versions.
std::vector<std::string> ReleaseNames(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code forms the walk does not throw: a folder that cannot be opened gives an
    // empty list, and a failure midway gives the names read so far.
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // symlink_status looks at the entry itself, so a link whose name begins with a digit is
        // not taken for a release, even when it leads to a folder.
        if (IsReleaseName(name) && it->symlink_status(error).type() == fs::file_type::directory)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // strverscmp compares runs of digits as numbers, so 1.9.0 comes before 1.10.0, which a
        // plain string comparison would turn round. Prune counts the newest from the end of this
        // order.
        return ::strverscmp(a.c_str(), b.c_str()) < 0;
    });
    return names;
}

// What publishes and removals cut short left behind.
std::vector<std::string> LeftOverNames(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The dot comes off before the digit test, so .0007-20261225T214105Z.partial passes. Other
        // hidden entries, whose second character is not a digit, do not.
        const bool ours = name.size() > 1 && name[0] == '.' && IsReleaseName(name.substr(1)) &&
                          (name.ends_with(kPartialSuffix) || name.ends_with(kRemovingSuffix));
        if (ours && it->symlink_status(error).type() == fs::file_type::directory)
            names.push_back(name);
    }
    return names;
}

// The release `current` leads to, when it leads to one in the folder.
std::optional<std::string> CurrentName(const fs::path& dir) {
    std::error_code error;
    const fs::path link = dir / shell::kCurrentReleaseName;
    // Fails when there is no such entry or when it is not a link; both mean that no release is
    // current.
    const fs::path target = fs::read_symlink(link, error);
    if (error) return std::nullopt;
    const std::string name = target.filename().string();
    // The last part of the target is not enough, since a link into some other folder could end in
    // the same name. equivalent compares the two folders themselves, and it also reports an error
    // for a link that leads nowhere.
    if (!IsReleaseName(name) || !fs::equivalent(link, dir / name, error) || error)
        return std::nullopt;
    return name;
}

// The next release's name: one more than the highest number in use, and the time in UTC.
std::string NextReleaseName(const fs::path& dir) {
    unsigned long highest = 0;
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        // Hidden folders count as well, so a number taken by an unfinished publish is not given
        // out twice: beside 0007-... and .0008-....partial the next number is 9.
        if (name.starts_with(".")) name.erase(0, 1);
        const std::size_t digits = name.find_first_not_of("0123456789");
        // Only digits followed by a dash make a number of this scheme. In 1.0.0 the digits end at
        // a dot, so it is passed over, and a folder holding nothing else starts at 0001.
        if (digits == 0 || digits == std::string::npos || name[digits] != '-') continue;
        // A number too long for us is no release of ours: passed over, not thrown.
        unsigned long number = 0;
        if (std::from_chars(name.data(), name.data() + digits, number).ec != std::errc()) {
            continue;
        }
        highest = std::max(highest, number);
    }
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    char name[64];
    // Four digits are the least, not the most: 7 gives 0008-..., while 9999 gives 10000-.... Even
    // the largest 64-bit number with the stamp fits well within the 64 characters.
    std::snprintf(name, sizeof name, "%04lu-%s", highest + 1, stamp);
    return name;
}

// Reads through the file already held, not by its path. A read that brings fewer bytes than the
// size promised counts as a failure, so a shortened file is not taken for a whole one.
std::optional<std::string> ReadHeld(const console::CatalogFile& file) {
    const auto size = file.file->Size();
    if (!size) return std::nullopt;
    std::string bytes(*size, '\0');
    const auto got = file.file->ReadAt(
        0, std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
    if (!got || *got != bytes.size()) return std::nullopt;
    return bytes;
}

// The files of the release: the catalog in src, as a program would read it, or the
// sources there compiled.
std::optional<FileTree> ReleaseFiles(const fs::path& src, sources::Diagnostics& diagnostics) {
    std::error_code error;
    if (!fs::is_directory(src, error)) {
        diagnostics.Error(src.string(), "", "is not a folder of catalog sources or a catalog");
        return std::nullopt;
    }
    auto held = shell::HoldCatalog(src.string());
    // src is taken as a finished catalog only when it holds the menu file; otherwise it is
    // compiled as sources. The pointer leads into `held`, which must outlive the loop below.
    if (const auto* catalog = std::get_if<console::CatalogDir>(&held);
        catalog && catalog->Find(shell::kMenuFileName)) {
        FileTree files;
        for (const std::string& name : catalog->Names()) {
            const auto file = catalog->Open(name);
            auto bytes = file ? ReadHeld(*file) : std::nullopt;
            // One unreadable file refuses the whole catalog, because a release with a file left
            // out would look complete.
            if (!bytes) {
                diagnostics.Error((catalog->Root() / name).string(), "", "cannot be read");
                return std::nullopt;
            }
            files.emplace(name, std::move(*bytes));
        }
        return files;
    }
    FileTree files = CompileCatalog(src, diagnostics);
    // Errors discard whatever was compiled. An empty tree without errors means that nothing in the
    // folder was recognised, so it needs a message of its own.
    if (diagnostics.HasErrors()) return std::nullopt;
    if (files.empty()) {
        diagnostics.Error(src.string(), "",
                          "holds neither a catalog (ts.mnu, ...) nor catalog sources "
                          "(menus.toml, series.toml, ...)");
        return std::nullopt;
    }
    return files;
}

// write may take only part of what it is given, so each round goes on from where the last one
// stopped: if 4096 of 10000 bytes went out, the next call offers the remaining 5904. A signal
// leads to another try, while a result of 0 ends the loop as a failure instead of spinning. Empty
// contents succeed without a write.
bool WriteWhole(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Every file written and put on the disk, then the folder. The disk is asked to take each
// file as it is written and waited for only after the last, so the files' waits overlap
// instead of adding up.
bool WriteRelease(const fs::path& folder, const FileTree& files,
                  sources::Diagnostics& diagnostics) {
    // mkdir refuses a name that exists, so the files go only into a folder made just now.
    if (!MakeFolder(folder)) {
        diagnostics.Error(folder.string(), "", "cannot be made: " + ErrnoText());
        return false;
    }
    const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) {
        diagnostics.Error(folder.string(), "", "cannot be opened: " + ErrnoText());
        return false;
    }
    // The descriptors stay open past the first loop because the second one needs them for fsync;
    // it closes them one by one.
    std::vector<std::pair<std::string, FileDescriptor>> written;
    for (const auto& [name, bytes] : files) {
        // O_EXCL refuses any existing name, a link included. No subfolders are made here, so the
        // names must be plain file names. The read-only mode governs later opens, and this
        // descriptor can still write.
        FileDescriptor fd(::openat(dir.Get(), name.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                   kReleaseFileMode));
        // fchmod restores the read bits that the umask may have taken away at creation.
        if (!fd.Valid() || !WriteWhole(fd.Get(), bytes) ||
            ::fchmod(fd.Get(), kReleaseFileMode) != 0) {
            diagnostics.Error((folder / name).string(), "", "cannot be written: " + ErrnoText());
            return false;
        }
        (void)::sync_file_range(fd.Get(), 0, 0, SYNC_FILE_RANGE_WRITE);
        written.emplace_back(name, std::move(fd));
    }
    for (auto& [name, fd] : written) {
        // This is the wait that counts: sync_file_range only starts the writing and gives no
        // promise about the file's size or other metadata.
        if (::fsync(fd.Get()) != 0) {
            diagnostics.Error((folder / name).string(), "",
                              "cannot be put on the disk: " + ErrnoText());
            return false;
        }
        fd.Reset();
    }
    // The files' names belong to the folder, which needs its own fsync before the release is
    // renamed into place.
    if (::fsync(dir.Get()) != 0) {
        diagnostics.Error(folder.string(), "", "cannot be put on the disk: " + ErrnoText());
        return false;
    }
    return true;
}

// `current` made anew under a temporary name and renamed over the old link.
bool PointCurrentAt(const fs::path& dir, const std::string& release,
                    sources::Diagnostics& diagnostics) {
    const fs::path link = dir / shell::kCurrentReleaseName;
    // The process number keeps the name apart from those of other running publishers.
    // RemoveLeftOvers looks for the part before it, so the two must change together.
    const fs::path temporary =
        dir / ("." + std::string(shell::kCurrentReleaseName) + "." + std::to_string(::getpid()));
    // The target is the bare release name, relative to the link's own folder, so the link still
    // works after the whole folder is moved or mounted elsewhere.
    const std::string& target = release;
    ::unlink(temporary.c_str());
    // symlink cannot replace an existing name, but rename can, in one step, so there is no moment
    // without a link. The unlink before it clears a name left by an earlier process with the same
    // number, on which symlink would fail.
    if (::symlink(target.c_str(), temporary.c_str()) != 0 ||
        ::rename(temporary.c_str(), link.c_str()) != 0) {
        diagnostics.Error(link.string(), "", "cannot be pointed at " + target + ": " + ErrnoText());
        ::unlink(temporary.c_str());
        return false;
    }
    if (!SyncFolder(dir)) {
        diagnostics.Error(dir.string(), "", "cannot be put on the disk: " + ErrnoText());
        return false;
    }
    return true;
}

// One publish or prune at a time in a folder of releases; the next waits.
class FolderLock {
  public:
    // Locks the folder itself, so no lock file is needed. The kernel drops the lock when its last
    // descriptor closes, at the latest when the process ends, so a publisher that dies does not
    // block the next one. After a failure Locked() is false and errno tells the caller why.
    FolderLock(const fs::path& dir, std::ostream& report)
        : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (!fd_.Valid()) return;
        // The first try does not wait, which leaves room to tell the user before the blocking
        // call. Any error other than the lock being taken ends the attempt.
        if (::flock(fd_.Get(), LOCK_EX | LOCK_NB) == 0) {
            locked_ = true;
            return;
        }
        if (errno != EWOULDBLOCK) return;
        report << "waiting for another publish into " << dir.string() << " to finish\n"
               << std::flush;
        while (!locked_) {
            if (::flock(fd_.Get(), LOCK_EX) == 0) {
                // Only a signal leads to another round; other errors leave the lock untaken.
                locked_ = true;
            } else if (errno != EINTR) {
                return;
            }
        }
    }
    bool Locked() const { return locked_; }

  private:
    FileDescriptor fd_;
    bool locked_ = false;
};

// The folder of releases ready to take one: made when it is not there (its parent must
// be); refused when it is something else.
bool PrepareFolder(const fs::path& dir, sources::Diagnostics& diagnostics) {
    std::error_code error;
    if (!fs::exists(dir, error) && !HaveFolder(dir)) {
        diagnostics.Error(dir.string(), "", "cannot be made: " + ErrnoText());
        return false;
    }
    if (!fs::is_directory(dir, error)) {
        diagnostics.Error(dir.string(), "", "is not a folder");
        return false;
    }
    // Finding the menu file directly in the folder means that it is itself a catalog, and releases
    // would end up among its files.
    if (console::CatalogDir(dir).Find(shell::kMenuFileName)) {
        diagnostics.Error(dir.string(), "",
                          "is a catalog, not a folder of releases: publish into a folder of "
                          "its own (new or empty) and read DIR/current");
        return false;
    }
    // symlink_status does not follow the link, so one that leads nowhere still passes and can be
    // replaced. A plain file is refused here because the later rename would silently overwrite it.
    const auto link = fs::symlink_status(dir / shell::kCurrentReleaseName, error);
    if (fs::exists(link) && !fs::is_symlink(link)) {
        diagnostics.Error((dir / shell::kCurrentReleaseName).string(), "",
                          "is not a link: publish keeps its own link there; move it away");
        return false;
    }
    return true;
}

// Put aside first, so that no program can start on it, then counted: a program that held it
// before is seen, and one that opened it meanwhile finds it gone and tries again.
void RemoveUnlessHeld(const fs::path& dir, const std::string& name, std::ostream& report,
                      sources::Diagnostics& diagnostics) {
    const fs::path release = dir / name;
    // If the process stops after this rename, the suffix lets the next prune find the folder and
    // finish the work.
    const fs::path aside = dir / ("." + name + std::string(kRemovingSuffix));
    std::error_code error;
    fs::rename(release, aside, error);
    if (error) {
        diagnostics.Warning(release.string(), "", "cannot be removed: " + error.message());
        return;
    }
    const auto holders = console::CountHolders(aside);
    // An empty count means that it cannot be told, which is treated like a held release: it goes
    // back to its name.
    if (holders && *holders == 0) {
        fs::remove_all(aside, error);
        if (error) {
            diagnostics.Warning(release.string(), "", "cannot be removed: " + error.message());
        } else {
            report << "removed " << release.string() << ": no program held it\n";
        }
        return;
    }
    fs::rename(aside, release, error);
    if (!holders) {
        diagnostics.Warning(release.string(), "",
                            "kept: whether programs hold it cannot be told here");
    } else {
        report << "kept " << release.string() << ": still read by "
               << shell::Counted(*holders, "program") << "\n";
    }
}

// Needs the folder's lock, since the .partial folder of a publish under way has the same kind of
// name as an abandoned one.
void RemoveLeftOvers(const fs::path& dir, std::ostream& report, sources::Diagnostics& diagnostics) {
    // A link made for `current` but never renamed over it (the folder's lock is held: no
    // other publish is making one now).
    const std::string linkPrefix = "." + std::string(shell::kCurrentReleaseName) + ".";
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().starts_with(linkPrefix) && it->is_symlink(error)) {
            fs::remove(it->path(), error);
        }
    }
    for (const std::string& name : LeftOverNames(dir)) {
        const fs::path folder = dir / name;
        // A count that cannot be had is taken as one holder, so the folder stays for a later run.
        if (console::CountHolders(folder).value_or(1) != 0) continue;
        fs::remove_all(folder, error);
        if (error) {
            diagnostics.Warning(folder.string(), "", "cannot be removed: " + error.message());
        } else {
            report << "removed " << folder.string() << ", left by a publish cut short\n";
        }
    }
}

void Prune(const fs::path& dir, int keep, std::ostream& report, sources::Diagnostics& diagnostics) {
    RemoveLeftOvers(dir, report, diagnostics);
    const auto names = ReleaseNames(dir);
    const auto current = CurrentName(dir);
    // Zero and negative values count as 1. Without the floor, a negative number would become a
    // huge one in the conversion to size_t.
    const std::size_t kept = static_cast<std::size_t>(std::max(keep, 1));
    // Adding to i avoids subtracting below zero in unsigned numbers when there are fewer names
    // than `kept`. With five releases and three kept, only indexes 0 and 1 are looked at; with
    // two, none are.
    for (std::size_t i = 0; i + kept < names.size(); ++i) {
        // A current release older than the kept ones is spared on top of them: if it is the oldest
        // of five and three are kept, only index 1 is tried. With no current release the
        // comparison spares nothing.
        if (names[i] != current) RemoveUnlessHeld(dir, names[i], report, diagnostics);
    }
}

bool IsFolderOfReleases(const fs::path& dir, sources::Diagnostics& diagnostics) {
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        diagnostics.Error(dir.string(), "", "is not a folder of releases");
        return false;
    }
    return true;
}

}  // namespace

bool PublishCatalog(const fs::path& src, const fs::path& dir, int keep, std::ostream& report,
                    sources::Diagnostics& diagnostics) {
    // Compiling and reading come before the lock, so other publishers do not wait for them, and a
    // failure here leaves the target folder untouched. Since the contents are now in memory, src
    // may even be a release that the prune below removes.
    const auto files = ReleaseFiles(src, diagnostics);
    if (!files || !PrepareFolder(dir, diagnostics)) return false;
    // Held until the function returns, so the choice of number, the link and the prune belong to
    // one publish. PrepareFolder has to come first, because the lock opens the folder.
    const FolderLock lock(dir, report);
    if (!lock.Locked()) {
        diagnostics.Error(dir.string(), "", "cannot be locked for publishing: " + ErrnoText());
        return false;
    }
    const std::string name = NextReleaseName(dir);
    // Kept inside the target folder because rename works only within one file system.
    const fs::path partial = dir / ("." + name + std::string(kPartialSuffix));
    const fs::path release = dir / name;
    std::error_code error;
    const auto giveUp = [&] {
        fs::remove_all(partial, error);
        return false;
    };
    if (!WriteRelease(partial, *files, diagnostics)) return giveUp();

    // What the program would not show, as `check` says it: nothing is published then.
    sources::Diagnostics checked;
    // The check reads the files as written, not src. Its findings are gathered apart so that the
    // count below covers this check alone, then passed on to the caller.
    CheckCatalog(partial, checked);
    for (const auto& found : checked.All()) {
        if (found.severity == sources::Severity::kError) {
            diagnostics.Error(found.file, found.place, found.message);
        } else {
            diagnostics.Warning(found.file, found.place, found.message);
        }
    }
    if (checked.HasErrors()) {
        diagnostics.Error(src.string(), "",
                          "the catalog has " + shell::Counted(checked.ErrorCount(), "error") +
                              " (as kestravon-data check finds them): nothing was published");
        return giveUp();
    }
    // The release's new name is on the disk before the link moves, so a crash cannot leave the
    // link leading to a name that was lost.
    if (::rename(partial.c_str(), release.c_str()) != 0 || !SyncFolder(dir)) {
        diagnostics.Error(release.string(), "", "cannot be put in place: " + ErrnoText());
        return giveUp();
    }
    // giveUp has no use from here on: the hidden folder has become the release.
    if (!PointCurrentAt(dir, name, diagnostics)) return false;
    report << "published " << release.string() << " ("
           << shell::Counted(static_cast<long long>(files->size()), "file")
           << "): " << (dir / shell::kCurrentReleaseName).string() << " leads to it\n";
    // Runs after the link has moved, so the new release is the one spared as current. Trouble in
    // removing old ones gives warnings and does not make the publish fail.
    Prune(dir, keep, report, diagnostics);
    return true;
}

// Takes the same lock as a publish, so it cannot remove a folder that is still being written.
// Releases that stay because they are held do not make the result false.
bool PruneReleases(const fs::path& dir, int keep, std::ostream& report,
                   sources::Diagnostics& diagnostics) {
    if (!IsFolderOfReleases(dir, diagnostics)) return false;
    const FolderLock lock(dir, report);
    if (!lock.Locked()) {
        diagnostics.Error(dir.string(), "", "cannot be locked for pruning: " + ErrnoText());
        return false;
    }
    Prune(dir, keep, report, diagnostics);
    return true;
}

// Takes no lock, so it does not wait for a publish; the rows show each release as it is when its
// turn comes.
bool ListReleases(const fs::path& dir, std::ostream& out, sources::Diagnostics& diagnostics) {
    if (!IsFolderOfReleases(dir, diagnostics)) return false;
    const auto names = ReleaseNames(dir);
    if (names.empty()) {
        out << dir.string() << " holds no release\n";
        return true;
    }
    const auto current = CurrentName(dir);
    // The column starts at the width of its heading and grows to the longest name:
    // 0007-20261225T214105Z has 21 characters, which with the two spaces added below makes 23.
    std::size_t width = std::string_view("release").size();
    for (const auto& name : names) width = std::max(width, name.size());
    const auto row = [&](const std::string& name, const std::string& programs,
                         const std::string& note) {
        std::string line = console::LeftAligned(name, static_cast<int>(width) + 2) +
                           console::RightAligned(programs, 8);
        if (!note.empty()) line += "  " + note;
        out << line << "\n";
    };
    row("release", "programs", "");
    for (const auto& name : names) {
        const auto holders = console::CountHolders(dir / name);
        // A question mark stands for a count that could not be had, which is not the same as 0.
        row(name, holders ? std::to_string(*holders) : "?", name == current ? "current" : "");
    }
    if (!current) out << (dir / shell::kCurrentReleaseName).string() << " leads to no release\n";
    return true;
}

}  // namespace kestravon::tools
