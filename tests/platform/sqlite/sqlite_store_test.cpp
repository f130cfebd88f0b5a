#include "platform/sqlite/sqlite_store.hpp"

#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <poll.h>
#include <stdexcept>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace hh {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// A fresh folder under the system temp folder, removed with all it holds.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "hh-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder from " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes, std::streamoff at = 0) {
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(file, std::ios::binary | std::ios::out);
  out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Builds a file the way some other program might, straight through SQLite.
void runSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

// The files a damaged store was moved to, without their companions.
std::vector<fs::path> movedAside(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
    if (name.starts_with("preferences.db.corrupt-") && !companion) found.push_back(entry.path());
  }
  return found;
}

class SqliteStoreTest : public testing::Test {
 protected:
  std::unique_ptr<SqliteStore> open() { return SqliteStore::open(file_, log_); }

  // A store that could not reach any file still plays, from memory.
  void expectRunsFromMemory() {
    auto store = open();
    const auto lines = log_.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].error);
    EXPECT_THAT(lines[0].text, HasSubstr(file_.string()));
    EXPECT_FALSE(store->savesToFile());
    store->setInt("coins", 40);
    store->setString("car", "taxi");
    EXPECT_EQ(store->getInt("coins", 0), 40);
    EXPECT_EQ(store->getString("car", ""), "taxi");
    EXPECT_TRUE(log_.take().empty());
    EXPECT_FALSE(fs::exists(file_));
  }

  TempFolder folder_;
  fs::path file_ = folder_.path() / "preferences.db";
  Log log_;
};

TEST_F(SqliteStoreTest, KeepsIntsAndTextsApartByKeyAcrossReopening) {
  auto store = open();
  store->setInt("coins", 120);
  store->setInt("coins", 250);
  store->setString("car", "taxi");
  store->setInt("lives", 3);
  store->setString("lives", "three");
  store->setString("code", "0042");
  store->setInt(std::string_view(), 77);
  store->setInt("lowest", INT_MIN);
  store->setInt("highest", INT_MAX);

  auto check = [](Store& s) {
    EXPECT_EQ(s.getInt("coins", -1), 250);
    EXPECT_EQ(s.getString("coins", "none"), "none");
    EXPECT_EQ(s.getString("car", ""), "taxi");
    EXPECT_EQ(s.getInt("car", -1), -1);
    EXPECT_EQ(s.getString("lives", ""), "three");
    EXPECT_EQ(s.getInt("lives", -1), -1);
    EXPECT_EQ(s.getString("code", ""), "0042");
    EXPECT_EQ(s.getInt("code", -1), -1);
    EXPECT_EQ(s.getInt("", 0), 77);
    EXPECT_EQ(s.getInt("lowest", 0), INT_MIN);
    EXPECT_EQ(s.getInt("highest", 0), INT_MAX);
    EXPECT_TRUE(s.hasKey("car"));
    EXPECT_FALSE(s.hasKey("missing"));
    EXPECT_EQ(s.getInt("missing", 7), 7);
    EXPECT_EQ(s.getString("missing", "fallback"), "fallback");
  };
  {
    SCOPED_TRACE("while open");
    check(*store);
  }
  store = open();
  {
    SCOPED_TRACE("after reopening");
    check(*store);
  }
  EXPECT_TRUE(store->savesToFile());
  EXPECT_TRUE(log_.take().empty());
}

TEST_F(SqliteStoreTest, OddKeysAndTextsAreKeptAsGiven) {
  const std::vector<std::string> odd = {
      "",
      "it's",
      "say \"hi\"",
      "'); DROP TABLE preferences; --",
      "?1 :name @x $y",
      "line\nbreak\ttab ",
      "Fahrt ✓ 🚗",
      std::string("nul\0inside", 10),
      std::string(20000, 'x'),
  };
  auto store = open();
  // Each odd text is a key and, shifted by one, a value.
  for (std::size_t i = 0; i < odd.size(); ++i) store->setString(odd[i], odd[(i + 1) % odd.size()]);
  store = open();
  EXPECT_TRUE(log_.take().empty());
  for (std::size_t i = 0; i < odd.size(); ++i) {
    SCOPED_TRACE("key " + std::to_string(i));
    EXPECT_EQ(store->getString(odd[i], "unset"), odd[(i + 1) % odd.size()]);
  }
  EXPECT_FALSE(store->hasKey("nul"));
}

