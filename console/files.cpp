/*
 * Finds catalog files by name and reads them as fixed-size records or as text. CatalogDir turns a
 * wanted name into the entry's real spelling, then takes the file from the hold or opens it by
 * path; RecordFile and TextFile get their files through CatalogDir::Open and so follow the same
 * name rules. Both readers keep their own position and pass it to ReadAt, so readers sharing one
 * held file do not disturb each other.
 */
#include "console/files.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "console/catalog_hold.h"
#include "console/text_helpers.h"

namespace kestravon::console {

namespace {

// Refuses more than separators: ".." anywhere in the name is enough, so "a..b" is not found
// either. A NUL is refused because the path is later opened as a C string, which would end there
// and name another file.
bool ConfinedName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find('/') != std::string_view::npos) return false;
    if (name.find('\\') != std::string_view::npos) return false;
    if (name.find(':') != std::string_view::npos) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    if (name.find("..") != std::string_view::npos) return false;
    return true;
}

}  // namespace

CatalogDir::CatalogDir(std::filesystem::path root) : root_(std::move(root)) {}

CatalogDir::CatalogDir(std::filesystem::path root, std::shared_ptr<const CatalogHold> hold)
    : root_(std::move(root)), hold_(std::move(hold)) {}

std::variant<CatalogDir, std::string> CatalogDir::Hold(std::filesystem::path root) {
    auto taken = CatalogHold::Take(root);
    if (auto* problem = std::get_if<std::string>(&taken)) return std::move(*problem);
    return CatalogDir(std::move(root),
                      std::make_shared<const CatalogHold>(std::get<CatalogHold>(std::move(taken))));
}

std::filesystem::path CatalogDir::Release() const { return hold_ ? hold_->Release() : root_; }

