#include "platform/sqlite/sqlite_store.hpp"

#include <cctype>
#include <climits>
#include <sqlite3.h>
#include <system_error>
#include <utility>

#include "platform/printable.hpp"
#include "platform/sqlite/kept_memory.hpp"
#include "platform/sqlite/move_aside.hpp"

namespace hh {

namespace fs = std::filesystem;

namespace {

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
using Values = std::map<std::string, Store::Value, std::less<>>;

// The value column has no declared type, so SQLite keeps integers and texts
// exactly as bound instead of converting one into the other.
constexpr const char* kCreateTable =
    "CREATE TABLE preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'text')),"
    " value NOT NULL"
    ") WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM preferences";
// Table, view and index names share one case-blind namespace in SQLite.
constexpr const char* kFindTable = "SELECT type FROM sqlite_schema WHERE name = 'preferences' COLLATE NOCASE";
constexpr const char* kUnusableLayout = "keeps its preferences in a layout this game cannot use";
constexpr const char* kJournals[] = {"-wal", "-shm", "-journal"};

// Long enough at open to ride out another program finishing a write. Once
// frames run, a write never waits: a busy file leaves it pending instead.
constexpr int kOpenBusyTimeoutMs = 500;
// The last attempt, as the game quits, may wait a little for the file.
constexpr int kQuitBusyTimeoutMs = 1000;
// The store is a few pages: a checkpoint every few commits keeps the log a
// few pages long, where SQLite's default lets it grow to 4 MB, enough to fill
// a nearly full disk by itself; the limit cuts it back after a checkpoint.
constexpr const char* kWalAutocheckpoint = "PRAGMA wal_autocheckpoint = 16";
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit = 131072";

// Why a file could not serve as the store. Only a file that SQLite finds
// damaged, or that keeps its preferences in a layout this game cannot use, is
// moved aside; one that cannot be opened, read or written for any other
// reason is left exactly as it is.
struct OpenError {
  std::string what;
  bool fileAtFault = false;
  bool inUse = false;  // another program holds it
};

[[noreturn]] void fail(sqlite3* db, int rc, std::string_view problem) {
  const int primary = rc & 0xff;
  const std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    throw OpenError{"is in use by another program (" + detail + ")", false, true};
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) throw OpenError{"is damaged (" + detail + ")", true};
  throw OpenError{std::string(problem) + " (" + detail + ")"};
}

Statement prepare(sqlite3* db, const char* sql, std::string_view problem) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) fail(db, rc, problem);
  return statement;
}

// A statement on the preferences table: a plain error preparing it means the
// table has another shape.
Statement prepareOnTable(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (rc == SQLITE_ERROR) throw OpenError{std::string(kUnusableLayout) + " (" + sqlite3_errmsg(db) + ")", true};
  if (rc != SQLITE_OK) fail(db, rc, kUnusableLayout);
  return statement;
}

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// Runs a statement and gives the first column of its first row, if any.
std::string firstText(sqlite3* db, const char* sql, std::string_view problem) {
  Statement statement = prepare(db, sql, problem);
  const int rc = sqlite3_step(statement.get());
  if (rc == SQLITE_ROW) return columnText(statement.get(), 0);
  if (rc != SQLITE_DONE) fail(db, rc, problem);
  return {};
}

// Runs a statement that gives no rows; returns SQLite's result code.
int run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The integrity check lists one finding a line under a heading; the first
// finding is enough to say what is wrong on one log line.
std::string firstFinding(const std::string& verdict) {
  std::size_t start = 0;
  while (verdict.compare(start, 3, "***") == 0 && verdict.find('\n', start) != std::string::npos) {
    start = verdict.find('\n', start) + 1;
  }
  return printable(verdict.substr(start, verdict.find('\n', start) - start));
}

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may have no data pointer, which SQLite would store as NULL.
  return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

struct Opened {
  Db db;  // null when the file could only be read
  Statement upsert;
  Values values;
  std::string unreadable;  // rows the game cannot read; they stay in the file
  std::string note;        // how it had to be opened, when not as usual
};

