/*
 * Runs SqliteStore on real files and checks three things: the values it gives back, the lines it
 * logs and what is left on disk. The usual path is to prepare or damage a file, open a store on
 * it, take the logged lines, change values and open it again to see what was really saved. Taking
 * lines empties the log, so a line not taken in one step would be counted in the next. Refused
 * writes are staged with permissions, a second SQLite connection, a cap on file size or a small
 * mounted disk, and then lifted to see the waiting values saved.
 */
#include "platform/sqlite/sqlite_store.hpp"

#include "platform/sqlite/sqlite_files.hpp"
#include "support/counted_heap.hpp"
#include "support/small_disk.hpp"

#include <algorithm>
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
using namespace hh::test;
using testing::HasSubstr;

class SqliteStoreTest : public testing::Test {
 protected:
  // Uses file_ as it stands at the call, so a test may point it elsewhere first.
  std::unique_ptr<SqliteStore> open() { return SqliteStore::open(file_, log_); }

  // A store that could not reach any file still plays, from memory.
  void expectRunsFromMemory() {
    // Expects exactly one error line, given at opening. The changes that follow must add no more,
    // and no file may appear at the path.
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

  // folder_ has to be declared before file_, whose initializer uses it. It is also destroyed last
  // of the three.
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
  // The key already holds an int. A key has one value of one kind, so the text replaces the 3 and
  // getInt("lives") then gives its fallback.
  store->setString("lives", "three");
  // Looks like a number but has to stay text: turned into 42 it would lose its zeros, and getInt
  // must not find it.
  store->setString("code", "0042");
  // A default string_view has a null data pointer as well as length zero. It has to count as the
  // empty key, which the check looks up as "".
  store->setInt(std::string_view(), 77);
  store->setInt("lowest", INT_MIN);
  store->setInt("highest", INT_MAX);

  // Asking for a value as the wrong kind gives the fallback, just as a missing key does. The same
  // checks run on the open store and on the reopened one, so memory and file have to agree.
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
  // The right side runs first, so the new store opens while the old one is still open. It has to
  // find the values already committed, without help from the old store's closing.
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
  // A key cut at its zero byte would have been stored as "nul". The odd text is built with an
  // explicit length of 10 because a plain literal would stop at that byte too.
  EXPECT_FALSE(store->hasKey("nul"));
}

TEST_F(SqliteStoreTest, InMemoryStoreKeepsValuesQuietly) {
  auto store = SqliteStore::inMemory(log_);
  store->setInt("coins", 3);
  store->setString("coins", "three");
  EXPECT_EQ(store->getString("coins", ""), "three");
  EXPECT_EQ(store->getInt("coins", 0), 0);
  // No file was asked for, so running from memory is no error here and nothing is logged.
  EXPECT_FALSE(store->savesToFile());
  EXPECT_TRUE(log_.take().empty());
}

TEST_F(SqliteStoreTest, MakesMissingFolders) {
  file_ = folder_.path() / "a" / "b" / "preferences.db";
  // The temporary store is destroyed at the end of the statement, so the next line reads the 9
  // from the file through a second store.
  open()->setInt("coins", 9);
  EXPECT_EQ(open()->getInt("coins", 0), 9);
  EXPECT_TRUE(log_.take().empty());
}

TEST_F(SqliteStoreTest, DamagedFileIsMovedAsideAndAFreshOneStarted) {
  // damage makes the file at a path where none exists yet; complaint is a piece of the one line
  // the store must log about it.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* complaint;
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const fs::path& file) {
         // These bytes do not begin with SQLite's header, so the file fails as a database from the
         // start. The log beside it has to be moved along, or the fresh store would find a
         // stranger's log next to it.
         writeBytes(file, std::string(8192, '\x5a'));
         writeBytes(file.string() + "-wal", "stale log");
       },
       "not a database"},
      {"damaged pages",
       [](const fs::path& file) {
         Log quiet;
         auto store = SqliteStore::open(file, quiet);
         // 200 values of 100 bytes come to at least 20000 bytes, so the entries reach well past
         // the part overwritten below.
         for (int i = 0; i < 200; ++i) store->setString("key " + std::to_string(i), std::string(100, 'v'));
         // Closed before the damage, so that no open store can write over it or hold the file.
         store.reset();
         // Overwrites bytes 4096 to 12287 and leaves the first 4096, header included, as they
         // were. The file therefore still opens as a database and the damage shows only further
         // in.
         writeBytes(file, std::string(8192, '\x5a'), 4096);
       },
       "damaged"},
      {"another program's table",
       [](const fs::path& file) { runSql(file, "CREATE TABLE preferences (name TEXT, score INTEGER)"); },
       "layout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, so that the count of folders moved aside starts at none.
    const fs::path folder = folder_.path() / c.name;
    fs::create_directory(folder);
    const fs::path file = folder / "preferences.db";
    c.damage(file);
    const std::string bytes = readBytes(file);
    // readBytes gives an empty string for a missing file, so the comparison below also holds where
    // the damage left no log.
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
    EXPECT_EQ(readBytes(aside[0] / "preferences.db"), bytes);
    EXPECT_EQ(readBytes(aside[0] / "preferences.db-wal"), walBytes);

    EXPECT_TRUE(store->savesToFile());
    // An entry of the damaged file must not turn up in the fresh store.
    EXPECT_FALSE(store->hasKey("key 0"));
    store->setInt("coins", 5);
    store = SqliteStore::open(file, log_);
    EXPECT_EQ(store->getInt("coins", 0), 5);
    EXPECT_TRUE(log_.take().empty());
  }
}

