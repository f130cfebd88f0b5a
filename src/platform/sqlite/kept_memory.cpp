#include "platform/sqlite/kept_memory.hpp"

#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>

namespace hh {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeeps = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeeps = false;
#else
constexpr bool kKeeps = true;
#endif
#else
constexpr bool kKeeps = true;
#endif

// Before each block, its size class and the bytes it holds; as long as
// operator new's alignment needs, so that the block after it keeps that
// alignment (SQLite asks for 8).
struct Header {
  std::size_t kind;
  std::size_t bytes;
};
constexpr std::size_t kHeader =
    alignof(std::max_align_t) > sizeof(Header) ? alignof(std::max_align_t) : sizeof(Header);
// Classes of 16 bytes to 64 KiB, each twice the last; a larger block (a
// big page cache's) is taken and given back as it comes.
constexpr std::size_t kSmallest = 16;
constexpr std::size_t kClasses = 13;
constexpr std::size_t kLarge = kClasses;

struct Lists {
  std::mutex mutex;  // SQLite allocates on the uploader's thread too
  std::array<void*, kClasses> kept{};
};

// Never destroyed: SQLite may free blocks as the process ends.
Lists& lists() {
  static Lists* const l = new Lists;
  return *l;
}

std::size_t kindOf(std::size_t bytes) {
  std::size_t c = 0;
  while (c < kClasses && (kSmallest << c) < bytes) ++c;
  return c;
}

std::size_t roomOf(std::size_t kind, std::size_t bytes) { return kind < kClasses ? kSmallest << kind : bytes; }

Header* headerOf(void* block) {
  return reinterpret_cast<Header*>(static_cast<unsigned char*>(block) - kHeader);
}

void* take(int asked) {
  const auto bytes = static_cast<std::size_t>(asked > 0 ? asked : 1);
  const std::size_t kind = kindOf(bytes);
  if (kind < kClasses) {
    Lists& l = lists();
    const std::lock_guard lock(l.mutex);
    if (void* block = l.kept[kind]) {
      l.kept[kind] = *static_cast<void**>(block);
      return block;
    }
  }
  void* raw = ::operator new(kHeader + roomOf(kind, bytes), std::nothrow);
  if (!raw) return nullptr;
  *static_cast<Header*>(raw) = {kind, roomOf(kind, bytes)};
  return static_cast<unsigned char*>(raw) + kHeader;
}

void give(void* block) {
  if (!block) return;
  Header* header = headerOf(block);
  if (header->kind == kLarge) return ::operator delete(header);
  Lists& l = lists();
  const std::lock_guard lock(l.mutex);
  *static_cast<void**>(block) = l.kept[header->kind];
  l.kept[header->kind] = block;
}

int sizeOf(void* block) { return static_cast<int>(headerOf(block)->bytes); }

void* resize(void* block, int asked) {
  if (static_cast<std::size_t>(asked) <= headerOf(block)->bytes) return block;
  void* bigger = take(asked);
  if (!bigger) return nullptr;
  std::memcpy(bigger, block, headerOf(block)->bytes);
  give(block);
  return bigger;
}

int roundUp(int asked) {
  const auto bytes = static_cast<std::size_t>(asked > 0 ? asked : 1);
  return static_cast<int>(roomOf(kindOf(bytes), bytes));
}

int begin(void*) { return SQLITE_OK; }
void end(void*) {}

}  // namespace

void useKeptMemoryForSqlite() {
  if (!kKeeps) return;
  static std::once_flag once;
  std::call_once(once, [] {
    static const sqlite3_mem_methods methods{take, give, resize, sizeOf, roundUp, begin, end, nullptr};
    // Refused once SQLite is in use, which leaves it on its own heap.
    sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
  });
}

}  // namespace hh
