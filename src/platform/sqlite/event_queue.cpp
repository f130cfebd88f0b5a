#include "platform/sqlite/event_queue.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <string>
#include <system_error>
#include <utility>

#include "platform/printable.hpp"
#include "platform/sqlite/kept_memory.hpp"
#include "platform/sqlite/queued_event.hpp"
#include "platform/sqlite/move_aside.hpp"

namespace hh {

namespace fs = std::filesystem;

namespace {

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Made only in a file that holds nothing yet, so that the layout of any file
// in use reads back exactly as in a fresh one.
constexpr const char* kSchema =
    "CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, body TEXT NOT NULL);"
    "CREATE TABLE counters (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
    "INSERT INTO counters (name, value) VALUES ('dropped', 0);";
constexpr const char* kLayout = "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name";
constexpr const char* kJournals[] = {"-wal", "-shm", "-journal"};

using Layout = std::vector<std::array<std::string, 4>>;

// Why a file could not serve as the queue. Only a file at fault is moved
// aside; one held by another program is waited for, and any other is left
// as it is.
struct OpenError {
  enum class Kind { Held, AtFault, Other };
  std::string what;
  Kind kind = Kind::Other;
};

[[noreturn]] void fail(sqlite3* db, int rc) {
  const int primary = rc & 0xff;
  const std::string detail = printable(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    throw OpenError{"is in use by another program (" + detail + ")", OpenError::Kind::Held};
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
    throw OpenError{"is damaged (" + detail + ")", OpenError::Kind::AtFault};
  if (primary == SQLITE_READONLY) throw OpenError{"is read-only (" + detail + ")", OpenError::Kind::AtFault};
  throw OpenError{"could not be opened (" + detail + ")"};
}

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
  return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// Runs a statement that gives no rows, or at most one it ignores.
int run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The rows a statement gives, each as texts; throws on any failure.
std::vector<std::vector<std::string>> rowsOf(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr); rc != SQLITE_OK) fail(db, rc);
  const Statement statement(raw);
  std::vector<std::vector<std::string>> rows;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int c = 0; c < sqlite3_column_count(raw); ++c) row.push_back(columnText(raw, c));
  }
  if (rc != SQLITE_DONE) fail(db, rc);
  return rows;
}

Layout layoutOf(sqlite3* db) {
  Layout layout;
  for (const auto& row : rowsOf(db, kLayout)) layout.push_back({row.at(0), row.at(1), row.at(2), row.at(3)});
  return layout;
}

// The layout a fresh queue has, as SQLite itself records it.
const Layout& ourLayout() {
  static const Layout layout = [] {
    sqlite3* raw = nullptr;
    sqlite3_open(":memory:", &raw);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    run(raw, kSchema);
    return layoutOf(raw);
  }();
  return layout;
}

// What in a layout is not this game's, for the line that says why a file
// was moved aside.
std::string strangerIn(const Layout& layout) {
  for (const auto& row : layout)
    if (std::find(ourLayout().begin(), ourLayout().end(), row) == ourLayout().end())
      return "its " + printable(row[0]) + " \"" + printable(row[1]) + "\" is not this game's";
  for (const auto& row : ourLayout())
    if (std::find(layout.begin(), layout.end(), row) == layout.end())
      return "it has no " + row[0] + " \"" + row[1] + "\"";
  return {};
}

// What a path holds when that is no regular file, which SQLite must not be
// handed: a FIFO would block it, a link would send it elsewhere.
std::string notAFile(const fs::path& file) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(file, error);
  switch (status.type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular:
    case fs::file_type::none:
      return {};
    case fs::file_type::directory:
      return "is a folder, not a file";
    case fs::file_type::symlink:
      return "is a symbolic link, not a file";
    case fs::file_type::fifo:
      return "is a FIFO, not a file";
    default:
      return "is a device or socket, not a file";
  }
}

