#pragma once
#include "platform/sqlite/linked.hpp"
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace hh {

// The analytics events waiting to be sent, oldest first, in an SQLite file
// of their own:
//
//   events(id INTEGER PRIMARY KEY AUTOINCREMENT, body TEXT)
//   counters(name TEXT PRIMARY KEY, value INTEGER)   -- "dropped"
//
// Ids only grow, across launches too, so a batch sent again after a restart
// carries the same ids. Every push is committed before it returns. Past the
// capacity the oldest events are dropped and counted. Safe to use from the
// frame thread and an uploader thread at once.
class EventQueue {
 public:
  static constexpr std::size_t kCapacity = 10'000;

  struct Event {
    std::int64_t id;
    std::string body;
  };

  // Never fails: a file that cannot be opened or set up is left untouched,
  // and the queue keeps its events in memory for this session; problem()
  // says why. With no file at all (a run that saves nothing) the queue is
  // kept in memory and has no problem.
  explicit EventQueue(const std::optional<std::filesystem::path>& file, std::size_t capacity = kCapacity);
  ~EventQueue();
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  bool savesToFile() const { return savesToFile_; }
  const std::string& problem() const { return problem_; }

  void push(std::string_view body);
  // Up to count of the oldest events.
  std::vector<Event> oldest(std::size_t count);
  // Removes every event up to and including id.
  void removeThrough(std::int64_t id);
  std::size_t size();
  std::int64_t dropped();

 private:
  struct CloseDb {
    void operator()(sqlite3* db) const;
  };

  void trim();

  std::mutex mutex_;
  std::unique_ptr<sqlite3, CloseDb> db_;
  std::string problem_;
  bool savesToFile_ = false;
  std::size_t capacity_;
  std::size_t size_ = 0;
};

}  // namespace hh
