#include "console/files.h"

#include <algorithm>
#include <system_error>

#include "console/text_helpers.h"

namespace kestravon::console {

namespace {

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

std::optional<std::filesystem::path> CatalogDir::Find(std::string_view name) const {
    if (!ConfinedName(name)) return std::nullopt;
    std::error_code error;
    const std::filesystem::path exact = root_ / std::string(name);
    if (std::filesystem::is_regular_file(exact, error)) return exact;
    std::optional<std::filesystem::path> found;
    for (std::filesystem::directory_iterator it(root_, error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (SameIgnoringCase(entry, name) && it->is_regular_file(error)) {
            // Several spellings of one name: take the first in name order, so the choice
            // does not depend on the directory's order.
            if (!found || entry < found->filename().string()) found = it->path();
        }
    }
    return found;
}

bool CatalogDir::CanRead(std::string_view name) const {
    const auto path = Find(name);
    return path && FileHandle(std::fopen(path->c_str(), "rb")) != nullptr;
}

RecordFile::RecordFile(FileHandle file, std::filesystem::path path, std::size_t recordSize,
                       std::size_t fileSize)
    : file_(std::move(file)),
      path_(std::move(path)),
      recordSize_(recordSize == 0 ? 1 : recordSize),
      fileSize_(fileSize),
      recordCount_(fileSize / (recordSize == 0 ? 1 : recordSize)) {}

std::optional<RecordFile> RecordFile::Open(const CatalogDir& dir, std::string_view name,
                                           std::size_t recordSize) {
    const auto path = dir.Find(name);
    if (!path) return std::nullopt;
    FileHandle file(std::fopen(path->c_str(), "rb"));
    if (!file) return std::nullopt;
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return std::nullopt;
    const long size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return std::nullopt;
    return RecordFile(std::move(file), *path, recordSize, static_cast<std::size_t>(size));
}

bool RecordFile::Seek(std::size_t index) {
    const std::size_t offset = index * recordSize_;
    if (std::fseek(file_.get(), static_cast<long>(offset), SEEK_SET) != 0) return false;
    position_ = offset;
    return true;
}

std::size_t RecordFile::ReadBytes(std::span<std::uint8_t> out) {
    const std::size_t got = std::fread(out.data(), 1, out.size(), file_.get());
    position_ += got;
    return got;
}

std::optional<std::span<const std::uint8_t>> RecordFile::ReadRecords(
    std::vector<std::uint8_t>& buffer, std::size_t maxRecords) {
    const std::size_t wholeEnd = recordCount_ * recordSize_;
    const std::size_t left = position_ < wholeEnd ? (wholeEnd - position_) / recordSize_ : 0;
    const std::size_t count = std::min(left, maxRecords);
    buffer.resize(count * recordSize_);
    if (!Read(buffer)) return std::nullopt;
    return std::span<const std::uint8_t>(buffer);
}

bool RecordFile::Read(std::span<std::uint8_t> out) {
    return ReadBytes(out) == out.size() && out.size() % recordSize_ == 0;
}

TextFile::TextFile(FileHandle file, std::filesystem::path path, std::size_t bufferSize)
    : file_(std::move(file)), path_(std::move(path)), buffer_(bufferSize == 0 ? 1 : bufferSize) {}

std::optional<TextFile> TextFile::Open(const CatalogDir& dir, std::string_view name,
                                       std::size_t bufferSize) {
    const auto path = dir.Find(name);
    if (!path) return std::nullopt;
    FileHandle file(std::fopen(path->c_str(), "rb"));
    if (!file) return std::nullopt;
    return TextFile(std::move(file), *path, bufferSize);
}

bool TextFile::Fill() {
    if (ended_) return false;
    length_ = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
    next_ = 0;
    if (length_ == 0) {
        if (std::ferror(file_.get())) failed_ = true;
        ended_ = true;
        return false;
    }
    return true;
}

std::optional<std::uint8_t> TextFile::Peek() {
    if (ended_) return std::nullopt;
    if (next_ >= length_ && !Fill()) return std::nullopt;
    const std::uint8_t byte = buffer_[next_];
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
    if (auto end = ReadChar(); end && *end == '\r') {
        if (auto lf = Peek(); lf && *lf == '\n') ++next_;
    }
    return line;
}

}  // namespace kestravon::console
