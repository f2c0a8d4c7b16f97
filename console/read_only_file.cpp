/*
 * Opens a file and reads it at offsets the caller supplies, through one descriptor held by a
 * shared const object. Neither the size query nor a read changes the object, so callers may mix
 * them in any order.
 */
#include "console/read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <limits>

namespace kestravon::console {

std::shared_ptr<const ReadOnlyFile> ReadOnlyFile::OpenPath(const char* path) {
    FileDescriptor fd(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd.Valid()) return nullptr;
    return std::make_shared<const ReadOnlyFile>(std::move(fd));
}

std::optional<std::size_t> ReadOnlyFile::Size() const {
    struct stat info {};
    if (::fstat(fd_.Get(), &info) != 0 || info.st_size < 0) return std::nullopt;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > std::numeric_limits<std::size_t>::max()) return std::nullopt;
    return static_cast<std::size_t>(size);
}

std::optional<std::size_t> ReadOnlyFile::ReadAt(std::uint64_t offset,
                                                std::span<std::uint8_t> out) const {
    std::size_t got = 0;
    while (got < out.size()) {
        // off_t is signed: a larger offset would not survive the cast below, so it ends the read
        // as the end of the file does.
        if (offset + got > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) break;
        const ssize_t n = ::pread(fd_.Get(), out.data() + got, out.size() - got,
                                  static_cast<off_t>(offset + got));
        if (n < 0) {
            // A signal came before any byte was read: the same range is tried again.
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace kestravon::console