TEST_F(SqliteStoreTest, InMemoryStoreKeepsValuesQuietly) {
  auto store = SqliteStore::inMemory(log_);
  store->setInt("coins", 3);
  store->setString("coins", "three");
  EXPECT_EQ(store->getString("coins", ""), "three");
  EXPECT_EQ(store->getInt("coins", 0), 0);
  EXPECT_FALSE(store->savesToFile());
  EXPECT_TRUE(log_.take().empty());
}

TEST_F(SqliteStoreTest, MakesMissingFolders) {
  file_ = folder_.path() / "a" / "b" / "preferences.db";
  open()->setInt("coins", 9);
  EXPECT_EQ(open()->getInt("coins", 0), 9);
  EXPECT_TRUE(log_.take().empty());
}

TEST_F(SqliteStoreTest, DamagedFileIsMovedAsideAndAFreshOneStarted) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* complaint;
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const fs::path& file) {
         writeBytes(file, std::string(8192, '\x5a'));
         writeBytes(file.string() + "-wal", "stale log");
       },
       "not a database"},
      {"damaged pages",
       [](const fs::path& file) {
         Log quiet;
         auto store = SqliteStore::open(file, quiet);
         for (int i = 0; i < 200; ++i) store->setString("key " + std::to_string(i), std::string(100, 'v'));
         store.reset();
         writeBytes(file, std::string(8192, '\x5a'), 4096);
       },
       "damaged"},
      {"another program's table",
       [](const fs::path& file) { runSql(file, "CREATE TABLE preferences (name TEXT, score INTEGER)"); },
       "layout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = folder_.path() / c.name;
    fs::create_directory(folder);
    const fs::path file = folder / "preferences.db";
    c.damage(file);
    const std::string bytes = readBytes(file);
    const std::string walBytes = readBytes(file.string() + "-wal");

    auto store = SqliteStore::open(file, log_);
    const auto lines = log_.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].error);
    EXPECT_THAT(lines[0].text, HasSubstr(file.string()));
    EXPECT_THAT(lines[0].text, HasSubstr(c.complaint));
    EXPECT_EQ(lines[0].text.find('\n'), std::string::npos);

    const auto aside = movedAside(folder);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), bytes);
    EXPECT_EQ(readBytes(aside[0].string() + "-wal"), walBytes);

    EXPECT_TRUE(store->savesToFile());
    EXPECT_FALSE(store->hasKey("key 0"));
    store->setInt("coins", 5);
    store = SqliteStore::open(file, log_);
    EXPECT_EQ(store->getInt("coins", 0), 5);
    EXPECT_TRUE(log_.take().empty());
  }
}

TEST_F(SqliteStoreTest, UnreadableEntriesAreReportedAndLeftInTheFile) {
  runSql(file_,
         "CREATE TABLE preferences (key TEXT PRIMARY KEY, kind TEXT, value);"
         "INSERT INTO preferences VALUES ('coins', 'int', 12), ('huge', 'int', 5000000000), ('name', 'int', 'seven');");
  auto store = open();
  const auto lines = log_.take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0].text, HasSubstr(file_.string()));
  EXPECT_THAT(lines[0].text, HasSubstr("\"huge\""));
  EXPECT_EQ(store->getInt("coins", 0), 12);
  EXPECT_FALSE(store->hasKey("huge"));
  EXPECT_FALSE(store->hasKey("name"));
  store.reset();
  EXPECT_TRUE(movedAside(folder_.path()).empty());
  open();
  EXPECT_THAT(log_.take(), testing::SizeIs(1));
}

