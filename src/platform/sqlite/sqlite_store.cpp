#include "platform/sqlite/sqlite_store.hpp"

#include <chrono>
#include <climits>
#include <ctime>
#include <sqlite3.h>
#include <system_error>
#include <utility>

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
using Values = std::map<std::string, std::variant<int, std::string>, std::less<>>;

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
constexpr const char* kUnusableLayout = "keeps its preferences in a layout this game cannot use";

// Long enough to ride out another copy of the game finishing a write, short
// enough not to stall a frame noticeably.
constexpr int kBusyTimeoutMs = 500;

// Why a file could not serve as the store. Only a file found unreadable or
// damaged is moved aside; one that is locked by another program, read-only,
// or sound but on a disk that refuses to set it up is left as it is.
struct OpenError {
  std::string what;
  bool fileAtFault = true;
};

[[noreturn]] void fail(sqlite3* db, int rc, std::string_view problem) {
  const int primary = rc & 0xff;
  const std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw OpenError{"is in use by another program (" + detail + ")", false};
  throw OpenError{std::string(problem) + " (" + detail + ")"};
}

Statement prepare(sqlite3* db, const char* sql, std::string_view problem) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) fail(db, rc, problem);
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

// The integrity check lists one finding a line under a heading; the first
// finding is enough to say what is wrong on one log line.
std::string firstFinding(const std::string& verdict) {
  std::size_t start = 0;
  while (verdict.compare(start, 3, "***") == 0 && verdict.find('\n', start) != std::string::npos) {
    start = verdict.find('\n', start) + 1;
  }
  return verdict.substr(start, verdict.find('\n', start) - start);
}

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may have no data pointer, which SQLite would store as NULL.
  return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

struct Opened {
  Db db;
  Statement upsert;
  Values values;
  std::string unreadable;  // rows the game cannot read; they stay in the file
};

Values load(sqlite3* db, std::string& unreadable) {
  Statement select = prepare(db, kSelectAll, kUnusableLayout);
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
  if (rc != SQLITE_DONE) fail(db, rc, "is damaged");
  if (skipped > 0) {
    unreadable = "has " + std::to_string(skipped) + " preference(s) this game cannot read, first \"" + firstSkipped +
                 "\"; they are left in the file and read as unset";
  }
  return values;
}

Opened connect(const fs::path& file) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) fail(raw, rc, "could not be opened");
  if (sqlite3_db_readonly(raw, "main") == 1) throw OpenError{"could not be opened for writing (it is read-only)", false};
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);

  // Nothing may change a file before it has proven sound, so that a bad one
  // is moved aside exactly as found: the checks below only read, and closing
  // must neither fold the log into the file nor delete the log.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // The first read of the file, so this is where one that is not a
  // database shows.
  if (const std::string verdict = firstText(raw, "PRAGMA quick_check", "could not be read"); verdict != "ok") {
    throw OpenError{"is damaged (" + firstFinding(verdict) + ")"};
  }
  const bool hasTable = !firstText(raw, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'preferences'",
                                   "could not be read")
                             .empty();
  Statement upsert = hasTable ? prepare(raw, kUpsert, kUnusableLayout) : nullptr;
  Values values;
  std::string unreadable;
  if (hasTable) values = load(raw, unreadable);

  try {
    firstText(raw, "PRAGMA journal_mode = WAL", "could not be switched to write-ahead logging");
    // FULL syncs the log to disk at every commit. A write that has returned
    // already survives the game being killed under any setting, since SQLite
    // has handed it to the operating system; FULL also keeps it through a
    // power cut or system crash, which NORMAL in WAL mode does not. Preference
    // writes are few, so the sync per write costs nothing that shows.
    firstText(raw, "PRAGMA synchronous = FULL", "could not be set up");
    if (!hasTable) {
      firstText(raw, kCreateTable, "could not be set up");
      upsert = prepare(raw, kUpsert, "could not be set up");
    }
  } catch (OpenError& error) {
    error.fileAtFault = false;
    throw;
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {std::move(db), std::move(upsert), std::move(values), std::move(unreadable)};
}

std::string utcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

