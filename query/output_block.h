#pragma once
// A command's output, gathered in blocks of 64 KiB and handed to the stream a block at a
// time: writing a line at a time costs more than making it.

#include <cstddef>
#include <ostream>
#include <string_view>
#include <vector>

namespace kestravon::query {

class OutputBlock {
  public:
    static constexpr std::size_t kBytes = 65536;

    explicit OutputBlock(std::ostream& out) : out_(out) {}

    void Put(std::string_view text);
    // Hands what the block holds to the stream.
    void Flush();

    // For a writer that fills the block itself: its bytes, and how many of them are used.
    char* Data() { return block_.data(); }
    std::size_t Used() const { return used_; }
    void SetUsed(std::size_t used) { used_ = used; }

  private:
    std::ostream& out_;
    std::vector<char> block_ = std::vector<char>(kBytes);
    std::size_t used_ = 0;
};

}  // namespace kestravon::query
