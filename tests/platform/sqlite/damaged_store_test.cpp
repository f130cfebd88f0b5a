// Every kind of damaged or unusable preferences file the game may meet: each
// gives one clear line, keeps the file byte for byte (where it was, or in the
// folder it was moved to) and loses nothing that could be read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sqlite/sqlite_store.hpp"
#include "platform/sqlite/sqlite_files.hpp"

namespace hh {
namespace {

using namespace hh::test;
using testing::HasSubstr;

// What becomes of a bad file.
enum class Outcome {
  MovedAside,  // into a folder beside it, and a fresh store started
  LeftAlone,   // exactly as found, the game running on values in memory
  UsedAfresh,  // nothing in it to keep: the store starts in it
};

struct Damage {
  const char* name;
  std::function<void(const fs::path& file)> make;
  Outcome outcome;
  const char* complaint;
  bool asPlayer = false;  // only a player without root rights meets it
};

// A sound store holding the game's values, as a few launches leave it.
void savedGame(const fs::path& file) {
  Log quiet;
  auto store = SqliteStore::open(file, quiet);
  store->setInt("totalCoin", 1234);
  store->setInt("magnetLevel", 4);
  for (int i = 0; i < 200; ++i) store->setString("note " + std::to_string(i), std::string(100, 'n'));
}

const Damage kDamages[] = {
    {"truncated",
     [](const fs::path& file) {
       savedGame(file);
       fs::resize_file(file, fs::file_size(file) / 2);
     },
     Outcome::MovedAside, "damaged"},
    {"zero length", [](const fs::path& file) { writeBytes(file, ""); }, Outcome::UsedAfresh, "was empty"},
    {"random bytes",
     [](const fs::path& file) {
       std::string bytes(16384, '\0');
       std::uint32_t state = 12345;
       for (char& b : bytes) b = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
       writeBytes(file, bytes);
     },
     Outcome::MovedAside, "damaged"},
    {"another program's database",
     [](const fs::path& file) { runSql(file, "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 3)"); },
     Outcome::MovedAside, "layout"},
    {"a table of the wrong shape",
     [](const fs::path& file) { runSql(file, "CREATE TABLE preferences (name TEXT, score INTEGER)"); },
     Outcome::MovedAside, "layout"},
    {"a view in the table's place",
     [](const fs::path& file) { runSql(file, "CREATE TABLE t (a); CREATE VIEW preferences AS SELECT a FROM t"); },
     Outcome::MovedAside, "layout"},
    {"a stale log without its database",
     [](const fs::path& file) {
       savedGame(file);
       writeBytes(file.string() + "-wal", "stale log");
       fs::remove(file);
     },
     Outcome::MovedAside, "missing"},
    {"read-only",
     [](const fs::path& file) {
       savedGame(file);
       fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     Outcome::LeftAlone, "read-only", true},
    {"unreadable",
     [](const fs::path& file) {
       savedGame(file);
       fs::permissions(file, fs::perms::none);
     },
     Outcome::LeftAlone, "could not be", true},
    {"a folder in the file's place",
     [](const fs::path& file) {
       fs::create_directory(file);
       writeBytes(file / "keep", "mine");
     },
     Outcome::LeftAlone, "could not be"},
};

void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

// The bytes of the file and its journal files, by the name they end in.
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const fs::path& file) {
  std::map<std::string, std::string> bytes;
  for (const char* part : {"", "-wal", "-shm"}) {
    const fs::path p = file.string() + part;
    std::error_code ignored;
    if (fs::is_regular_file(p, ignored)) bytes[part] = readBytes(p);
  }
  return bytes;
}

// Every file that was there is there byte for byte. Reading a database kept
// with a write-ahead log makes SQLite add empty journal files, which may sit
// beside them.
bool keptAsFound(const Snapshot& now, const Snapshot& before) {
  for (const auto& [part, bytes] : now)
    if (!before.contains(part) && !((!part.empty() && bytes.empty()) || part == "-shm")) return false;
  for (const auto& [part, bytes] : before)
    if (!now.contains(part) || now.at(part) != bytes) return false;
  return true;
}

class DamagedStore : public testing::TestWithParam<Damage> {
 protected:
  TempFolder folder_;
  fs::path file_ = folder_.path() / "preferences.db";
};

TEST_P(DamagedStore, GivesOneClearLineAndKeepsTheFile) {
  const Damage& damage = GetParam();
  damage.make(file_);
  const auto before = snapshot(file_);
  auto check = [&] {
    Log log;
    auto store = SqliteStore::open(file_, log);
    const auto lines = log.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].error);
    EXPECT_THAT(lines[0].text, HasSubstr(file_.string()));
    EXPECT_THAT(lines[0].text, HasSubstr(damage.complaint));
    const auto aside = movedAside(folder_.path());
    switch (damage.outcome) {
      case Outcome::MovedAside: {
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(keptAsFound(snapshot(aside[0] / "preferences.db"), before)) << "moved byte for byte";
        EXPECT_THAT(lines[0].text, HasSubstr(aside[0].string()));
        EXPECT_TRUE(store->savesToFile());
        break;
      }
      case Outcome::LeftAlone:
        EXPECT_TRUE(aside.empty());
        EXPECT_FALSE(store->savesToFile());
        break;
      case Outcome::UsedAfresh:
        EXPECT_TRUE(aside.empty());
        EXPECT_TRUE(store->savesToFile());
        break;
    }
    store->setInt("totalCoin", 5);
    if (store->savesToFile()) {
      store = SqliteStore::open(file_, log);
      EXPECT_EQ(store->getInt("totalCoin", 0), 5);
      EXPECT_TRUE(log.take().empty()) << "a fresh store opens quietly";
    } else {
      EXPECT_EQ(store->getInt("totalCoin", 0), 5) << "the game plays on from memory";
    }
  };
  if (damage.asPlayer)
    asPlayer(folder_.path(), check);
  else
    check();
  if (damage.outcome == Outcome::LeftAlone) {
    EXPECT_TRUE(keptAsFound(snapshot(file_), before)) << "left byte for byte";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStore, testing::ValuesIn(kDamages), [](const auto& kind) {
  std::string name;
  for (char c : std::string(kind.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

// Another program holding the whole file, so that not even reading it is
// possible: the game leaves it alone and plays from memory.
TEST(LockedStore, IsLeftAloneAndTheGamePlaysFromMemory) {
  TempFolder folder;
  const fs::path file = folder.path() / "preferences.db";
  savedGame(file);
  const auto before = snapshot(file);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  {
    Log log;
    auto store = SqliteStore::open(file, log);
    const auto lines = log.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0].text, HasSubstr("in use by another program"));
    EXPECT_FALSE(store->savesToFile());
    EXPECT_TRUE(movedAside(folder.path()).empty());
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(keptAsFound(snapshot(file), before)) << "left byte for byte";
  Log log;
  EXPECT_EQ(SqliteStore::open(file, log)->getInt("totalCoin", 0), 1234);
}

}  // namespace
}  // namespace hh
