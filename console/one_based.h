#pragma once
// Tables numbered from 1, as the design numbers items, lines, columns, rows and parts:
// the subscript is the number itself. Everything else (iteration in order, size,
// comparison, initialisation) is that of the standard container underneath; at(), which
// would count from 0, is not offered.

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace kestravon::console {

// N entries, numbered 1 to N.
template <typename T, std::size_t N>
struct OneBasedArray : std::array<T, N> {
    constexpr T& operator[](int number) { return std::array<T, N>::operator[](Slot(number)); }
    constexpr const T& operator[](int number) const {
        return std::array<T, N>::operator[](Slot(number));
    }
    T& at(std::size_t) = delete;
    const T& at(std::size_t) const = delete;

  private:
    static constexpr std::size_t Slot(int number) { return static_cast<std::size_t>(number - 1); }
};

// As many entries as it holds, numbered from 1.
template <typename T>
class OneBasedVector : public std::vector<T> {
  public:
    using std::vector<T>::vector;
    OneBasedVector(std::vector<T> entries) : std::vector<T>(std::move(entries)) {}

    T& operator[](int number) { return std::vector<T>::operator[](Slot(number)); }
    const T& operator[](int number) const { return std::vector<T>::operator[](Slot(number)); }
    T& at(std::size_t) = delete;
    const T& at(std::size_t) const = delete;

  private:
    static std::size_t Slot(int number) { return static_cast<std::size_t>(number - 1); }
};

}  // namespace kestravon::console