bool isThere(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

bool journalWithoutDatabase(const fs::path& file) {
  if (isThere(file)) return false;
  for (const char* journal : kJournals)
    if (isThere(file.string() + journal)) return true;
  return false;
}

struct CloseConnection {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

// Opens the file as the queue, after checking it holds exactly the queue's
// layout and nothing else; creates that layout in a file that holds nothing.
Connection connect(const fs::path& file) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                                 nullptr);
  Connection db(raw);
  if (rc != SQLITE_OK) fail(raw, rc);
  // Never waits: a file another program holds fails at once, and is tried
  // again later.
  sqlite3_busy_timeout(raw, 0);
  if (sqlite3_db_readonly(raw, "main") == 1) throw OpenError{"is read-only", OpenError::Kind::AtFault};
  // A bad file is moved aside exactly as found: until it has proven sound,
  // closing must neither fold the log into it nor delete the log.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  const auto verdict = rowsOf(raw, "PRAGMA quick_check");
  if (verdict.empty() || verdict[0].empty() || verdict[0][0] != "ok") {
    const std::string finding = verdict.empty() || verdict[0].empty() ? "" : verdict[0][0];
    throw OpenError{"is damaged (" + printable(finding.substr(0, finding.find('\n'))) + ")", OpenError::Kind::AtFault};
  }
  const Layout layout = layoutOf(raw);
  if (!layout.empty() && layout != ourLayout())
    throw OpenError{"keeps its events in a layout this game cannot use (" + strangerIn(layout) + ")",
                    OpenError::Kind::AtFault};
  if (!layout.empty() &&
      rowsOf(raw, "SELECT 1 FROM counters WHERE name = 'dropped' AND typeof(value) = 'integer' AND value >= 0").empty())
    throw OpenError{"keeps its events in a layout this game cannot use (its count of dropped events is not a count)",
                    OpenError::Kind::AtFault};
  rowsOf(raw, "PRAGMA journal_mode = WAL");
  rowsOf(raw, "PRAGMA synchronous = NORMAL");
  if (layout.empty()) {
    if (const int made = run(raw, kSchema); made != SQLITE_OK) fail(raw, made);
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return db;
}

std::size_t countEvents(sqlite3* db) {
  const auto rows = rowsOf(db, "SELECT count(*) FROM events");
  return rows.empty() ? 0 : std::stoul(rows[0].at(0));
}

// A statement for the work below: null when it cannot be prepared.
Statement prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Statement(raw);
}

// Runs a prepared statement with integer arguments to its end; gives the
// first column of its last row, if any, through `value`.
int step(sqlite3* db, const char* sql, std::initializer_list<std::int64_t> arguments, std::int64_t* value = nullptr) {
  const Statement statement = prepare(db, sql);
  if (!statement) return sqlite3_errcode(db);
  int index = 0;
  for (const std::int64_t a : arguments) sqlite3_bind_int64(statement.get(), ++index, a);
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
    if (value) *value = sqlite3_column_int64(statement.get(), 0);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Ends a transaction: commits when everything in it went well, else rolls it
// back. Gives the first failure, or SQLITE_OK.
int finish(sqlite3* db, int rc) {
  if (rc == SQLITE_OK) rc = run(db, "COMMIT");
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) run(db, "ROLLBACK");
  return rc;
}

std::string why(sqlite3* db, int rc) {
  const int primary = rc & 0xff;
  const std::string detail = printable(sqlite3_errmsg(db));
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return "is in use by another program (" + detail + ")";
  return "refuses what the game asks of it (" + detail + ")";
}

}  // namespace

void EventQueue::CloseDb::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

EventQueue::EventQueue(const std::optional<fs::path>& file, Log& log, std::size_t capacity)
    : log_(log), file_(file), name_(file ? printable(file->string()) : ""), capacity_(capacity) {
  spare_.resize(kSpareEvents);
  for (std::string& text : spare_) text.reserve(kEventRoom);
  useKeptMemoryForSqlite();
  std::lock_guard lock(dbMutex_);
  if (file_)
    open();
  else
    inMemory();
}

EventQueue::~EventQueue() {
  if (write() || !savesToFile_) return;
  log_.error(std::to_string(waitingCount_) + " analytics event(s) could not be written to " + name_ +
             " before the game quit");
}

void EventQueue::inMemory() {
  sqlite3* raw = nullptr;
  sqlite3_open(":memory:", &raw);
  db_.reset(raw);
  run(raw, kSchema);
  savesToFile_ = false;
  written_ = 0;
}

