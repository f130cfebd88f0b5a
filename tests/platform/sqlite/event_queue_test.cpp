// Every kind of damaged or unusable queue file the game may meet: each gives
// one clear line naming the file and what was wrong, keeps the file (moved
// aside into a folder of its own, or left where it was), and the queue goes
// on; a file another program holds keeps the events waiting, never lost.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/sqlite/event_queue.hpp"
#include "platform/sqlite/sqlite_files.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

using namespace hh::test;
using testing::HasSubstr;

// Picks the branch the test below takes. MovedAside expects exactly one corrupt folder and
// savesToFile() true; LeftAlone expects no such folder and savesToFile() false, with the file
// itself compared afterwards.
enum class Outcome {
  MovedAside,  // into a folder beside it, and a fresh queue started
  LeftAlone,   // exactly as found, the events kept in memory
};

// One row is one test. make runs on a path in a fresh, empty folder, so it has to create whatever
// it wants found there. name becomes part of the test's name, and the test body also matches on it
// for the stale log row, so renaming that row means changing the check too.
struct Damage {
  const char* name;
  std::function<void(const fs::path& file)> make;
  Outcome outcome;
  const char* complaint;
  bool asPlayer = false;  // only a player without root rights meets it
};

// A sound queue holding a few events, as a launch leaves it.
void usedQueue(const fs::path& file) {
  // A log of its own keeps anything said here out of the count of lines the caller checks. Leaving
  // the function closes the queue with its 30 events on disk, so the callers can damage a file
  // nobody holds.
  Log quiet;
  EventQueue q(file, quiet);
  for (int i = 0; i < 30; ++i) q.push("{\"name\": \"select_content\"}");
}

