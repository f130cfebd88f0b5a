#pragma once
#include "platform/sqlite/linked.hpp"
#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.hpp"

struct sqlite3;

namespace hh {

// The analytics events waiting to be sent, oldest first, in an SQLite file
// of their own, which holds exactly this and nothing else:
//
//   events(id INTEGER PRIMARY KEY AUTOINCREMENT, body TEXT NOT NULL)
//   counters(name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)
//       -- "dropped": events dropped that no batch has told of yet
//
// Ids only grow, across launches too, so a batch sent again after a restart
// carries the same ids. Past the capacity the oldest events are dropped and
// counted.
//
// A push never waits: the event waits in memory until write() puts it in
// the file, which never waits either. A file another program holds, or that
// refuses the write, keeps the events waiting in memory (the newest
// `capacity` of them), with one line when that starts and one when they are
// written again.
//
// At open, a file SQLite finds damaged, of another shape than the above,
// read-only, or that is no regular file at all (a folder, a FIFO, a link) is
// moved aside with its journal files into the folder
// "<name>.corrupt-<UTC time>", as the preferences file is, and a fresh one
// started, with one line naming the file and what was wrong. A file that
// cannot be opened for another reason is left as it is and the events are
// kept in memory for this session, also said in one line.
//
// Safe to use from the frame thread and an uploader thread at once; no
// SQLite error ever leaves it.
class EventQueue {
 public:
  static constexpr std::size_t kCapacity = 10'000;

  struct Event {
    std::int64_t id;
    std::string body;
  };
  // What one upload carries: the oldest events, and the drops not yet told.
  struct Batch {
    std::vector<Event> events;
    std::int64_t dropped = 0;
  };

  // With no file at all (a run that saves nothing) the queue is kept in
  // memory, silently. The log must outlive the queue.
  EventQueue(const std::optional<std::filesystem::path>& file, Log& log, std::size_t capacity = kCapacity);
  // Makes a last attempt at writing what waits in memory.
  ~EventQueue();
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  // False when the events are kept in memory for this session only.
  bool savesToFile() const { return savesToFile_; }

  void push(std::string_view body);
  // Puts what waits in memory into the file. True when nothing waits any more.
  bool write();
  // Up to count of the oldest events written, with the drops not yet told.
  Batch oldest(std::size_t count);
  // The server took the batch: its events leave the queue and its drops are
  // told. False when the file would not take that, so the batch goes again.
  bool sent(const Batch& batch);

  // Events held, written or waiting.
  std::size_t size() const { return written_ + waitingCount_; }
  std::size_t written() const { return written_; }
  // Dropped and not yet told.
  std::int64_t dropped();

 private:
  struct CloseDb {
    void operator()(sqlite3* db) const;
  };
  using Db = std::unique_ptr<sqlite3, CloseDb>;

  void open();
  void inMemory();
  // One line when the file first refuses what the queue asks of it.
  void refused(const std::string& what);
  void trimWaiting();

  Log& log_;
  std::optional<std::filesystem::path> file_;
  std::string name_;  // the file's name as the log shows it
  std::size_t capacity_;
  std::atomic<bool> savesToFile_{false};

  std::mutex dbMutex_;  // the connection, and the lines said about it
  Db db_;               // null while another program held the file at open
  bool refusing_ = false;

  std::mutex waitingMutex_;  // never held across a call into SQLite
  std::deque<std::string> waiting_;
  // The storage of events written, for the next ones to be written into, so
  // that queueing an event allocates nothing once a few have been written:
  // the last batch's list, and up to kSpareEvents texts, made at the start
  // with room for kEventRoom bytes each (more than any event the game sends).
  static constexpr std::size_t kSpareEvents = 16;
  static constexpr std::size_t kEventRoom = 256;
  std::deque<std::string> writing_;  // under dbMutex_
  std::vector<std::string> spare_;        // under waitingMutex_
  std::int64_t waitingDrops_ = 0;

  std::atomic<std::size_t> written_{0};
  std::atomic<std::size_t> waitingCount_{0};
};

}  // namespace hh