bool isThere(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

// Renames the file and its companions to "<file>.corrupt-<UTC time>", never
// over an earlier one. Returns the new name, or empty with `error` set.
fs::path moveAside(const fs::path& file, std::error_code& error) {
  const std::string base = file.string() + ".corrupt-" + utcStamp();
  fs::path aside = base;
  for (int n = 2; isThere(aside); ++n) aside = base + "-" + std::to_string(n);
  fs::rename(file, aside, error);
  // The log and index files belong to the database they sit next to: left
  // behind, they would be replayed into the fresh file.
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    if (error) return {};
    const fs::path from = file.string() + companion;
    if (isThere(from)) fs::rename(from, aside.string() + companion, error);
  }
  return error ? fs::path() : aside;
}

}  // namespace

struct SqliteStore::Connection {
  Db db;  // declared first so that it closes after its statement is finalized
  Statement upsert;

  // Commits one value; gives why the file refused it, or empty on success.
  std::string write(std::string_view key, const Value& value) {
    sqlite3_stmt* statement = upsert.get();
    const int* number = std::get_if<int>(&value);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = bindText(statement, 2, number ? "int" : "text");
    if (rc == SQLITE_OK) {
      rc = number ? sqlite3_bind_int(statement, 3, *number) : bindText(statement, 3, std::get<std::string>(value));
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    std::string problem = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db.get());
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return problem;
  }
};

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& file, Log& log) {
  const std::string name = file.string();
  auto onDefaults = [&](const std::string& why) {
    log.error(why + "; preferences will not be saved this session");
    return SqliteStore::inMemory(log);
  };
  auto onFile = [&](Opened opened) {
    if (!opened.unreadable.empty()) log.error("Preferences file " + name + " " + opened.unreadable);
    auto connection = std::make_unique<Connection>(Connection{std::move(opened.db), std::move(opened.upsert)});
    return std::unique_ptr<SqliteStore>(new SqliteStore(log, file, std::move(connection), std::move(opened.values)));
  };

  std::error_code error;
  if (const fs::path folder = file.parent_path(); !folder.empty()) {
    fs::create_directories(folder, error);
    if (error) return onDefaults("Cannot make the folder " + folder.string() + " for preferences file " + name + ": " + error.message());
  }

  std::string problem;
  try {
    return onFile(connect(file));
  } catch (const OpenError& first) {
    problem = "Preferences file " + name + " " + first.what;
    if (!first.fileAtFault || !isThere(file)) return onDefaults(problem);
  }

  const fs::path aside = moveAside(file, error);
  if (aside.empty()) return onDefaults(problem + "; it could not be moved aside (" + error.message() + ")");
  try {
    Opened fresh = connect(file);
    log.error(problem + "; it was moved to " + aside.string() + " and a fresh one started");
    return onFile(std::move(fresh));
  } catch (const OpenError& second) {
    return onDefaults(problem + "; it was moved to " + aside.string() + ", but a fresh one could not be started either (" +
                    second.what + ")");
  }
}

std::unique_ptr<SqliteStore> SqliteStore::inMemory(Log& log) {
  return std::unique_ptr<SqliteStore>(new SqliteStore(log, {}, nullptr, {}));
}

SqliteStore::SqliteStore(Log& log, fs::path file, std::unique_ptr<Connection> connection, Values values)
    : log_(log), file_(std::move(file)), connection_(std::move(connection)), values_(std::move(values)) {}

SqliteStore::~SqliteStore() = default;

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

void SqliteStore::setInt(std::string_view key, int value) { save(key, value); }

void SqliteStore::setString(std::string_view key, std::string_view value) { save(key, std::string(value)); }

bool SqliteStore::savesToFile() const { return connection_ != nullptr; }

void SqliteStore::save(std::string_view key, Value value) {
  auto found = values_.find(key);
  // The file already holds it; skipping spares a disk sync per repeated write.
  if (found != values_.end() && found->second == value) return;
  if (connection_) {
    if (const std::string problem = connection_->write(key, value); !problem.empty()) {
      log_.error("Could not save preference \"" + std::string(key) + "\" to " + file_.string() + ": " + problem +
                 "; it keeps its last saved value");
      return;
    }
  }
  if (found != values_.end()) {
    found->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
}

}  // namespace hh
