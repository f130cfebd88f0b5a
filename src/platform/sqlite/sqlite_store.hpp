#pragma once
#include "platform/sqlite/linked.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/log.hpp"
#include "platform/store.hpp"

namespace hh {

// The preferences kept in one SQLite file, one row per key:
//
//   preferences(key TEXT PRIMARY KEY, kind 'int' | 'text', value)
//
// A key holds one value, an integer or a text; the last write decides which,
// and reading it as the other kind gives the fallback. Every write is its own
// committed transaction before it returns. All values are read once at open
// and served from memory, which always matches what the file holds: a write
// the file refused leaves the key at its last saved value.
class SqliteStore final : public Store {
 public:
  // Never fails. Makes missing folders. A file that cannot be opened or is
  // damaged is renamed to "<name>.corrupt-<UTC time>" (with its -wal and -shm
  // companions) and a fresh one started in its place; when no file can be
  // used at all, the store keeps values in memory for this session only.
  // Either way one error line goes to the log, which must outlive the store.
  static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, Log& log);
  // Keeps values for this session only, for runs that must leave the
  // player's files alone.
  static std::unique_ptr<SqliteStore> inMemory(Log& log);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int getInt(std::string_view key, int fallback) override;
  void setInt(std::string_view key, int value) override;
  std::string getString(std::string_view key, std::string_view fallback) override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) override;

  // False for a store kept in memory, made so or fallen back to.
  bool savesToFile() const;

 private:
  struct Connection;
  using Value = std::variant<int, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  SqliteStore(Log& log, std::filesystem::path file, std::unique_ptr<Connection> connection, Values values);
  void save(std::string_view key, Value value);

  Log& log_;
  std::filesystem::path file_;
  std::unique_ptr<Connection> connection_;  // null when running from memory only
  Values values_;
};

}  // namespace hh