const Damage kDamages[] = {
    {"truncated",
     [](const fs::path& file) {
       usedQueue(file);
       // Any pages still in the log go into the database first, so that the cut below falls on the
       // only copy of them.
       runSql(file, "PRAGMA wal_checkpoint(TRUNCATE)");
       // The front half keeps the SQLite header, so the file still passes for a database but lacks
       // pages it refers to.
       fs::resize_file(file, fs::file_size(file) / 2);
     },
     Outcome::MovedAside, "damaged"},
    {"garbage", [](const fs::path& file) { writeBytes(file, std::string(9000, 'g')); }, Outcome::MovedAside, "damaged"},
    {"a folder", [](const fs::path& file) { fs::create_directory(file); }, Outcome::MovedAside, "is a folder"},
    {"a FIFO", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, Outcome::MovedAside,
     "is a FIFO"},
    {"a link to /dev/null", [](const fs::path& file) { fs::create_symlink("/dev/null", file); }, Outcome::MovedAside,
     "symbolic link"},
    {"read-only",
     [](const fs::path& file) {
       // The file has to be filled before it loses its write bits. Root ignores those bits, hence
       // asPlayer in this row.
       usedQueue(file);
       fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     Outcome::MovedAside, "read-only", true},
    {"another program's database", [](const fs::path& file) { runSql(file, "CREATE TABLE scores (who TEXT)"); },
     Outcome::MovedAside, "layout"},
    {"no body column",
     [](const fs::path& file) {
       // Both tables are there under the right names and only the body column is called something
       // else, so looking at table names alone would not catch it.
       runSql(file,
              "CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT);"
              "CREATE TABLE counters (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
     },
     Outcome::MovedAside, "layout"},
    {"a text id",
     [](const fs::path& file) {
       runSql(file,
              "CREATE TABLE events (id TEXT PRIMARY KEY, body TEXT NOT NULL);"
              "INSERT INTO events VALUES ('a', '{}');"
              "CREATE TABLE counters (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
     },
     Outcome::MovedAside, "layout"},
    {"a view for the table",
     [](const fs::path& file) {
       // The view has an id and a body and can be selected from like a table, but SQLite refuses
       // inserts into a plain view.
       runSql(file,
              "CREATE TABLE t (id INTEGER, body TEXT); CREATE VIEW events AS SELECT * FROM t;"
              "CREATE TABLE counters (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
     },
     Outcome::MovedAside, "layout"},
    {"a check refusing inserts",
     [](const fs::path& file) {
       // CHECK (0) is false for every row, so the columns look right while each insert fails.
       runSql(file,
              "CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, body TEXT NOT NULL CHECK (0));"
              "CREATE TABLE counters (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
              "INSERT INTO counters VALUES ('dropped', 0)");
     },
     Outcome::MovedAside, "layout"},
    {"a trigger refusing inserts",
     [](const fs::path& file) {
       usedQueue(file);
       // The table is the queue's own and reads well; only an insert sets the trigger off.
       runSql(file, "CREATE TRIGGER no BEFORE INSERT ON events BEGIN SELECT RAISE(ABORT, 'no'); END");
     },
     Outcome::MovedAside, "layout"},
    {"a count that is no number",
     [](const fs::path& file) {
       usedQueue(file);
       // A column type in SQLite is a preference, not a rule: text that is no number is stored as
       // it stands, so the bad value is met only on reading.
       runSql(file, "UPDATE counters SET value = 'many' WHERE name = 'dropped'");
     },
     Outcome::MovedAside, "dropped"},
    {"a stale log without its database",
     [](const fs::path& file) {
       writeBytes(file.string() + "-wal", "stale log");
     },
     Outcome::MovedAside, "missing"},
    {"unreadable",
     [](const fs::path& file) {
       usedQueue(file);
       fs::permissions(file, fs::perms::none);
     },
     Outcome::LeftAlone, "could not be opened", true},
};

// GoogleTest finds this through the namespace of Damage and prints the case by name instead of
// dumping the struct's bytes.
void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

// Shares its name and parameters with the helper in sqlite_files.hpp, which looks for
// preferences.db folders. Being declared in this inner namespace, it hides that one, so the calls
// below reach this one.
std::vector<fs::path> movedAside(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("analytics.db.corrupt-")) found.push_back(entry.path());
  return found;
}

// What stands at a path: its kind, and a regular file's bytes.
std::string standing(const fs::path& path) {
  std::error_code ignored;
  // Links are not followed, so the link to /dev/null is seen as a link, and a FIFO is never
  // opened, which could block.
  const fs::file_status status = fs::symlink_status(path, ignored);
  if (status.type() == fs::file_type::regular) return "file:" + readBytes(path);
  if (status.type() == fs::file_type::symlink) return "link:" + fs::read_symlink(path).string();
  return "kind:" + std::to_string(static_cast<int>(status.type()));
}

class DamagedQueue : public testing::TestWithParam<Damage> {
 protected:
  TempFolder folder_;
  fs::path file_ = folder_.path() / "analytics.db";
};

TEST_P(DamagedQueue, GivesOneClearLineKeepsTheFileAndGoesOn) {
  const Damage& damage = GetParam();
  damage.make(file_);
  // Taken before the queue is opened, since opening may move the file away.
  const std::string before = standing(file_);
  // The queue is opened inside the lambda so that, under asPlayer, the opening itself happens with
  // a player's rights.
  auto check = [&] {
    Log log;
    EventQueue q(file_, log);
    const auto lines = log.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].error);
    EXPECT_THAT(lines[0].text, HasSubstr(file_.string()));
    EXPECT_THAT(lines[0].text, HasSubstr(damage.complaint));
    const auto aside = movedAside(folder_.path());
    if (damage.outcome == Outcome::MovedAside) {
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_THAT(lines[0].text, HasSubstr(aside[0].string()));
      // In that case no database ever stood at the path, so there is nothing to compare in the
      // folder.
      if (!std::string_view(damage.name).starts_with("a stale log")) {
        EXPECT_EQ(standing(aside[0] / "analytics.db"), before) << "moved as it was";
      }
      EXPECT_TRUE(q.savesToFile());
    } else {
      EXPECT_TRUE(aside.empty());
      EXPECT_FALSE(q.savesToFile());
    }
    q.push("{\"name\": \"kept\"}");
    EXPECT_TRUE(q.write());
    // One event, not 31, shows that nothing from the damaged file was carried over.
    EXPECT_EQ(q.oldest(5).events.size(), 1u) << "the queue goes on";
    if (q.savesToFile()) {
      EventQueue again(file_, log);
      EXPECT_EQ(again.size(), 1u);
      EXPECT_TRUE(log.take().empty()) << "a fresh queue opens quietly";
    }
  };
  if (damage.asPlayer)
    asPlayer(folder_.path(), check);
  else
    check();
  if (damage.outcome == Outcome::LeftAlone) {
    EXPECT_EQ(standing(file_), before) << "left as it was";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedQueue, testing::ValuesIn(kDamages), [](const auto& kind) {
  std::string name;
  // GoogleTest allows only letters, digits and underscores here: "a link to /dev/null" becomes
  // "a_link_to__dev_null". Two rows must not end up with the same result.
  for (char c : std::string(kind.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

// Another program holding the file, from the launch on or from some moment:
// the events wait in memory, said once, and are all written, in order, once
// it lets go.
TEST(HeldQueue, EventsWaitInMemoryAndAreWrittenWhenTheFileTakesThem) {
  for (const bool fromLaunch : {true, false}) {
    SCOPED_TRACE(fromLaunch ? "held from the launch" : "held mid-run");
    TempFolder folder;
    const fs::path file = folder.path() / "analytics.db";
    usedQueue(file);
    Log log;
    // Optional, so that the queue can be opened either before or after the other program takes its
    // lock.
    std::optional<EventQueue> q;
    if (!fromLaunch) q.emplace(file, log);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone stops writers but not readers. Exclusive locking mode
    // shuts readers out as well, so the launch round meets a file it cannot even read.
    ASSERT_EQ(sqlite3_exec(other, fromLaunch ? "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE" : "BEGIN EXCLUSIVE",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    if (fromLaunch) q.emplace(file, log);
    for (int i = 0; i < 3; ++i) {
      q->push("held " + std::to_string(i));
      EXPECT_FALSE(q->write());
    }
    auto lines = log.take();
    ASSERT_EQ(lines.size(), 1u) << "said once";
    EXPECT_THAT(lines[0].text, HasSubstr("in use by another program"));
    EXPECT_THAT(lines[0].text, HasSubstr(file.string()));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(q->write());
    lines = log.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].error);
    q.reset();
    Log quiet;
    EventQueue reopened(file, quiet);
    const auto events = reopened.oldest(40).events;
    // 30 events from usedQueue and 3 held ones make 33, so the held ones sit at indexes 30 to 32,
    // behind the older events.
    ASSERT_EQ(events.size(), 33u);
    EXPECT_EQ(events[30].body, "held 0");
    EXPECT_EQ(events[32].body, "held 2");
    EXPECT_TRUE(movedAside(folder.path()).empty());
  }
}

TEST(EventQueue, KeepsTheNewest10000AndCountsTheDropped) {
  test::TempDir dir;
  Log log;
  {
    EventQueue q(dir.path() / "analytics.db", log);
    // Pushes "0" to "10004", five over the limit. "0" to "4" are dropped, which leaves "5" as the
    // oldest and a dropped count of 5 that has to survive the reopening below.
    for (int i = 0; i < 10'005; ++i) q.push(std::to_string(i));
    EXPECT_EQ(q.size(), 10'000u);
  }
  EventQueue q(dir.path() / "analytics.db", log);
  EXPECT_EQ(q.size(), 10'000u);
  EXPECT_EQ(q.dropped(), 5);
  EXPECT_EQ(q.oldest(1).events.at(0).body, "5");
  EXPECT_TRUE(log.take().empty());
}

}  // namespace
}  // namespace hh