Values load(sqlite3* db, std::string& unreadable) {
  Statement select = prepareOnTable(db, kSelectAll);
  Values values;
  int skipped = 0;
  std::string firstSkipped;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    std::string key = columnText(row, 0);
    const std::string kind = columnText(row, 1);
    const int type = sqlite3_column_type(row, 2);
    const sqlite3_int64 number = sqlite3_column_int64(row, 2);
    if (kind == "int" && type == SQLITE_INTEGER && number >= INT_MIN && number <= INT_MAX) {
      values.emplace(std::move(key), static_cast<int>(number));
    } else if (kind == "text" && type == SQLITE_TEXT) {
      values.emplace(std::move(key), columnText(row, 2));
    } else if (skipped++ == 0) {
      firstSkipped = std::move(key);
    }
  }
  if (rc != SQLITE_DONE) fail(db, rc, "could not be read");
  if (skipped > 0) {
    unreadable = "has " + std::to_string(skipped) + " preference(s) this game cannot read, first \"" +
                 printable(firstSkipped) + "\"; they are left in the file and read as unset";
  }
  return values;
}

// The checks every file goes through before the game trusts it; they only
// read. Gives the values, and whether the table is there.
bool check(sqlite3* raw, Values& values, std::string& unreadable) {
  // The first read of the file, so this is where one that is not a
  // database shows.
  if (const std::string verdict = firstText(raw, "PRAGMA quick_check", "could not be read"); verdict != "ok") {
    throw OpenError{"is damaged (" + firstFinding(verdict) + ")", true};
  }
  const std::string tableType = firstText(raw, kFindTable, "could not be read");
  if (!tableType.empty() && tableType != "table") {
    throw OpenError{std::string(kUnusableLayout) + " (a " + printable(tableType) + " holds its name)", true};
  }
  const bool hasTable = !tableType.empty();
  // A database that holds other things but no preferences belongs to some
  // other program, or to a game this one does not know: not ours to add to.
  if (!hasTable && firstText(raw, "SELECT count(*) FROM sqlite_schema", "could not be read") != "0") {
    throw OpenError{std::string(kUnusableLayout) + " (it holds no preferences table, but other things)", true};
  }
  if (hasTable) values = load(raw, unreadable);
  return hasTable;
}

// The file as an SQLite address, every byte but the plainest escaped.
std::string uriOf(const fs::path& file, const char* query) {
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-') {
      uri += static_cast<char>(c);
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      uri += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return uri + query;
}

// A file that may only be read (its folder or disk read-only). Reading a
// log file needs the shared index beside it, which such a folder cannot
// take; with no log, the file holds every value and is read as it stands.
Opened readOnly(const fs::path& file) {
  std::error_code error;
  const fs::path wal = file.string() + "-wal";
  const bool logged = fs::exists(wal, error) && fs::file_size(wal, error) > 0;
  sqlite3* raw = nullptr;
  const std::string uri = uriOf(file, logged ? "?mode=ro" : "?mode=ro&immutable=1");
  const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  const Db db(raw);
  if (rc != SQLITE_OK) fail(raw, rc, "could not be opened");
  sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);
  Opened opened;
  check(raw, opened.values, opened.unreadable);
  opened.note = "cannot be written (it or its folder is read-only)";
  return opened;
}

// Opens the file for the store. exclusive: held by this connection alone,
// which keeps the log's index in memory, for a folder where the shared
// index file cannot be made (a full disk); the folder lock keeps every
// other copy of the game out anyway.
Opened connectAs(const fs::path& file, bool exclusive) {
  sqlite3* raw = nullptr;
  // Never made here: a missing file is made whole by makeFresh, or not at all.
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) fail(raw, rc, "could not be opened");
  if (sqlite3_db_readonly(raw, "main") == 1) {
    db.reset();
    return readOnly(file);
  }
  sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);
  if (exclusive) firstText(raw, "PRAGMA locking_mode = EXCLUSIVE", "could not be held");

  // Nothing may change a file before it has proven sound, so that a bad one
  // is moved aside exactly as found: the checks only read, and closing must
  // neither fold the log into the file nor delete the log.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Values values;
  std::string unreadable;
  const bool hasTable = check(raw, values, unreadable);
  Statement upsert = hasTable ? prepareOnTable(raw, kUpsert) : nullptr;

  firstText(raw, "PRAGMA journal_mode = WAL", "could not be switched to write-ahead logging");
  // FULL syncs the log to disk at every commit. A write that has returned
  // already survives the game being killed under any setting, since SQLite
  // has handed it to the operating system; FULL also keeps it through a
  // power cut or system crash, which NORMAL in WAL mode does not. Preference
  // writes are few, so the sync per write costs nothing that shows.
  firstText(raw, "PRAGMA synchronous = FULL", "could not be set up");
  firstText(raw, kWalAutocheckpoint, "could not be set up");
  firstText(raw, kJournalSizeLimit, "could not be set up");
  if (!hasTable) {
    firstText(raw, kCreateTable, "could not be set up");
    upsert = prepare(raw, kUpsert, "could not be set up");
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_timeout(raw, 0);
  Opened opened{std::move(db), std::move(upsert), std::move(values), std::move(unreadable), {}};
  if (exclusive) opened.note = "is held by this copy of the game alone (its shared index could not be made)";
  return opened;
}