// Finds the file as the preferences file is found: a move aside cut short
// is finished, a stray journal or a bad file moved aside, and then the file
// opened or started afresh.
void EventQueue::open() {
  const fs::path& file = *file_;
  const std::string queue = "Analytics queue " + name_ + " ";
  const auto keepInMemory = [&](const std::string& line) {
    log_.error(line + "; events are kept in memory for this session");
    inMemory();
  };
  const auto use = [&](Connection db) {
    written_ = countEvents(db.get());
    db_.reset(db.release());
    savesToFile_ = true;
  };
  const auto freshAfterMove = [&](const std::string& problem, const fs::path& aside) {
    const std::string moved = problem + "; it was moved to " + printable(aside.string());
    try {
      use(connect(file));
      log_.error(moved + " and a fresh one started");
    } catch (const OpenError& e) {
      keepInMemory(moved + ", but a fresh one could not be started either (it " + e.what + ")");
    }
  };

  std::error_code error;
  if (const fs::path folder = file.parent_path(); !folder.empty()) {
    fs::create_directories(folder, error);
    if (error)
      return keepInMemory("Cannot make the folder " + printable(folder.string()) + " for the analytics queue " + name_ +
                          " (" + error.message() + ")");
  }
  if (const fs::path finished = finishMoveAside(file, error); !finished.empty())
    return freshAfterMove(queue + "was found damaged at an earlier launch", finished);
  if (error)
    return keepInMemory(queue + "was being moved aside when the game stopped, and the move cannot be finished (" +
                        error.message() + ")");

  std::string problem;
  if (const std::string odd = notAFile(file); !odd.empty()) {
    problem = queue + odd;
  } else if (journalWithoutDatabase(file)) {
    problem = queue + "is missing but its journal was left behind";
  } else {
    try {
      use(connect(file));
      if (refusing_) log_.info("Analytics events are written to " + name_ + " again");
      refusing_ = false;
      return;
    } catch (const OpenError& e) {
      if (e.kind == OpenError::Kind::Held) return refused(e.what);
      if (e.kind == OpenError::Kind::Other) return keepInMemory(queue + e.what + "; it was left as it is");
      problem = queue + e.what;
    }
  }
  const fs::path aside = moveAside(file, error);
  if (aside.empty()) return keepInMemory(problem + "; it could not be moved aside (" + error.message() + ")");
  freshAfterMove(problem, aside);
}

void EventQueue::refused(const std::string& what) {
  savesToFile_ = true;
  if (refusing_) return;
  refusing_ = true;
  log_.error("Analytics queue " + name_ + " " + what +
             "; events wait in memory and are written as soon as it takes them");
}

void EventQueue::push(std::string_view body) {
  std::lock_guard lock(waitingMutex_);
  if (spare_.empty()) {
    waiting_.emplace_back(body);
  } else {
    spare_.back().assign(body);
    waiting_.push_back(std::move(spare_.back()));
    spare_.pop_back();
  }
  ++waitingCount_;
  trimWaiting();
}

// Called with waitingMutex_ held.
void EventQueue::trimWaiting() {
  while (waiting_.size() > capacity_) {
    waiting_.pop_front();
    --waitingCount_;
    ++waitingDrops_;
  }
}

