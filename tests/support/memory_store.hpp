#pragma once
#include <memory>

#include "platform/log.hpp"
#include "platform/sqlite/sqlite_store.hpp"

namespace hh::test {

// The real preferences store, kept in memory, for scenes that never save.
class MemoryStore {
 public:
  Store& store() { return *store_; }

 private:
  Log log_;  // outlives the store, which may write to it
  std::unique_ptr<SqliteStore> store_ = SqliteStore::inMemory(log_);
};

}  // namespace hh::test