TEST_F(SqliteStoreTest, MoveAsideCutShortByAKillIsFinishedAtTheNextLaunch) {
  // Where the kill fell: what had reached the folder being filled.
  struct Case {
    // moved lists the suffixes of the files already in the folder when the kill came. The empty
    // suffix stands for the database itself.
    const char* name;
    std::vector<const char*> moved;
  };
  const Case cases[] = {
      {"folder made, nothing moved yet", {}},
      {"log moved, database not", {"-wal"}},
      {"everything moved, folder not yet renamed", {"-wal", "-shm", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = folder_.path() / c.name;
    fs::create_directory(folder);
    const fs::path file = folder / "preferences.db";
    // All three files are written first and some then moved, so whatever is not listed in moved
    // still lies at its old place for the next launch to find.
    writeBytes(file, std::string(8192, '\x5a'));
    writeBytes(file.string() + "-wal", "the log of the damaged file");
    writeBytes(file.string() + "-shm", "its index");
    const std::string bytes = readBytes(file);
    const std::string walBytes = readBytes(file.string() + "-wal");
    // The .moving ending marks a folder still being filled. Finishing the move takes the ending
    // off, so the name checked below is this one without it.
    const fs::path filling = folder / "preferences.db.corrupt-20260101T000000Z.moving";
    fs::create_directory(filling);
    // For "-wal" this moves preferences.db-wal into the folder under the same name, and for "" it
    // moves preferences.db.
    for (const char* part : c.moved) fs::rename(file.string() + part, filling / ("preferences.db" + std::string(part)));

    auto store = SqliteStore::open(file, log_);
    const auto lines = log_.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0].text, HasSubstr("earlier launch"));
    const auto aside = movedAside(folder);
    // One folder, not two: the rest has to join what was already moved, so that a database and its
    // log end up together.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].filename(), "preferences.db.corrupt-20260101T000000Z");
    EXPECT_EQ(readBytes(aside[0] / "preferences.db"), bytes);
    EXPECT_EQ(readBytes(aside[0] / "preferences.db-wal"), walBytes);
    EXPECT_TRUE(store->savesToFile());
    store->setInt("coins", 5);
    store = SqliteStore::open(file, log_);
    EXPECT_EQ(store->getInt("coins", 0), 5);
    EXPECT_TRUE(log_.take().empty());
  }
}

TEST_F(SqliteStoreTest, UnreadableEntriesAreReportedAndLeftInTheFile) {
  // The value column has no type, so SQLite stores all three as given. 5000000000 is above
  // INT_MAX, 2147483647, and 'seven' is text in an entry marked int; only coins can be read.
  runSql(file_,
         "CREATE TABLE preferences (key TEXT PRIMARY KEY, kind TEXT, value);"
         "INSERT INTO preferences VALUES ('coins', 'int', 12), ('huge', 'int', 5000000000), ('name', 'int', 'seven');");
  auto store = open();
  const auto lines = log_.take();
  // Two bad entries still make one line.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0].text, HasSubstr(file_.string()));
  EXPECT_THAT(lines[0].text, HasSubstr("\"huge\""));
  EXPECT_EQ(store->getInt("coins", 0), 12);
  EXPECT_FALSE(store->hasKey("huge"));
  EXPECT_FALSE(store->hasKey("name"));
  store.reset();
  EXPECT_TRUE(movedAside(folder_.path()).empty());
  // The bad entries were left in the file, so a second opening reports them again.
  open();
  EXPECT_THAT(log_.take(), testing::SizeIs(1));
}

