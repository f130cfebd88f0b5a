/*
 * Puts a header in front of each block, so that its size class can be found again from its address
 * alone. Allocating takes the head of that class's kept list, or asks operator new when the list
 * is empty; freeing pushes the block back, or deletes a large one.
 */
#include "platform/recycled_memory.hpp"

#include <new>

namespace hh {

namespace {

// Before each block, its size class and what it holds; as long as operator
// new's alignment needs, so that the block after it keeps that alignment.
struct Header {
  std::size_t kind;
  std::size_t room;
};
constexpr std::size_t kHeader = alignof(std::max_align_t) > sizeof(Header) ? alignof(std::max_align_t) : sizeof(Header);
constexpr std::size_t kLarge = RecycledMemory::kClasses;

// The smallest class that fits: 100 bytes give class 3, since 16 << 3 is 128. Above 64 KiB the
// result is kClasses, the mark of a large block.
std::size_t kindOf(std::size_t bytes) {
  std::size_t c = 0;
  while (c < RecycledMemory::kClasses && (RecycledMemory::kSmallest << c) < bytes) ++c;
  return c;
}

const Header* headerOf(const void* block) {
  return reinterpret_cast<const Header*>(static_cast<const unsigned char*>(block) - kHeader);
}

}  // namespace

std::size_t RecycledMemory::roomFor(std::size_t bytes) {
  const std::size_t c = kindOf(bytes);
  return c < kClasses ? kSmallest << c : bytes;
}

std::size_t RecycledMemory::room(const void* block) { return headerOf(block)->room; }

void* RecycledMemory::allocate(std::size_t bytes) {
  const std::size_t c = kindOf(bytes);
  if (c < kClasses) {
    const std::lock_guard lock(mutex_);
    if (void* block = kept_[c]) {
      // The link lies in the block itself, not in its header, so the class recorded there outlasts
      // every reuse.
      kept_[c] = *static_cast<void**>(block);
      return block;
    }
  }
  const std::size_t size = roomFor(bytes);
  auto* raw = static_cast<unsigned char*>(::operator new(kHeader + size));
  *reinterpret_cast<Header*>(raw) = {c, size};
  return raw + kHeader;
}

void RecycledMemory::free(void* block) {
  if (!block) return;
  const std::size_t c = headerOf(block)->kind;
  if (c == kLarge) return ::operator delete(static_cast<unsigned char*>(block) - kHeader);
  const std::lock_guard lock(mutex_);
  *static_cast<void**>(block) = kept_[c];
  kept_[c] = block;
}

}  // namespace hh