TEST_F(SqliteStoreTest, FileInTheWayOfTheFolderFallsBackToMemory) {
  writeBytes(folder_.path() / "saves", "not a folder");
  file_ = folder_.path() / "saves" / "preferences.db";
  expectRunsFromMemory();
}

TEST_F(SqliteStoreTest, ReadOnlyFolderFallsBackToMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
  fs::permissions(folder_.path(), fs::perms::owner_read | fs::perms::owner_exec);
  expectRunsFromMemory();
}

// Caps how large this process may grow any file, as a full disk would.
class FileSizeCap {
 public:
  explicit FileSizeCap(std::uintmax_t bytes) : previousHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit cap = saved_;
    cap.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &cap);
  }
  ~FileSizeCap() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeCap(const FileSizeCap&) = delete;
  FileSizeCap& operator=(const FileSizeCap&) = delete;

 private:
  void (*previousHandler_)(int);
  rlimit saved_{};
};

TEST_F(SqliteStoreTest, RefusedWriteKeepsTheLastSavedValue) {
  auto store = open();
  store->setInt("coins", 10);
  store->setString("car", "taxi");
  std::vector<Log::Line> lines;
  {
    // The log file may not grow: the next commit cannot be written.
    FileSizeCap full(fs::file_size(file_.string() + "-wal"));
    store->setInt("coins", 20);
    store->setString("car", "bus");
    lines = log_.take();
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].error);
  EXPECT_THAT(lines[0].text, HasSubstr(file_.string()));
  EXPECT_THAT(lines[0].text, HasSubstr("\"coins\""));
  EXPECT_THAT(lines[1].text, HasSubstr("\"car\""));
  EXPECT_EQ(store->getInt("coins", 0), 10);
  EXPECT_EQ(store->getString("car", ""), "taxi");

  store->setInt("coins", 30);
  EXPECT_EQ(store->getInt("coins", 0), 30);
  store = open();
  EXPECT_EQ(store->getInt("coins", 0), 30);
  EXPECT_EQ(store->getString("car", ""), "taxi");
  EXPECT_TRUE(log_.take().empty());
}

TEST_F(SqliteStoreTest, WriteThatReturnedSurvivesTheGameBeingKilled) {
  constexpr int kReportsBeforeKill = 200;
  constexpr int kLaps = 4;
  int reports[2];
  ASSERT_EQ(pipe(reports), 0);
  const pid_t writer = fork();
  ASSERT_NE(writer, -1);
  if (writer == 0) {
    // The writing game: reports each distance once both its writes returned.
    close(reports[0]);
    Log log;
    auto store = SqliteStore::open(file_, log);
    for (std::int32_t n = 1;; ++n) {
      store->setInt("distance", n);
      store->setString("lap " + std::to_string(n % kLaps), std::to_string(n));
      if (write(reports[1], &n, sizeof n) != sizeof n) _exit(1);
    }
  }
  close(reports[1]);

  std::int32_t last = 0;
  auto readReport = [&](int timeoutMs) {
    pollfd ready{reports[0], POLLIN, 0};
    std::int32_t n = 0;
    if (poll(&ready, 1, timeoutMs) != 1 || read(reports[0], &n, sizeof n) != sizeof n) return false;
    last = n;
    return true;
  };
  int seen = 0;
  while (seen < kReportsBeforeKill && readReport(10000)) ++seen;
  kill(writer, SIGKILL);
  int status = 0;
  waitpid(writer, &status, 0);
  // Reports still in the pipe are writes that returned before the kill.
  while (readReport(0)) {
  }
  close(reports[0]);
  ASSERT_EQ(seen, kReportsBeforeKill) << "the writer stopped on its own";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  auto store = open();
  EXPECT_TRUE(log_.take().empty());
  EXPECT_GE(store->getInt("distance", 0), last);
  for (std::int32_t n = last - kLaps + 1; n <= last; ++n) {
    SCOPED_TRACE("lap of distance " + std::to_string(n));
    EXPECT_GE(std::atoi(store->getString("lap " + std::to_string(n % kLaps), "0").c_str()), n);
  }
}

}  // namespace
}  // namespace hh
