#include "platform/sqlite/kept_memory.hpp"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <new>

#include "platform/recycled_memory.hpp"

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

// Never destroyed: SQLite may free blocks as the process ends.
RecycledMemory& memory() {
  static RecycledMemory* const m = new RecycledMemory;
  return *m;
}

std::size_t bytesOf(int asked) { return static_cast<std::size_t>(asked > 0 ? asked : 1); }

// SQLite wants a null block, not an exception, when memory runs out.
void* take(int asked) {
  try {
    return memory().allocate(bytesOf(asked));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void give(void* block) { memory().free(block); }

int sizeOf(void* block) { return static_cast<int>(RecycledMemory::room(block)); }

void* resize(void* block, int asked) {
  if (bytesOf(asked) <= RecycledMemory::room(block)) return block;
  void* bigger = take(asked);
  if (!bigger) return nullptr;
  std::memcpy(bigger, block, RecycledMemory::room(block));
  give(block);
  return bigger;
}

int roundUp(int asked) { return static_cast<int>(RecycledMemory::roomFor(bytesOf(asked))); }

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
