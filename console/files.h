#pragma once
// The catalog directory and the two kinds of file the program reads: files of fixed-size
// records and text files. Names are matched without regard to letter case, and a name
// never reaches outside the directory.
//
// A directory is read in one of two ways. Held (CatalogDir::Hold, what the programs do),
// every file of it is opened at the start and read through those descriptors to the end
// (console/catalog_hold.h): the catalog a program started with stays whole whatever
// replaces it. Otherwise, as the tools and tests that write catalogs read them, each file
// is looked up and opened by its path when it is asked for.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/read_only_file.h"

namespace kestravon::console {

class CatalogHold;

// A file of the catalog opened for reading, with the path it is known by.
struct CatalogFile {
    std::filesystem::path path;
    std::shared_ptr<const ReadOnlyFile> file;
};

class CatalogDir {
  public:
    // The directory read by path, each file when it is asked for.
    explicit CatalogDir(std::filesystem::path root = ".");
    // The directory held whole from now on, for as long as a copy of the result lives;
    // the text of the problem when it cannot be ("the catalog directory DIR ...").
    static std::variant<CatalogDir, std::string> Hold(std::filesystem::path root);

    // The directory as it was named (in messages).
    const std::filesystem::path& Root() const { return root_; }
    bool Held() const { return hold_ != nullptr; }
    // Where the files come from: for a held catalog the directory it was found in at the
    // start, every link resolved (the release a link such as DIR/current led to); the
    // root otherwise.
    std::filesystem::path Release() const;

    // The file of that name in the directory, letter case ignored (an exact match wins).
    // A name with a path separator or "..", or an empty name, is not found.
    std::optional<std::filesystem::path> Find(std::string_view name) const;
    // Whether that file is there and can be opened for reading.
    bool CanRead(std::string_view name) const;
    // That file opened for reading; nullopt when it is not there or cannot be opened.
    std::optional<CatalogFile> Open(std::string_view name) const;
    // The names of the files in the directory, in name order.
    std::vector<std::string> Names() const;

  private:
    CatalogDir(std::filesystem::path root, std::shared_ptr<const CatalogHold> hold);
    // The entry name that a name finds, by either way of reading.
    std::optional<std::string> EntryFor(std::string_view name) const;

    std::filesystem::path root_;
    std::shared_ptr<const CatalogHold> hold_;
};

class RecordFile {
  public:
    // Opens the named file of the directory for reading; nullopt when it is not there
    // or cannot be opened.
    static std::optional<RecordFile> Open(const CatalogDir& dir, std::string_view name,
                                          std::size_t recordSize);

    std::size_t RecordSize() const { return recordSize_; }
    // Whole records; a trailing partial record does not count.
    std::size_t RecordCount() const { return recordCount_; }
    std::size_t FileSize() const { return fileSize_; }
    const std::filesystem::path& Path() const { return path_; }

    // Positions on record number index (counted from 0).
    bool Seek(std::size_t index);
    // Reads count whole records into out (count * recordSize bytes); false when fewer
    // whole records were left.
    bool Read(std::span<std::uint8_t> out);
    // Reads up to out.size() bytes; the number read.
    std::size_t ReadBytes(std::span<std::uint8_t> out);
    // Reads the whole records from the current position on, at most maxRecords of them,
    // into buffer: their bytes (valid until buffer changes), empty after the last whole
    // record; nullopt when the read failed.
    std::optional<std::span<const std::uint8_t>> ReadRecords(std::vector<std::uint8_t>& buffer,
                                                             std::size_t maxRecords);
    bool AtEnd() const { return position_ >= fileSize_; }

  private:
    RecordFile(CatalogFile file, std::size_t recordSize, std::size_t fileSize);

    std::shared_ptr<const ReadOnlyFile> file_;
    std::filesystem::path path_;
    std::size_t recordSize_ = 1;
    std::size_t fileSize_ = 0;
    std::size_t recordCount_ = 0;
    std::size_t position_ = 0;
};

// A text file read through a buffer. Byte 0x1A ends the text as the physical end does.
class TextFile {
  public:
    static constexpr std::size_t kDefaultBuffer = 2048;

    static std::optional<TextFile> Open(const CatalogDir& dir, std::string_view name,
                                        std::size_t bufferSize = kDefaultBuffer);

    // The next byte, or nullopt at the end of the text.
    std::optional<std::uint8_t> ReadChar();
    // The characters of the current line up to its end, at most maxLength of them; the
    // rest of the line and its end (CR, LF or CR LF) are skipped.
    std::string ReadLine(std::size_t maxLength);
    bool AtEnd();
    // True when a read failed (as opposed to reaching the end).
    bool Failed() const { return failed_; }
    const std::filesystem::path& Path() const { return path_; }

  private:
    TextFile(CatalogFile file, std::size_t bufferSize);
    bool Fill();
    std::optional<std::uint8_t> Peek();

    std::shared_ptr<const ReadOnlyFile> file_;
    std::filesystem::path path_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t offset_ = 0;  // of the next fill
    std::size_t length_ = 0;
    std::size_t next_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};

}  // namespace kestravon::console