std::optional<std::string> CatalogDir::EntryFor(std::string_view name) const {
    if (!ConfinedName(name)) return std::nullopt;
    // Several spellings of one name: the exact one, else the first in name order, so the
    // choice does not depend on the directory's order.
    std::optional<std::string> found;
    const auto consider = [&](const std::string& entry) {
        // Bytewise order puts capitals first: with "Foo.dat" and "FOO.DAT" present, asking for
        // "foo.dat" finds "FOO.DAT".
        if (SameIgnoringCase(entry, name) && (!found || entry < *found)) found = entry;
    };
    if (hold_) {
        for (const HeldFile& held : hold_->Files()) {
            if (held.name == name) return held.name;
            consider(held.name);
        }
        return found;
    }
    std::error_code error;
    // The exact spelling is tried before the directory is walked, so an exact match wins without
    // reading the other entries.
    if (std::filesystem::is_regular_file(root_ / std::string(name), error)) {
        return std::string(name);
    }
    // An error while walking ends the search with what was found so far. The error of one entry's
    // type test does not, since increment sets the error code anew before the loop looks at it.
    for (std::filesystem::directory_iterator it(root_, error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (SameIgnoringCase(entry, name) && it->is_regular_file(error)) consider(entry);
    }
    return found;
}

std::optional<std::filesystem::path> CatalogDir::Find(std::string_view name) const {
    const auto entry = EntryFor(name);
    if (!entry) return std::nullopt;
    return root_ / *entry;
}

std::optional<CatalogFile> CatalogDir::Open(std::string_view name) const {
    const auto entry = EntryFor(name);
    if (!entry) return std::nullopt;
    std::filesystem::path path = root_ / *entry;
    std::shared_ptr<const ReadOnlyFile> file;
    if (hold_) {
        const auto& files = hold_->Files();
        // The binary search needs the held files in ascending bytewise order of name. It lands on
        // the first name not less than the entry, so equality still has to be checked.
        const auto held = std::lower_bound(
            files.begin(), files.end(), *entry,
            [](const HeldFile& f, const std::string& wanted) { return f.name < wanted; });
        if (held != files.end() && held->name == *entry) file = held->file;
    } else {
        file = ReadOnlyFile::OpenPath(path.c_str());
    }
    // A null file from either way of reading becomes nullopt here, so a CatalogFile handed out has
    // a file behind it.
    if (!file) return std::nullopt;
    return CatalogFile{std::move(path), std::move(file)};
}

bool CatalogDir::CanRead(std::string_view name) const { return Open(name).has_value(); }

std::vector<std::string> CatalogDir::Names() const {
    std::vector<std::string> names;
    if (hold_) {
        for (const HeldFile& held : hold_->Files()) names.push_back(held.name);
        return names;
    }
    std::error_code error;
    for (std::filesystem::directory_iterator it(root_, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A record size of 0 is taken as 1, because Seek, Read and ReadRecords divide by it. The record
// count is fixed from the size seen at opening.
RecordFile::RecordFile(CatalogFile file, std::size_t recordSize, std::size_t fileSize)
    : file_(std::move(file.file)),
      path_(std::move(file.path)),
      recordSize_(recordSize == 0 ? 1 : recordSize),
      fileSize_(fileSize),
      recordCount_(fileSize / (recordSize == 0 ? 1 : recordSize)) {}

std::optional<RecordFile> RecordFile::Open(const CatalogDir& dir, std::string_view name,
                                           std::size_t recordSize) {
    auto file = dir.Open(name);
    if (!file) return std::nullopt;
    const auto size = file->file->Size();
    if (!size) return std::nullopt;
    return RecordFile(std::move(*file), recordSize, *size);
}

bool RecordFile::Seek(std::size_t index) {
    // Checked by division, since the product itself could wrap round to a small position. An index
    // past the last record is accepted.
    if (index > std::numeric_limits<std::size_t>::max() / recordSize_) return false;
    position_ = index * recordSize_;
    return true;
}

std::size_t RecordFile::ReadBytes(std::span<std::uint8_t> out) {
    // A failed read counts as 0 bytes and leaves the position where it was; callers see only a
    // short count.
    const std::size_t got = file_->ReadAt(position_, out).value_or(0);
    position_ += got;
    return got;
}

std::optional<std::span<const std::uint8_t>> RecordFile::ReadRecords(
    std::vector<std::uint8_t>& buffer, std::size_t maxRecords) {
    const std::size_t wholeEnd = recordCount_ * recordSize_;
    // For 578 bytes in records of 77, wholeEnd is 539: from position 385 two records are left, and
    // from 539 none, although 39 bytes follow.
    const std::size_t left = position_ < wholeEnd ? (wholeEnd - position_) / recordSize_ : 0;
    const std::size_t count = std::min(left, maxRecords);
    buffer.resize(count * recordSize_);
    // With no records left the buffer is empty, and reading 0 of 0 bytes counts as success; that
    // keeps the end apart from a failed read.
    if (!Read(buffer)) return std::nullopt;
    return std::span<const std::uint8_t>(buffer);
}

bool RecordFile::Read(std::span<std::uint8_t> out) {
    // The position has moved past whatever was read even when this is false.
    return ReadBytes(out) == out.size() && out.size() % recordSize_ == 0;
}

// The buffer has at least one byte: with none, a fill could bring nothing and would pass for the
// end of the text.
TextFile::TextFile(CatalogFile file, std::size_t bufferSize)
    : file_(std::move(file.file)),
      path_(std::move(file.path)),
      buffer_(bufferSize == 0 ? 1 : bufferSize) {}

std::optional<TextFile> TextFile::Open(const CatalogDir& dir, std::string_view name,
                                       std::size_t bufferSize) {
    auto file = dir.Open(name);
    if (!file) return std::nullopt;
    return TextFile(std::move(*file), bufferSize);
}

bool TextFile::Fill() {
    if (ended_) return false;
    const auto got = file_->ReadAt(offset_, buffer_);
    length_ = got.value_or(0);
    offset_ += length_;
    next_ = 0;
    // Both a failed read and the physical end give length 0; only the failure sets failed_. Either
    // way ended_ stays set, so no later call reads again.
    if (length_ == 0) {
        if (!got) failed_ = true;
        ended_ = true;
        return false;
    }
    return true;
}

std::optional<std::uint8_t> TextFile::Peek() {
    if (ended_) return std::nullopt;
    if (next_ >= length_ && !Fill()) return std::nullopt;
    const std::uint8_t byte = buffer_[next_];
    // The end mark is not consumed but sets ended_, so the bytes after it are never delivered.
    if (byte == 0x1A) {
        ended_ = true;
        return std::nullopt;
    }
    return byte;
}

std::optional<std::uint8_t> TextFile::ReadChar() {
    const auto byte = Peek();
    if (byte) ++next_;
    return byte;
}

bool TextFile::AtEnd() { return !Peek().has_value(); }

std::string TextFile::ReadLine(std::size_t maxLength) {
    std::string line;
    while (auto byte = Peek()) {
        if (*byte == '\r' || *byte == '\n') break;
        ++next_;
        if (line.size() < maxLength) line.push_back(static_cast<char>(*byte));
    }
    // Peek refills when needed, so a CR that is the buffer's last byte still pairs with an LF in
    // the next fill. An empty line and the end of the text both return an empty string; AtEnd
    // tells them apart.
    if (auto end = ReadChar(); end && *end == '\r') {
        if (auto lf = Peek(); lf && *lf == '\n') ++next_;
    }
    return line;
}

}  // namespace kestravon::console
