#pragma once
// A file opened for reading that any number of readers share: each keeps its own position
// and reads at it (pread), so no reader moves another, and the file stays open until the
// last of them lets it go.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "console/file_descriptor.h"

namespace kestravon::console {

class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(FileDescriptor fd) : fd_(std::move(fd)) {}

    // The file at path, opened now; nullptr when it cannot be opened for reading.
    static std::shared_ptr<const ReadOnlyFile> OpenPath(const char* path);

    int Descriptor() const { return fd_.Get(); }
    // Its size now; nullopt when it cannot be told or does not fit the address space.
    std::optional<std::size_t> Size() const;
    // Up to out.size() bytes from offset on: the number read (fewer only at the end of the
    // file), nullopt when the read failed.
    std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const;

  private:
    FileDescriptor fd_;
};

}  // namespace kestravon::console