TEST_F(SqliteStoreTest, FileInTheWayOfTheFolderFallsBackToMemory) {
  // A plain file stands where the folder should be, so the folder for the store cannot be made.
  writeBytes(folder_.path() / "saves", "not a folder");
  file_ = folder_.path() / "saves" / "preferences.db";
  expectRunsFromMemory();
}

TEST_F(SqliteStoreTest, ReadOnlyFolderFallsBackToMemory) {
  // Read and execute let the owner list and enter the folder but make nothing in it. asPlayer
  // hands over ownership and leaves these bits alone, so they then bind the player. TempFolder
  // gives the write bit back before removing the folder.
  fs::permissions(folder_.path(), fs::perms::owner_read | fs::perms::owner_exec);
  // Root may write into a read-only folder; a player may not.
  asPlayer(folder_.path(), [&] { expectRunsFromMemory(); });
}

// What another program reading the file sees: the committed values only.
std::string savedInFile(const fs::path& file, const char* key) {
  sqlite3* db = nullptr;
  // A separate connection sees only what has been committed, never what the store holds in memory.
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?1", -1, &select, nullptr);
  sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
  // SQLite turns a number into text here, so a saved 10 comes back as "10"; a missing row or a
  // failed step gives "". The text belongs to the statement and has to be copied before it is
  // finalized.
  std::string value = sqlite3_step(select) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(select, 0)) : "";
  sqlite3_finalize(select);
  sqlite3_close(db);
  return value;
}

// Another program holding the file's write lock, as a backup tool or an
// open database browser may.
class WriteLockHolder {
 public:
  explicit WriteLockHolder(const fs::path& file) {
    sqlite3_open(file.c_str(), &db_);
    // IMMEDIATE takes the write lock at once, without waiting for a first write. In WAL mode
    // others can still read, so savedInFile works meanwhile.
    sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  }
  ~WriteLockHolder() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  WriteLockHolder(const WriteLockHolder&) = delete;
  WriteLockHolder& operator=(const WriteLockHolder&) = delete;

 private:
  sqlite3* db_ = nullptr;
};

