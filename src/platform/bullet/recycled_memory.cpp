#include "platform/bullet/recycled_memory.hpp"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <mutex>
#include <new>

namespace hh {

namespace {

// Before each block, its size class; as long as operator new's alignment
// needs, so that the block after it keeps that alignment.
constexpr std::size_t kHeader = alignof(std::max_align_t) > sizeof(std::size_t) ? alignof(std::max_align_t)
                                                                                 : sizeof(std::size_t);
// Classes of 32 bytes to 64 KiB, each twice the last; a larger block is
// taken and given back as it comes (Bullet's few pools and long lists).
constexpr std::size_t kSmallest = 32;
constexpr std::size_t kClasses = 12;
constexpr std::size_t kLarge = kClasses;

struct Heap {
  std::mutex mutex;
  // Each a list of kept blocks, linked through their first bytes.
  std::array<void*, kClasses> kept{};
};

// Never destroyed: Bullet's objects may be freed as the process ends.
Heap& heap() {
  static Heap* const h = new Heap;
  return *h;
}

std::size_t classOf(std::size_t bytes) {
  std::size_t c = 0;
  while (c < kClasses && (kSmallest << c) < bytes) ++c;
  return c;
}

}  // namespace

void* recycledAllocate(std::size_t bytes) {
  const std::size_t c = classOf(bytes);
  if (c < kClasses) {
    Heap& h = heap();
    const std::lock_guard lock(h.mutex);
    if (void* block = h.kept[c]) {
      h.kept[c] = *static_cast<void**>(block);
      return block;
    }
  }
  auto* raw = static_cast<unsigned char*>(::operator new(kHeader + (c < kClasses ? kSmallest << c : bytes)));
  *reinterpret_cast<std::size_t*>(raw) = c;
  return raw + kHeader;
}

void recycledFree(void* block) {
  if (!block) return;
  unsigned char* raw = static_cast<unsigned char*>(block) - kHeader;
  const std::size_t c = *reinterpret_cast<std::size_t*>(raw);
  if (c == kLarge) return ::operator delete(raw);
  Heap& h = heap();
  const std::lock_guard lock(h.mutex);
  *static_cast<void**>(block) = h.kept[c];
  h.kept[c] = block;
}

void useRecycledMemoryForBullet() {
  static std::once_flag once;
  std::call_once(once, [] { btAlignedAllocSetCustom(recycledAllocate, recycledFree); });
}

}  // namespace hh