bool EventQueue::write() {
  std::lock_guard lock(dbMutex_);
  if (!db_) open();
  if (!db_) return false;
  std::deque<std::string>& writing = writing_;
  std::int64_t drops = 0;
  {
    std::lock_guard waiting(waitingMutex_);
    writing.swap(waiting_);
    drops = std::exchange(waitingDrops_, 0);
  }
  if (writing.empty() && drops == 0) return true;

  sqlite3* db = db_.get();
  int rc = run(db, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) {
    const Statement insert = prepare(db, "INSERT INTO events (body) VALUES (?1)");
    rc = insert ? SQLITE_OK : sqlite3_errcode(db);
    for (auto it = writing.begin(); rc == SQLITE_OK && it != writing.end(); ++it) {
      sqlite3_bind_text64(insert.get(), 1, it->data(), it->size(), SQLITE_STATIC, SQLITE_UTF8);
      rc = sqlite3_step(insert.get()) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
      sqlite3_reset(insert.get());
    }
  }
  std::int64_t held = 0;
  if (rc == SQLITE_OK) rc = step(db, "SELECT count(*) FROM events", {}, &held);
  const std::int64_t excess = std::max<std::int64_t>(0, held - static_cast<std::int64_t>(capacity_));
  if (rc == SQLITE_OK && excess > 0)
    rc = step(db, "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT ?1)", {excess});
  if (rc == SQLITE_OK && drops + excess > 0)
    rc = step(db,
              "INSERT INTO counters (name, value) VALUES ('dropped', ?1)"
              " ON CONFLICT (name) DO UPDATE SET value = value + excluded.value",
              {drops + excess});
  rc = finish(db, rc);
  if (rc == SQLITE_OK) {
    written_ = static_cast<std::size_t>(held - excess);
    waitingCount_ -= writing.size();
    {
      std::lock_guard waiting(waitingMutex_);
      for (std::string& text : writing)
        if (spare_.size() < kSpareEvents) spare_.push_back(std::move(text));
    }
    writing.clear();
    if (refusing_) log_.info("Analytics events are written to " + name_ + " again");
    refusing_ = false;
    return waitingCount_ == 0;
  }
  {
    std::lock_guard waiting(waitingMutex_);
    waiting_.insert(waiting_.begin(), std::make_move_iterator(writing.begin()), std::make_move_iterator(writing.end()));
    writing.clear();
    waitingDrops_ += drops;
    trimWaiting();
  }
  refused(why(db, rc));
  return false;
}

EventQueue::Batch EventQueue::oldest(std::size_t count) {
  std::lock_guard lock(dbMutex_);
  Batch batch;
  if (!db_) return batch;
  sqlite3* db = db_.get();
  // One read transaction, so that the drops told are exactly those before
  // the events taken.
  int rc = run(db, "BEGIN");
  if (rc == SQLITE_OK) {
    const Statement select = prepare(
        db, "SELECT id, CASE WHEN length(CAST(body AS BLOB)) <= ?2 THEN CAST(body AS BLOB) ELSE '' END FROM events"
            " ORDER BY id LIMIT ?1");
    rc = select ? SQLITE_OK : sqlite3_errcode(db);
    if (select) {
      sqlite3_bind_int64(select.get(), 1, static_cast<std::int64_t>(count));
      sqlite3_bind_int64(select.get(), 2, static_cast<std::int64_t>(kLongestEventBody));
      while ((rc = sqlite3_step(select.get())) == SQLITE_ROW)
        batch.events.push_back({sqlite3_column_int64(select.get(), 0), columnText(select.get(), 1)});
      rc = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    }
  }
  if (rc == SQLITE_OK)
    rc = step(db, "SELECT value FROM counters WHERE name = 'dropped' AND typeof(value) = 'integer'", {},
              &batch.dropped);
  if (finish(db, rc) == SQLITE_OK) return batch;
  refused(why(db, rc));
  return {};
}

bool EventQueue::sent(const Batch& batch) {
  std::lock_guard lock(dbMutex_);
  if (!db_ || batch.events.empty()) return false;
  sqlite3* db = db_.get();
  const std::int64_t last = batch.events.back().id;
  std::int64_t present = 0;
  std::int64_t left = 0;
  int rc = run(db, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) rc = step(db, "SELECT count(*) FROM events WHERE id <= ?1", {last}, &present);
  if (rc == SQLITE_OK) rc = step(db, "DELETE FROM events WHERE id <= ?1", {last});
  // Events of the batch dropped while it was on its way were counted as
  // dropped, but the server has them.
  const auto told = batch.dropped + static_cast<std::int64_t>(batch.events.size()) - present;
  if (rc == SQLITE_OK)
    rc = step(db, "UPDATE counters SET value = max(value - ?1, 0) WHERE name = 'dropped'", {std::max<std::int64_t>(0, told)});
  if (rc == SQLITE_OK) rc = step(db, "SELECT count(*) FROM events", {}, &left);
  if (finish(db, rc) == SQLITE_OK) {
    written_ = static_cast<std::size_t>(left);
    return true;
  }
  refused(why(db, rc));
  return false;
}

std::int64_t EventQueue::dropped() {
  std::int64_t count = 0;
  {
    std::lock_guard lock(dbMutex_);
    if (db_) step(db_.get(), "SELECT value FROM counters WHERE name = 'dropped'", {}, &count);
  }
  std::lock_guard waiting(waitingMutex_);
  return count + waitingDrops_;
}

}  // namespace hh
