#pragma once
// The table type of the loaded menus, document names and help pages.

#include <optional>
#include <utility>

#include "console/one_based.h"

namespace kestravon::shell {

// A table numbered from 1 whose entries may be empty.
template <typename T, int N>
class NumberedTable {
  public:
    static constexpr int kSize = N;
    bool Has(int number) const {
        return number >= 1 && number <= N && entries_[number].has_value();
    }
    T& operator[](int number) { return *entries_[number]; }
    const T& operator[](int number) const { return *entries_[number]; }
    void Set(int number, T value) {
        if (number >= 1 && number <= N) entries_[number] = std::move(value);
    }
    void Clear(int number) {
        if (number >= 1 && number <= N) entries_[number].reset();
    }
    void ClearAll() {
        for (auto& entry : entries_) entry.reset();
    }

  private:
    console::OneBasedArray<std::optional<T>, N> entries_{};
};

}  // namespace kestravon::shell