TEST_F(SqliteStoreTest, WritesTheFileRefusesStayPendingAndAreSavedOnceItTakesThem) {
  struct Case {
    const char* name;
    // A shared_ptr<void> can hold either kind of refusal and still runs the right destructor, so
    // dropping it is what lets writes through again.
    std::function<std::shared_ptr<void>(const fs::path&)> refuse;
  };
  const Case cases[] = {
      {"locked by another program", [](const fs::path& file) { return std::make_shared<WriteLockHolder>(file); }},
      // The log file may not grow: no commit can be written.
      {"disk full",
       [](const fs::path& file) { return std::make_shared<FileSizeCap>(fs::file_size(file.string() + "-wal")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one path, so the last case's database, log and index have to go before the
    // next store opens.
    fs::remove(file_);
    fs::remove(file_.string() + "-wal");
    fs::remove(file_.string() + "-shm");
    auto store = open();
    // Saved before the refusal starts. This gives the file the 10 checked below, and the disk full
    // case the log file whose size it takes as the cap.
    store->setInt("coins", 10);
    store->setString("car", "taxi");
    std::vector<Log::Line> lines;
    {
      auto refusal = c.refuse(file_);
      // 290 changes and as many retries, all refused, must give a single line between them.
      for (int coins = 11; coins <= 300; ++coins) {
        store->setInt("coins", coins);
        store->retryPending();
      }
      store->setString("car", "bus");
      // Taken while the refusal still holds, so the line about saving again cannot be among them.
      lines = log_.take();
      EXPECT_EQ(savedInFile(file_, "coins"), "10");
    }
    ASSERT_EQ(lines.size(), 1u) << "one line when saving stops, not one a write";
    EXPECT_TRUE(lines[0].error);
    EXPECT_THAT(lines[0].text, HasSubstr(file_.string()));
    EXPECT_EQ(store->getInt("coins", 0), 300);
    EXPECT_EQ(store->getString("car", ""), "bus");
    // Pending counts keys, not writes: 290 changes to coins and one to car leave 2, each with its
    // latest value.
    EXPECT_EQ(store->pendingCount(), 2u);

    // Lifting the refusal saves nothing by itself; this call makes the new attempt.
    store->retryPending();
    lines = log_.take();
    ASSERT_EQ(lines.size(), 1u) << "one line when saving works again";
    EXPECT_FALSE(lines[0].error);
    EXPECT_EQ(store->pendingCount(), 0u);
    EXPECT_EQ(savedInFile(file_, "coins"), "300");
    store = open();
    EXPECT_EQ(store->getInt("coins", 0), 300);
    EXPECT_EQ(store->getString("car", ""), "bus");
    EXPECT_TRUE(log_.take().empty());
  }
}

// What a store's folder holds besides the folders of damaged saves.
std::vector<std::string> filesIn(const fs::path& folder) {
  // Takes the names of everything in the folder, subfolders and dot files too. They are sorted
  // because directory_iterator gives no fixed order.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A store the file system takes no writes for just then still shows what
// it holds; every change waits, said once, and the first save the file
// takes saves them all, said once.
void expectShownThenSavedOnceAllowed(const fs::path& file, Log& log, const std::function<void()>& refuse,
                                     const std::function<void()>& allow) {
  // The temporary store is closed by the end of this line, so refuse() acts on a file at rest.
  SqliteStore::open(file, log)->setInt("totalCoin", 233);
  ASSERT_TRUE(log.take().empty());
  refuse();
  auto store = SqliteStore::open(file, log);
  EXPECT_EQ(store->getInt("totalCoin", 0), 233) << "the saved values are shown";
  store->setInt("totalCoin", 300);
  store->setInt("istutorial", 1);
  // Stands in for the retries of ten frames, none of which may log the error again.
  for (int frame = 0; frame < 10; ++frame) store->retryPending();
  std::vector<Log::Line> lines = log.take();
  // Only error lines are counted, so other lines may come with them.
  ASSERT_EQ(std::count_if(lines.begin(), lines.end(), [](const Log::Line& l) { return l.error; }), 1) << "said once";
  EXPECT_EQ(store->pendingCount(), 2u);
  EXPECT_EQ(store->getInt("totalCoin", 0), 300);

  allow();
  store->retryPending();
  lines = log.take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(lines[0].error);
  EXPECT_THAT(lines[0].text, HasSubstr("saved to " + file.string() + " again"));
  EXPECT_EQ(store->pendingCount(), 0u);
  // Closed first, so the next store reads what the file holds with no other store open on it.
  store.reset();
  store = SqliteStore::open(file, log);
  EXPECT_EQ(store->getInt("totalCoin", 0), 300);
  EXPECT_EQ(store->getInt("istutorial", 0), 1);
  EXPECT_TRUE(log.take().empty());
}

TEST_F(SqliteStoreTest, AStoreThePlayerMayOnlyReadShowsItsValuesAndSavesOnceItCan) {
  // The execute bit stays because without it the player could not reach the file inside at all,
  // and its values could not be shown.
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec;
  const fs::perms writable = readOnly | fs::perms::owner_write;
  asPlayer(folder_.path(), [&] {
    {
      SCOPED_TRACE("a read-only folder");
      expectShownThenSavedOnceAllowed(
          file_, log_, [&] { fs::permissions(folder_.path(), readOnly); },
          [&] { fs::permissions(folder_.path(), writable); });
    }
    // The first round ended with the folder writable again, so the file can be removed. The second
    // round needs a fresh one because the helper starts by saving 233 into a new store.
    fs::remove(file_);
    {
      SCOPED_TRACE("a read-only file");
      expectShownThenSavedOnceAllowed(
          file_, log_, [&] { fs::permissions(file_, fs::perms::owner_read); },
          [&] { fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write); });
    }
  });
}

// On a real file system too small for anything more: a full disk, and one
// mounted read-only.
TEST_F(SqliteStoreTest, AStoreOnAFullOrReadOnlyDiskShowsItsValuesAndSavesOnceItCan) {
  SmallDisk disk(folder_.path() / "disk", "1m");
  // Mounting needs rights not every machine gives, so the test is skipped there, not failed.
  if (!disk.mounted()) GTEST_SKIP() << "no small disk can be mounted here: " << disk.whyNot();
  {
    SCOPED_TRACE("a full disk");
    // Each round has a folder of its own on the same disk, so the second does not open the first
    // one's store. makeRoom() has to run before the read-only round, which first saves a value.
    expectShownThenSavedOnceAllowed(disk.folder() / "full" / "preferences.db", log_, [&] { disk.fill(); },
                                    [&] { disk.makeRoom(); });
  }
  {
    SCOPED_TRACE("a read-only disk");
    expectShownThenSavedOnceAllowed(
        disk.folder() / "read-only" / "preferences.db", log_, [&] { ASSERT_TRUE(disk.setReadOnly(true)); },
        [&] { ASSERT_TRUE(disk.setReadOnly(false)); });
  }
}

// A first launch on a full disk leaves nothing behind that would look like
// a save lost: no empty store, no half-made one. The game's changes wait,
// and the store is made once there is room.
TEST_F(SqliteStoreTest, AFirstLaunchOnAFullDiskLeavesNoFileAndSavesOnceThereIsRoom) {
  SmallDisk disk(folder_.path() / "disk", "1m");
  if (!disk.mounted()) GTEST_SKIP() << "no small disk can be mounted here: " << disk.whyNot();
  const fs::path file = disk.folder() / "preferences.db";
  // Filled before the store is first opened, so there is not even a file to read, unlike in the
  // test above.
  disk.fill();
  auto store = SqliteStore::open(file, log_);
  std::vector<Log::Line> lines = log_.take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0].text, HasSubstr(file.string() + " cannot be made"));
  store->setInt("totalCoin", 40);
  for (int frame = 0; frame < 10; ++frame) store->retryPending();
  EXPECT_TRUE(log_.take().empty());
  // The filler that takes up the disk is all there may be: no database, log or index, and no
  // folder of a damaged store.
  EXPECT_EQ(filesIn(disk.folder()), std::vector<std::string>{".filler"});

  disk.makeRoom();
  // This one retry has to make the store and save the waiting value.
  store->retryPending();
  EXPECT_EQ(store->pendingCount(), 0u);
  store.reset();
  EXPECT_EQ(SqliteStore::open(file, log_)->getInt("totalCoin", 0), 40);
}

// The log is folded back into the file every few commits and cut back after,
// so that the game never fills a nearly full disk with it.
TEST_F(SqliteStoreTest, TheWriteAheadLogStaysAFewPagesLong) {
  auto store = open();
  std::uintmax_t longest = 0;
  for (int coins = 1; coins <= 3000; ++coins) {
    store->setInt("totalCoin", coins);
    // Every seventh total also saves a text under a second key, so the log carries more than one
    // entry's changes.
    if (coins % 7 == 0) store->setString("appVersion", std::to_string(coins));
    std::error_code ignored;
    longest = std::max(longest, fs::file_size(file_.string() + "-wal", ignored));
  }
  // 256 KiB is 64 pages of 4096 bytes, SQLite's usual size. Each commit adds at least a page to
  // the log, so 3000 of them stay under this only if the log is folded back and used again many
  // times.
  EXPECT_LE(longest, 256u * 1024u);
  EXPECT_EQ(savedInFile(file_, "totalCoin"), "3000");
}

TEST_F(SqliteStoreTest, PendingWritesGetALastTryAsTheGameQuits) {
  auto store = open();
  {
    WriteLockHolder other(file_);
    // Refused, as the other connection holds the write lock, so the 7 waits in memory. The lock
    // goes at the end of the block.
    store->setInt("coins", 7);
  }
  // retryPending() is not called in between, so it is the store's destructor that has to save the
  // 7.
  store.reset();
  EXPECT_EQ(open()->getInt("coins", 0), 7);
}

TEST_F(SqliteStoreTest, ValuesWrittenTogetherAreCommittedTogether) {
  auto store = open();
  std::vector<std::pair<SqliteStore::SaveReport::Stage, std::size_t>> reports;
  // Keeps the stage and the number of values of each report. The lambda holds a reference to
  // reports, which therefore has to live as long as the store can save.
  store->onSave([&](const SqliteStore::SaveReport& r) { reports.emplace_back(r.stage, r.values.size()); });
  store->setAll({{"diamonds", 10}, {"version", std::string("V2")}});
  using Stage = SqliteStore::SaveReport::Stage;
  // One commit gives one Saving and one Saved, each with both values. Saved one by one, they would
  // give twice as many reports of 1.
  EXPECT_EQ(reports, (std::vector<std::pair<Stage, std::size_t>>{{Stage::Saving, 2}, {Stage::Saved, 2}}));
  store = open();
  EXPECT_EQ(store->getInt("diamonds", 0), 10);
  EXPECT_EQ(store->getString("version", ""), "V2");
}

TEST_F(SqliteStoreTest, WriteThatReturnedSurvivesTheGameBeingKilled) {
  constexpr int kReportsBeforeKill = 200;
  constexpr int kLaps = 4;
  int reports[2];
  ASSERT_EQ(pipe(reports), 0);
  // The fork comes before any store is opened here, since an SQLite connection must not be carried
  // into a child process.
  const pid_t writer = fork();
  ASSERT_NE(writer, -1);
  if (writer == 0) {
    // The writing game: reports each distance once both its writes returned.
    close(reports[0]);
    Log log;
    auto store = SqliteStore::open(file_, log);
    // Runs until it is killed, so the kill can fall at any point of a save.
    for (std::int32_t n = 1;; ++n) {
      store->setInt("distance", n);
      // The four lap keys are used in turn: 5 overwrites what 1 put in "lap 1". Each key therefore
      // holds the latest of its own distances.
      store->setString("lap " + std::to_string(n % kLaps), std::to_string(n));
      // Sent only after both calls returned, so a number in the pipe promises that both values are
      // saved. _exit leaves without running the test program's own cleanup in the child.
      if (write(reports[1], &n, sizeof n) != sizeof n) _exit(1);
    }
  }
  // With the parent's copy of the writing end closed, the pipe ends when the writer does, and a
  // writer that dies early is noticed at once, not after the timeout.
  close(reports[1]);

  std::int32_t last = 0;
  auto readReport = [&](int timeoutMs) {
    pollfd ready{reports[0], POLLIN, 0};
    std::int32_t n = 0;
    // Also false at the end of the pipe: poll then returns 1, but read gives 0 bytes.
    if (poll(&ready, 1, timeoutMs) != 1 || read(reports[0], &n, sizeof n) != sizeof n) return false;
    last = n;
    return true;
  };
  int seen = 0;
  while (seen < kReportsBeforeKill && readReport(10000)) ++seen;
  kill(writer, SIGKILL);
  int status = 0;
  // Once the writer is gone no report can be added, so the loop below really reaches the last one.
  waitpid(writer, &status, 0);
  // Reports still in the pipe are writes that returned before the kill.
  while (readReport(0)) {
  }
  close(reports[0]);
  ASSERT_EQ(seen, kReportsBeforeKill) << "the writer stopped on its own";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  auto store = open();
  EXPECT_TRUE(log_.take().empty());
  // At least last, not equal to it: the kill may fall after a save but before its report.
  EXPECT_GE(store->getInt("distance", 0), last);
  // For last = 200 this looks at 197 to 200, kept under laps 1, 2, 3 and 0. A later save may have
  // replaced any of them, so each has to be at least n; a missing key reads as 0 and fails.
  for (std::int32_t n = last - kLaps + 1; n <= last; ++n) {
    SCOPED_TRACE("lap of distance " + std::to_string(n));
    EXPECT_GE(std::atoi(store->getString("lap " + std::to_string(n % kLaps), "0").c_str()), n);
  }
}

// Once a store has saved a few times, a save takes nothing from the heap,
// neither the store's own (operator new ends in malloc) nor SQLite's: the
// game saves a total at every coin.
TEST_F(SqliteStoreTest, SavesTakeNothingFromTheHeapOnceTheStoreHasSavedAFew) {
  if (!CountedHeap::counts()) GTEST_SKIP() << "this build's sanitizer owns the heap";
  auto store = open();
  // Warms up what the store and SQLite allocate on first use and then keep. setAll below does the
  // same for saving several values together.
  for (int coins = 0; coins < 20; ++coins) store->setInt("totalCoin", coins);
  store->setAll({{"gasLevel", 1}, {"magnetLevel", 1}});
  struct Save {
    const char* what;
    std::function<void()> write;
  };
  // The functions are built here, outside the counted part, so nothing they may allocate
  // themselves is counted.
  const Save saves[] = {
      {"a total saved again", [&] { store->setInt("totalCoin", 100); }},
      {"a key saved for the first time", [&] { store->setInt("highscore", 900); }},
      {"values saved together", [&] { store->setAll({{"gasLevel", 2}, {"totalCoin", 90}}); }},
  };
  for (const Save& save : saves) {
    SCOPED_TRACE(save.what);
    int taken = 0;
    {
      const CountedHeap counted;
      // Five rounds each, so for highscore only the first is a new key and the rest overwrite it.
      for (int i = 0; i < 5; ++i) save.write();
      // Read while the counter is still alive, and checked after the block so that the assertion's
      // own allocations are not counted.
      taken = counted.taken();
    }
    EXPECT_EQ(taken, 0);
  }
  // Opened beside the first store, this shows that the saves counted above did reach the file.
  EXPECT_EQ(open()->getInt("highscore", 0), 900);
}

}  // namespace
}  // namespace hh
