#include "platform/data_dir_lock.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "platform/data_dir.hpp"
#include "support/as_player.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

void forPlayer(const fs::path& path) { ASSERT_EQ(chown(path.c_str(), test::kPlayer, test::kPlayer), 0); }

void makeLockFile(const fs::path& data, fs::perms perms) {
  std::ofstream(lockFile(data)).flush();
  fs::permissions(lockFile(data), perms);
}

enum class Expect { Held, Refused, Unlocked };

struct LockCase {
  const char* name;
  void (*arrange)(const fs::path& data);
  Expect expect;
};

void PrintTo(const LockCase& lockCase, std::ostream* out) { *out << lockCase.name; }

class LockFileAsFound : public testing::TestWithParam<LockCase> {};

// However the lock file stands, a folder the game could save in is held by
// one copy or refused, never run on unlocked: two copies on one folder write
// their totals over each other's. Only where nothing can be saved may a copy
// run without the lock. Each case is set up as another user (root) would
// leave it and checked as the player.
TEST_P(LockFileAsFound, AFolderTheGameCouldSaveInIsHeldOrRefusedNeverRunUnlocked) {
  if (geteuid() != 0) GTEST_SKIP() << "the cases need files of another user: run the tests as root";
  const test::TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directory(data);
  GetParam().arrange(data);
  const Expect expect = GetParam().expect;
  test::asPlayer([&] {
    std::optional<DataDirLock> first;
    if (expect == Expect::Refused) {
      try {
        DataDirLock::take(data);
        ADD_FAILURE() << "the folder was taken without a lock";
      } catch (const DataDirRefused& e) {
        EXPECT_THAT(e.what(), HasSubstr("cannot be locked"));
        EXPECT_THAT(e.what(), HasSubstr(lockFile(data).string()));
      }
      return;
    }
    ASSERT_NO_THROW(first.emplace(DataDirLock::take(data)));
    EXPECT_EQ(first->held(), expect == Expect::Held);
    if (expect != Expect::Held) return;
    try {
      DataDirLock::take(data);
      ADD_FAILURE() << "a second copy took the held folder";
    } catch (const DataDirRefused& e) {
      EXPECT_THAT(e.what(), HasSubstr("already running"));
    }
  });
}

constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

INSTANTIATE_TEST_SUITE_P(
    Cases, LockFileAsFound,
    testing::Values(
        // Another user's lock file that the player may only read.
        LockCase{"readable",
                 [](const fs::path& data) {
                   forPlayer(data);
                   makeLockFile(data, kOwnerOnly | fs::perms::group_read | fs::perms::others_read);
                 },
                 Expect::Held},
        LockCase{"folder",
                 [](const fs::path& data) {
                   forPlayer(data);
                   fs::create_directory(lockFile(data));
                 },
                 Expect::Held},
        // A lock file the player may not even read, in a folder the game saves in.
        LockCase{"unreadable",
                 [](const fs::path& data) {
                   forPlayer(data);
                   makeLockFile(data, kOwnerOnly);
                 },
                 Expect::Refused},
        // The same, with the player's store in a folder the player may not write.
        LockCase{"unreadable_by_a_store",
                 [](const fs::path& data) {
                   std::ofstream(preferencesFile(data)).flush();
                   forPlayer(preferencesFile(data));
                   makeLockFile(data, kOwnerOnly);
                 },
                 Expect::Refused},
        // No lock file, in a folder where nothing can be saved.
        LockCase{"nowhere_to_save", [](const fs::path&) {}, Expect::Unlocked}),
    [](const auto& lockCase) { return std::string(lockCase.param.name); });

}  // namespace
}  // namespace hh
