/*
 * Checks how an install id is made, recognised and kept on disk. newInstallId makes one and
 * isInstallId decides whether a text is one, while keptInstallId returns the id in the file or,
 * when the file is missing or bad, makes a new one and tries to write it. The file cases prepare a
 * temporary folder, call keptInstallId on it, then compare the returned id, the files and the log.
 * log.take() empties the log, so a second take shows only what was said since.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <set>

#include "platform/services/install_id.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(InstallId, NewIdsAreRandomVersion4UuidsThatNeverRepeat) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string id = newInstallId();
    ASSERT_TRUE(isInstallId(id)) << id;
    ASSERT_TRUE(seen.insert(id).second) << "made twice: " << id;
  }
  // Every random hex digit takes more than one value over so many ids: no
  // digit is left at a constant by a short draw.
  for (std::size_t at = 0; at < 36; ++at) {
    // Places 8, 13, 18 and 23 are hyphens and 14 is the version digit 4, so these five are
    // constant.
    if (at == 8 || at == 13 || at == 14 || at == 18 || at == 23) continue;
    std::set<char> digits;
    for (const std::string& id : seen) digits.insert(id[at]);
    // Place 19 holds only 8, 9, a or b, so more than 3 means all four turned up. Elsewhere at
    // least 13 of the 16 hex digits must; a given one is missing from 2000 fair draws with a
    // chance of (15/16)^2000, practically none.
    EXPECT_GT(digits.size(), at == 19 ? 3u : 12u) << "digit " << at;
  }
}

TEST(InstallId, OnlyAnIdAsTheGameWritesOneIsTaken) {
  struct Case {
    const char* text;
    bool taken;
  };
  // Each refused row but the empty one spoils the first id in a single way, so a failing row
  // points at one rule. The rows of wrong length have 32, 35 and 37 characters instead of 36.
  const Case cases[] = {
      {"3f2b8c1e-9d4a-4e7b-8a5c-1d2e3f4a5b6c", true},
      {"3f2b8c1e-9d4a-4e7b-bfff-1d2e3f4a5b6c", true},
      {"3F2B8C1E-9D4A-4E7B-8A5C-1D2E3F4A5B6C", false},  // upper case
      {"3f2b8c1e-9d4a-1e7b-8a5c-1d2e3f4a5b6c", false},  // version 1, which holds a machine's address
      {"3f2b8c1e-9d4a-4e7b-7a5c-1d2e3f4a5b6c", false},  // another variant
      {"3f2b8c1e9d4a4e7b8a5c1d2e3f4a5b6c", false},
      {"3f2b8c1e-9d4a-4e7b-8a5c-1d2e3f4a5b6", false},
      {"3f2b8c1e-9d4a-4e7b-8a5c-1d2e3f4a5b6cd", false},
      {"3f2b8c1e-9d4a-4e7b-8a5c_1d2e3f4a5b6c", false},
      {"3f2b8c1g-9d4a-4e7b-8a5c-1d2e3f4a5b6c", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isInstallId(c.text), c.taken) << c.text;
}

TEST(InstallId, TheFirstLaunchMakesTheIdAndEveryLaunchAfterKeepsIt) {
  test::TempDir dir;
  Log log;
  const auto file = installIdFile(dir.path());
  const std::string first = keptInstallId(file, log);
  EXPECT_TRUE(isInstallId(first));
  EXPECT_EQ(bytesOf(file), first + "\n");
  EXPECT_EQ(keptInstallId(file, log), first);
  EXPECT_EQ(keptInstallId(file, log), first);
  EXPECT_TRUE(log.take().empty()) << "nothing to say";
  test::TempDir other;
  EXPECT_NE(keptInstallId(installIdFile(other.path()), log), first) << "each install has its own";
  EXPECT_NE(keptInstallId(std::nullopt, log), keptInstallId(std::nullopt, log)) << "a run that saves nothing";
}

// Anything but the one line the game wrote is never used: it is moved
// aside, one line says so, and a new id is made and kept.
TEST(InstallId, ADamagedFileIsMovedAsideAndANewIdMade) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* said;
  };
  const std::string id = "3f2b8c1e-9d4a-4e7b-8a5c-1d2e3f4a5b6c";
  // The binary row passes its length, 3, because a string built from the bare literal would stop
  // at the leading zero byte.
  const Case cases[] = {
      {"empty", "", "holds no id the game made"},
      {"two lines", id + "\n" + id + "\n", "holds no id the game made"},
      {"a space after", id + " \n", "holds no id the game made"},
      {"upper case", "3F2B8C1E-9D4A-4E7B-8A5C-1D2E3F4A5B6C\n", "holds no id the game made"},
      {"version 1", "3f2b8c1e-9d4a-1e7b-8a5c-1d2e3f4a5b6c\n", "holds no id the game made"},
      {"cut short", id.substr(0, 20), "holds no id the game made"},
      {"binary", std::string("\0\xff\x01", 3), "holds no id the game made"},
      {"huge", std::string(1 << 20, 'a'), "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    Log log;
    const auto file = installIdFile(dir.path());
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the id is read.
    std::ofstream(file, std::ios::binary) << c.bytes;
    const std::string made = keptInstallId(file, log);
    EXPECT_TRUE(isInstallId(made));
    // Even the row of two lines, which holds a well-formed id, must not have it salvaged.
    EXPECT_EQ(made.find(id), std::string::npos);
    EXPECT_EQ(bytesOf(file), made + "\n");
    EXPECT_EQ(bytesOf(dir.path() / "install-id.damaged"), c.bytes) << "the old file kept aside";
    const auto lines = log.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].error);
    EXPECT_NE(lines[0].text.find(file.string()), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find(c.said), std::string::npos) << lines[0].text;
    EXPECT_EQ(keptInstallId(file, log), made) << "the new id is kept";
    EXPECT_TRUE(log.take().empty());
  }
}

TEST(InstallId, AFolderOrAFifoInItsPlaceIsMovedAside) {
  for (const bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
    test::TempDir dir;
    Log log;
    const auto file = installIdFile(dir.path());
    if (fifo)
      ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    else
      std::filesystem::create_directory(file);
    // Opening a FIFO to read normally blocks until a writer comes, and none does here, so reading
    // the file without first checking its type would hang the test.
    const std::string made = keptInstallId(file, log);
    EXPECT_TRUE(isInstallId(made));
    EXPECT_EQ(bytesOf(file), made + "\n");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir.path() / "install-id.damaged")));
    EXPECT_EQ(log.take().size(), 1u);
  }
}

// A data folder that cannot be written to still gives the launch an id,
// said once; the next launch tries again.
TEST(InstallId, AnIdThatCannotBeWrittenServesThisLaunchAlone) {
  test::TempDir dir;
  Log log;
  // A plain file as the parent makes creating anything below it fail, even for root, whom a
  // read-only folder would not stop.
  std::ofstream(dir.path() / "not-a-folder") << "a file where the data folder should be";
  const auto file = installIdFile(dir.path() / "not-a-folder");
  const std::string made = keptInstallId(file, log);
  EXPECT_TRUE(isInstallId(made));
  const auto lines = log.take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].text.find("cannot be written"), std::string::npos) << lines[0].text;
}

}  // namespace
}  // namespace hh
