#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>

namespace hh {

// A vector whose elements live inside it, at most N of them: for lists that
// come and go as the road spawns them, which then never touch the heap.
// Pushing past N throws std::length_error.
template <class T, std::size_t N>
class InplaceVector {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  InplaceVector() = default;
  InplaceVector(std::initializer_list<T> items) {
    for (const T& item : items) push_back(item);
  }

  static constexpr std::size_t capacity() { return N; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  T* begin() { return items_.data(); }
  T* end() { return items_.data() + size_; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + size_; }

  T& operator[](std::size_t i) { return items_[i]; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  T& front() { return items_[0]; }
  const T& front() const { return items_[0]; }
  T& back() { return items_[size_ - 1]; }
  const T& back() const { return items_[size_ - 1]; }

  void push_back(const T& item) {
    if (size_ == N) throw std::length_error("an in-place vector is full");
    items_[size_++] = item;
  }
  // The elements after it move up one; returns where the next one now is.
  T* erase(T* at) {
    std::move(at + 1, end(), at);
    --size_;
    items_[size_] = T{};
    return at;
  }
  void clear() {
    std::fill(begin(), end(), T{});
    size_ = 0;
  }

 private:
  std::array<T, N> items_{};
  std::size_t size_ = 0;
};

}  // namespace hh
