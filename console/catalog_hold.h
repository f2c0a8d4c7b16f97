#pragma once
// A catalog directory held for the whole of a program's run. Every file in it is opened at
// the start and kept open, so the program reads to its end the catalog it started with,
// whatever becomes of the directory meanwhile: a link to it pointed at another release,
// its files renamed over one by one, the folder removed. Only a file overwritten in place
// changes under an open file; nothing can keep that out.
//
// The directory is opened once, through whatever links lead to it, and each file relative
// to it. Then the files are checked to make one whole: the names listed again, each still
// the very file held, the path still leading to the same directory. One that changed
// meanwhile (a release being removed, a link pointed elsewhere) is opened again from the
// start, a few times, before it counts as a problem.
//
// Outside the program the hold is seen as a shared lock of one byte of the directory: an
// open-file-description lock (F_OFD_SETLK) at a byte of the program's own, near its
// process id. A shared lock needs only read access, it lasts as long as the descriptor,
// and the kernel drops it however the program ends, SIGKILL included.
// `kestravon-data publish` counts these locks to tell whether a release is in use.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/file_descriptor.h"
#include "console/read_only_file.h"

namespace kestravon::console {

struct HeldFile {
    std::string name;
    std::shared_ptr<const ReadOnlyFile> file;  // nullptr: the file is there but not readable
};

class CatalogHold {
  public:
    // Holds the regular files of the directory root (subfolders are not read); the text of
    // the problem when it cannot.
    static std::variant<CatalogHold, std::string> Take(const std::filesystem::path& root);

    // The directory the files were found in, every link on the way resolved: the release
    // that a link such as DIR/current led to at the start.
    const std::filesystem::path& Release() const { return release_; }
    // In name order.
    const std::vector<HeldFile>& Files() const { return files_; }

  private:
    CatalogHold(FileDescriptor dir, std::filesystem::path release, std::vector<HeldFile> files)
        : dir_(std::move(dir)), release_(std::move(release)), files_(std::move(files)) {}

    FileDescriptor dir_;  // carries the lock
    std::filesystem::path release_;
    std::vector<HeldFile> files_;
};

// How many programs hold the directory now; nullopt when it cannot be opened.
std::optional<int> CountHolders(const std::filesystem::path& dir);

}  // namespace kestravon::console
