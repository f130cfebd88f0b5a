#pragma once
#include "platform/sqlite/linked.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.hpp"
#include "platform/store.hpp"

namespace hh {

// The preferences kept in one SQLite file, one row per key:
//
//   preferences(key TEXT PRIMARY KEY, kind 'int' | 'text', value)
//
// A key holds one value, an integer or a text; the last write decides which,
// and reading it as the other kind gives the fallback. All values are read
// once at open and served from memory.
//
// Every write is committed in its own transaction before it returns. A write
// the file cannot take at that moment (another program holds it, the disk is
// full) never waits: it stays pending, is read back as written, and goes to
// the file with the next write or the next frame's retry, all pending values
// in one transaction. One error line says when saving stops working and one
// line when it works again, however many writes fall in between.
class SqliteStore final : public Store {
 public:
  // Never fails. Makes missing folders. A file that SQLite finds damaged, or
  // whose layout this game cannot use, is moved aside with its journal files
  // into the folder "<name>.corrupt-<UTC time>" and a fresh one started in
  // its place; nothing of it is ever deleted. A file that can be read but
  // not written (a read-only folder or disk), or that cannot be made (a full
  // disk, at a first launch), gives its values, or none, and every write
  // waits: each save tries to open or make the file again, and the first
  // that can saves them all. A full disk that leaves no room for the log's
  // shared index is read, and written, with the file held by this copy
  // alone. A file that cannot be read for any other reason (unreadable, in
  // use) is left exactly as it is and the store keeps values in memory for
  // this session only, never writing them over what it could not read.
  // A store is never left as an empty file. Either way one error line goes
  // to the log, which must outlive the store.
  static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, Log& log);
  // Keeps values for this session only, for runs that must leave the
  // player's files alone.
  static std::unique_ptr<SqliteStore> inMemory(Log& log);

  // Makes a last attempt at anything still pending.
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int getInt(std::string_view key, int fallback) override;
  void setInt(std::string_view key, int value) override;
  std::string getString(std::string_view key, std::string_view fallback) override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) override;
  void setAll(std::initializer_list<Entry> entries) override;
  void retryPending() override;

  // False for a store kept in memory, made so or fallen back to.
  bool savesToFile() const;
  // Values written but not yet in the file.
  std::size_t pendingCount() const { return pending_.size(); }

  // What a save attempt is doing, for tools that check what survives a kill:
  // `Saving` comes before the transaction, then `Saved` once it is committed
  // or `Failed` once it has been rolled back.
  struct SaveReport {
    enum class Stage { Saving, Saved, Failed };
    Stage stage;
    const std::map<std::string, Value, std::less<>>& values;
  };
  void onSave(std::function<void(const SaveReport&)> report) { report_ = std::move(report); }

 private:
  struct Connection;
  using Values = std::map<std::string, Value, std::less<>>;

  SqliteStore(Log& log, std::filesystem::path file, std::unique_ptr<Connection> connection, Values values);
  void keep(std::string_view key, Value value);
  // Puts the value under the key in `into`, in a kept node when the key is
  // new to it.
  void put(Values& into, std::string_view key, const Value& value);
  // The pending writes' nodes go back to the kept ones.
  void keepPendingNodes();
  void flush();
  // For a store waiting for its file: opens it, or makes it, for writing.
  bool reopen();

  Log& log_;
  std::filesystem::path file_;
  std::unique_ptr<Connection> connection_;  // null when running from memory, or waiting for the file
  Values values_;   // what the game reads: saved or pending
  Values pending_;  // written by the game, not yet in the file
  // Nodes made at open for keys first written during play and for pending
  // writes, each key with room for kKeyRoom bytes, so that a write (a
  // game's first high score, a coin's total) allocates nothing once the
  // store holds its keys; a key past that room is taken from the heap.
  static constexpr std::size_t kKeysRoom = 16;
  static constexpr std::size_t kKeyRoom = 32;
  std::vector<Values::node_type> nodes_;
  bool failing_ = false;
  // No file to write to yet, though the values are known: every write stays
  // pending and each save tries to open or make the file again.
  bool waiting_ = false;
  std::function<void(const SaveReport&)> report_;
};

}  // namespace hh
