#pragma once
// The memory queries the program asks before it takes a large block. They answer from a
// budget, so tests can make memory short; by default the budget is ample.

#include <cstddef>

namespace kestravon::console {

class HeapBudget {
  public:
    static constexpr std::size_t kAmple = std::size_t{64} * 1024 * 1024;

    explicit HeapBudget(std::size_t total = kAmple) : total_(total) {}

    void SetTotal(std::size_t total) { total_ = total; }
    std::size_t LargestFreeBlock() const { return TotalFree(); }
    std::size_t TotalFree() const { return used_ >= total_ ? 0 : total_ - used_; }

    // Takes a block from the budget; false (and nothing taken) when it does not fit.
    bool Allocate(std::size_t bytes) {
        if (bytes > TotalFree()) return false;
        used_ += bytes;
        return true;
    }
    void Release(std::size_t bytes) { used_ = bytes > used_ ? 0 : used_ - bytes; }

  private:
    std::size_t total_;
    std::size_t used_ = 0;
};

}  // namespace kestravon::console