// Opens the file as it best can be: shared, as usual; held alone, where
// the shared index cannot be made; read only, where not even the log can be
// made (a read-only folder). A file that is damaged or in use is not tried
// further.
Opened connect(const fs::path& file) {
  try {
    return connectAs(file, false);
  } catch (const OpenError& first) {
    if (first.fileAtFault || first.inUse) throw;
    try {
      return connectAs(file, true);
    } catch (const OpenError&) {
      // Not even held alone: what the file holds may still be read.
    }
    try {
      return readOnly(file);
    } catch (const OpenError&) {
      throw first;
    }
  }
}

bool isThere(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

// A new store is made under another name and put in place whole, so that a
// game killed while making it leaves no file or a complete one, never an
// empty file that would look like a save lost to something else. Gives why
// it could not be made, or empty; a store half made is removed.
std::string makeFresh(const fs::path& file) {
  const fs::path making = file.string() + ".new";
  std::error_code ignored;
  const auto removeMaking = [&] {
    fs::remove(making, ignored);
    fs::remove(making.string() + "-journal", ignored);
  };
  removeMaking();
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(making.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db db(raw);
  if (rc == SQLITE_OK) rc = run(raw, kCreateTable);
  std::string why = rc == SQLITE_OK ? "" : raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
  db.reset();
  std::error_code moved;
  if (why.empty()) fs::rename(making, file, moved);
  if (moved) why = moved.message();
  if (!why.empty()) removeMaking();
  return why;
}

bool journalWithoutDatabase(const fs::path& file) {
  if (isThere(file)) return false;
  for (const char* journal : kJournals)
    if (isThere(file.string() + journal)) return true;
  return false;
}

bool isEmptyFile(const fs::path& file) {
  std::error_code error;
  return fs::is_regular_file(file, error) && fs::file_size(file, error) == 0 && !error;
}

}  // namespace

struct SqliteStore::Connection {
  Db db;  // declared first so that it closes after its statements are finalized
  Statement upsert;
  // The transaction's own statements, kept rather than parsed again at every
  // write, which would cost SQLite a dozen allocations each time.
  Statement begin{}, commit{}, rollback{};

  // Commits the values in one transaction; gives why the file refused them,
  // or empty on success, in which case the file holds all of them.
  std::string write(const Values& values) {
    sqlite3* handle = db.get();
    int rc = runKept(begin, "BEGIN IMMEDIATE");
    for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) rc = writeOne(it->first, it->second);
    if (rc == SQLITE_OK) rc = runKept(commit, "COMMIT");
    if (rc == SQLITE_OK) return {};
    std::string problem = sqlite3_errmsg(handle);
    if (!sqlite3_get_autocommit(handle)) runKept(rollback, "ROLLBACK");
    return problem;
  }

 private:
  // Runs one of the kept statements, prepared at its first use.
  int runKept(Statement& kept, const char* sql) {
    if (!kept) {
      sqlite3_stmt* raw = nullptr;
      const int rc = sqlite3_prepare_v2(db.get(), sql, -1, &raw, nullptr);
      kept.reset(raw);
      if (rc != SQLITE_OK) return rc;
    }
    const int rc = sqlite3_step(kept.get());
    sqlite3_reset(kept.get());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  int writeOne(std::string_view key, const Value& value) {
    sqlite3_stmt* statement = upsert.get();
    const int* number = std::get_if<int>(&value);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = bindText(statement, 2, number ? "int" : "text");
    if (rc == SQLITE_OK) {
      rc = number ? sqlite3_bind_int(statement, 3, *number) : bindText(statement, 3, std::get<std::string>(value));
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
};

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& file, Log& log) {
  useKeptMemoryForSqlite();
  const std::string name = printable(file.string());
  auto onDefaults = [&](const std::string& why) {
    log.error(why + "; preferences will not be saved this session");
    return SqliteStore::inMemory(log);
  };
  // Values known, but no file to write them to yet: every change waits
  // until one can be opened or made.
  auto waitingForFile = [&](const std::string& why, Values values) {
    log.error(why + "; the game keeps every change and saves them as soon as the file takes them");
    auto store = std::unique_ptr<SqliteStore>(new SqliteStore(log, file, nullptr, std::move(values)));
    store->waiting_ = true;
    store->failing_ = true;
    return store;
  };
  auto onFile = [&](Opened opened) {
    if (!opened.unreadable.empty()) log.error("Preferences file " + name + " " + opened.unreadable);
    if (!opened.db) return waitingForFile("Preferences file " + name + " " + opened.note, std::move(opened.values));
    if (!opened.note.empty()) log.info("Preferences file " + name + " " + opened.note);
    auto connection = std::make_unique<Connection>(Connection{std::move(opened.db), std::move(opened.upsert)});
    return std::unique_ptr<SqliteStore>(new SqliteStore(log, file, std::move(connection), std::move(opened.values)));
  };
  auto freshAfterMove = [&](const std::string& problem, const fs::path& aside) {
    const std::string moved = problem + "; it was moved to " + printable(aside.string());
    if (const std::string why = makeFresh(file); !why.empty())
      return waitingForFile(moved + ", and a fresh one cannot be made yet (" + printable(why) + ")", {});
    try {
      Opened fresh = connect(file);
      log.error(moved + " and a fresh one started");
      return onFile(std::move(fresh));
    } catch (const OpenError& second) {
      return onDefaults(moved + ", but a fresh one could not be started either (" + second.what + ")");
    }
  };

  std::error_code error;
  if (const fs::path folder = file.parent_path(); !folder.empty()) {
    fs::create_directories(folder, error);
    if (error) {
      return onDefaults("Cannot make the folder " + printable(folder.string()) + " for preferences file " + name + ": " +
                        error.message());
    }
  }

  // A damaged file whose move aside was cut short by a kill goes the rest of
  // the way before anything opens it.
  if (const fs::path finished = finishMoveAside(file, error); !finished.empty()) {
    return freshAfterMove("Preferences file " + name + " was found damaged at an earlier launch", finished);
  } else if (error) {
    return onDefaults("Preferences file " + name +
                      " was being moved aside when the game stopped, and the move cannot be finished (" +
                      error.message() + ")");
  }
  if (journalWithoutDatabase(file)) {
    const fs::path aside = moveAside(file, error);
    const std::string problem = "Preferences file " + name + " is missing but its journal was left behind";
    if (aside.empty()) return onDefaults(problem + ", and it could not be moved aside (" + error.message() + ")");
    return freshAfterMove(problem, aside);
  }
  const bool wasEmpty = isEmptyFile(file) && !isThere(file.string() + "-wal");
  if (!isThere(file)) {
    if (const std::string why = makeFresh(file); !why.empty())
      return waitingForFile("Preferences file " + name + " cannot be made (" + printable(why) + ")", {});
  }

  std::string problem;
  try {
    auto store = onFile(connect(file));
    if (wasEmpty) log.error("Preferences file " + name + " was empty; a fresh one was started in it");
    return store;
  } catch (const OpenError& first) {
    problem = "Preferences file " + name + " " + first.what;
    if (!first.fileAtFault || !isThere(file)) return onDefaults(problem + "; it was left as it is");
  }

  const fs::path aside = moveAside(file, error);
  if (aside.empty()) return onDefaults(problem + "; it could not be moved aside (" + error.message() + ")");
  return freshAfterMove(problem, aside);
}

std::unique_ptr<SqliteStore> SqliteStore::inMemory(Log& log) {
  return std::unique_ptr<SqliteStore>(new SqliteStore(log, {}, nullptr, {}));
}

SqliteStore::SqliteStore(Log& log, fs::path file, std::unique_ptr<Connection> connection, Values values)
    : log_(log), file_(std::move(file)), connection_(std::move(connection)), values_(std::move(values)) {
  // Room for every key new to the store and as many pending at once.
  constexpr std::size_t kNodes = 2 * kKeysRoom;
  nodes_.reserve(kNodes);
  Values made;
  for (std::size_t i = 0; i < kNodes; ++i) {
    std::string key;
    key.reserve(kKeyRoom);
    key.assign(std::to_string(i));
    made.emplace(std::move(key), 0);
  }
  while (!made.empty()) nodes_.push_back(made.extract(made.begin()));
}

SqliteStore::~SqliteStore() {
  if (pending_.empty()) return;
  if (connection_) sqlite3_busy_timeout(connection_->db.get(), kQuitBusyTimeoutMs);
  flush();
  if (!pending_.empty()) {
    std::string keys;
    for (const auto& [key, value] : pending_) keys += (keys.empty() ? "\"" : ", \"") + printable(key) + "\"";
    log_.error("Preferences " + keys + " could not be saved to " + printable(file_.string()) +
               " before the game quit; the file keeps their last saved values");
  }
}

int SqliteStore::getInt(std::string_view key, int fallback) {
  const auto found = values_.find(key);
  const int* number = found == values_.end() ? nullptr : std::get_if<int>(&found->second);
  return number ? *number : fallback;
}

std::string SqliteStore::getString(std::string_view key, std::string_view fallback) {
  const auto found = values_.find(key);
  const std::string* text = found == values_.end() ? nullptr : std::get_if<std::string>(&found->second);
  return text ? *text : std::string(fallback);
}

bool SqliteStore::hasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void SqliteStore::setInt(std::string_view key, int value) {
  keep(key, value);
  flush();
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
  keep(key, std::string(value));
  flush();
}

void SqliteStore::setAll(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) keep(e.key, e.value);
  flush();
}

void SqliteStore::retryPending() {
  if (!pending_.empty()) flush();
}

bool SqliteStore::savesToFile() const { return connection_ != nullptr; }

void SqliteStore::keep(std::string_view key, Value value) {
  auto found = values_.find(key);
  // The file already holds it, or will; skipping spares a disk sync per
  // repeated write.
  if (found != values_.end() && found->second == value) return;
  if (connection_ || waiting_) put(pending_, key, value);
  if (found != values_.end()) {
    found->second = std::move(value);
  } else {
    put(values_, key, value);
  }
}

void SqliteStore::put(Values& into, std::string_view key, const Value& value) {
  if (const auto found = into.find(key); found != into.end()) {
    found->second = value;
    return;
  }
  if (nodes_.empty()) {
    into.emplace(std::string(key), value);
    return;
  }
  Values::node_type node = std::move(nodes_.back());
  nodes_.pop_back();
  node.key().assign(key);
  node.mapped() = value;
  into.insert(std::move(node));
}

void SqliteStore::keepPendingNodes() {
  while (!pending_.empty()) {
    Values::node_type node = pending_.extract(pending_.begin());
    if (nodes_.size() < nodes_.capacity()) nodes_.push_back(std::move(node));
  }
}

bool SqliteStore::reopen() {
  if (!isThere(file_) && !makeFresh(file_).empty()) return false;
  try {
    Opened opened = connect(file_);
    if (!opened.db) return false;
    connection_ = std::make_unique<Connection>(Connection{std::move(opened.db), std::move(opened.upsert)});
    waiting_ = false;
    return true;
  } catch (const OpenError&) {
    return false;
  }
}

void SqliteStore::flush() {
  if (pending_.empty()) return;
  if (report_) report_({SaveReport::Stage::Saving, pending_});
  const std::string problem = connection_ || reopen() ? connection_->write(pending_) : "the file cannot be written yet";
  if (!problem.empty()) {
    if (report_) report_({SaveReport::Stage::Failed, pending_});
    if (!failing_) {
      log_.error("Could not save preferences to " + printable(file_.string()) + ": " + printable(problem) +
                 "; the game keeps them and saves them as soon as the file takes them");
    }
    failing_ = true;
    return;
  }
  if (report_) report_({SaveReport::Stage::Saved, pending_});
  keepPendingNodes();
  if (failing_) log_.info("Preferences are saved to " + printable(file_.string()) + " again");
  failing_ = false;
}

}  // namespace hh
