#include "platform/sqlite/event_queue.hpp"

#include <fmt/format.h>

#include <sqlite3.h>
#include <stdexcept>

namespace hh {

namespace {

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

constexpr const char* kSchema =
    "PRAGMA journal_mode = WAL;"
    "PRAGMA synchronous = NORMAL;"
    "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, body TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
    "INSERT OR IGNORE INTO counters (name, value) VALUES ('dropped', 0);";

void check(sqlite3* db, int rc, const char* doing) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(fmt::format("{}: {}", doing, sqlite3_errmsg(db)));
}

void exec(sqlite3* db, const char* sql) { check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql); }

Statement prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  check(db, sqlite3_prepare_v2(db, sql, -1, &raw, nullptr), sql);
  return Statement(raw);
}

std::int64_t single(sqlite3* db, const char* sql) {
  Statement s = prepare(db, sql);
  check(db, sqlite3_step(s.get()), sql);
  return sqlite3_column_int64(s.get(), 0);
}

}  // namespace

void EventQueue::CloseDb::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

EventQueue::EventQueue(const std::optional<std::filesystem::path>& file, std::size_t capacity) : capacity_(capacity) {
  auto open = [this](const std::string& name, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    db_.reset(raw);
    check(db_.get(), rc, "opening");
    sqlite3_busy_timeout(db_.get(), 500);
    exec(db_.get(), kSchema);
    size_ = static_cast<std::size_t>(single(db_.get(), "SELECT count(*) FROM events"));
  };
  if (!file) {
    open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX);
    return;
  }
  try {
    std::error_code ec;
    std::filesystem::create_directories(file->parent_path(), ec);
    open(file->string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX);
    savesToFile_ = true;
  } catch (const std::runtime_error& e) {
    problem_ = fmt::format("{}: {}", file->string(), e.what());
    open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX);
  }
}

EventQueue::~EventQueue() = default;

void EventQueue::push(std::string_view body) {
  std::lock_guard lock(mutex_);
  sqlite3* db = db_.get();
  try {
    exec(db, "BEGIN IMMEDIATE");
    Statement insert = prepare(db, "INSERT INTO events (body) VALUES (?1)");
    sqlite3_bind_text(insert.get(), 1, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
    check(db, sqlite3_step(insert.get()), "adding an event");
    ++size_;
    trim();
    exec(db, "COMMIT");
  } catch (const std::runtime_error&) {
    // A full disk loses this one event; the queue stays as it was.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    size_ = static_cast<std::size_t>(single(db, "SELECT count(*) FROM events"));
  }
}

void EventQueue::trim() {
  if (size_ <= capacity_) return;
  const auto excess = static_cast<std::int64_t>(size_ - capacity_);
  sqlite3* db = db_.get();
  Statement drop = prepare(db, "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT ?1)");
  sqlite3_bind_int64(drop.get(), 1, excess);
  check(db, sqlite3_step(drop.get()), "dropping the oldest events");
  Statement count = prepare(db, "UPDATE counters SET value = value + ?1 WHERE name = 'dropped'");
  sqlite3_bind_int64(count.get(), 1, excess);
  check(db, sqlite3_step(count.get()), "counting dropped events");
  size_ = capacity_;
}

std::vector<EventQueue::Event> EventQueue::oldest(std::size_t count) {
  std::lock_guard lock(mutex_);
  Statement select = prepare(db_.get(), "SELECT id, body FROM events ORDER BY id LIMIT ?1");
  sqlite3_bind_int64(select.get(), 1, static_cast<std::int64_t>(count));
  std::vector<Event> events;
  while (sqlite3_step(select.get()) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
    events.push_back({sqlite3_column_int64(select.get(), 0),
                      std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 1)))});
  }
  return events;
}

void EventQueue::removeThrough(std::int64_t id) {
  std::lock_guard lock(mutex_);
  Statement remove = prepare(db_.get(), "DELETE FROM events WHERE id <= ?1");
  sqlite3_bind_int64(remove.get(), 1, id);
  if (sqlite3_step(remove.get()) == SQLITE_DONE) size_ -= static_cast<std::size_t>(sqlite3_changes(db_.get()));
}

std::size_t EventQueue::size() {
  std::lock_guard lock(mutex_);
  return size_;
}

std::int64_t EventQueue::dropped() {
  std::lock_guard lock(mutex_);
  return single(db_.get(), "SELECT value FROM counters WHERE name = 'dropped'");
}

}  // namespace hh
