#pragma once
#include <array>
#include <cstddef>
#include <mutex>

namespace hh {

// Memory that is kept when freed and handed out again for a block of the
// same size class, for a library that builds and frees the same objects over
// and over while the game plays: Bullet's bodies, shapes, proxies and tree
// nodes as rows of traffic come and go, SQLite's blocks at every save. Once
// the road has been at its fullest and a few saves written, they allocate
// nothing. Each library has a heap of its own, so that one's blocks never
// leave the other short at a moment the first minute did not meet. Fresh
// blocks come from operator new; kept ones are never given back. Any thread.
class RecycledMemory {
 public:
  void* allocate(std::size_t bytes);  // throws std::bad_alloc
  void free(void* block);
  // What a block can hold: its size class, or what was asked for a large one.
  static std::size_t room(const void* block);
  // What a block asked for `bytes` can hold.
  static std::size_t roomFor(std::size_t bytes);

  // Classes of 16 bytes to 64 KiB, each twice the last; a larger block is
  // taken and given back as it comes (Bullet's few pools and long lists, a
  // big page cache).
  static constexpr std::size_t kSmallest = 16;
  static constexpr std::size_t kClasses = 13;

 private:
  std::mutex mutex_;
  // Each a list of kept blocks, linked through their first bytes.
  std::array<void*, kClasses> kept_{};
};

}  // namespace hh
