// The game on a disk with no room left: what it had saved shows, what it
// earns meanwhile is saved once there is room, and nothing it or its
// drivers write can stop it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/data_dir.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "support/run_binary.hpp"
#include "support/scoped_env.hpp"
#include "support/small_disk.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class FullDisk : public testing::Test {
 protected:
  void SetUp() override {
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be mounted here: " << disk.whyNot();
  }
  test::TempDir dir;
  test::SmallDisk disk{dir.path() / "disk", "4m"};
};

// The saved game shows (its tutorial done, its coins), the coins the
// autopilot earns wait while the disk is full, and they are saved as soon
// as it has room again, the game still running.
TEST_F(FullDisk, TheSavedGameShowsAndWhatIsEarnedIsSavedOnceThereIsRoom) {
  const fs::path data = disk.folder() / "data";
  {
    Log quiet;
    auto store = SqliteStore::open(preferencesFile(data), quiet);
    store->setInt("totalCoin", 233);
    store->setInt("istutorial", 1);
  }
  disk.fill();
  const fs::path saves = dir.path() / "saves.jsonl";
  const std::string output = (dir.path() / "sim-output.txt").string();
  const pid_t sim = fork();
  ASSERT_NE(sim, -1);
  if (sim == 0) {
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    execl(HH_BINARY, HH_BINARY, "sim", "--seed", "1", "--frames", "60000", "--autopilot", "--data-dir", data.c_str(),
          "--save-log", saves.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto saveLog = [&] {
    std::vector<nlohmann::json> lines;
    for (const std::string& line : test::readLines(saves)) lines.push_back(nlohmann::json::parse(line));
    return lines;
  };
  const auto failed = [&] {
    for (const nlohmann::json& line : saveLog())
      if (line["stage"] == "failed") return true;
    return false;
  };
  int status = 0;
  bool ended = false;
  for (int tries = 0; tries < 3000 && !failed() && !(ended = waitpid(sim, &status, WNOHANG) == sim); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(failed()) << "no save was tried on the full disk: " << test::readFile(output);
  disk.makeRoom();
  if (!ended) waitpid(sim, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::readFile(output);
  EXPECT_THAT(test::readFile(output), HasSubstr("tutorial done before"));

  const std::vector<nlohmann::json> lines = saveLog();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["stage"], "saved") << "what waited was saved once there was room";
  Log quiet;
  const auto store = SqliteStore::open(preferencesFile(data), quiet);
  EXPECT_GT(store->getInt("totalCoin", 0), 233);
  for (const auto& [key, value] : lines.back()["values"].items()) {
    if (value.is_number()) {
      EXPECT_EQ(store->getInt(key, -1), value.get<int>()) << key;
    }
  }
}

// The GL driver's own shader cache lives under the same cache folder; on a
// full disk Mesa's software driver died of SIGBUS writing it. The game
// keeps it off there, and plays.
TEST_F(FullDisk, PlayStartsWithItsCacheFolderOnAFullDisk) {
  if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  const test::ScopedEnv cache("XDG_CACHE_HOME", disk.folder().c_str());
  const test::ScopedEnv state("XDG_STATE_HOME", (dir.path() / "state").c_str());
  const test::ScopedEnv driver("MESA_SHADER_CACHE_DISABLE", nullptr);
  const test::ScopedEnv older("MESA_GLSL_CACHE_DISABLE", nullptr);
  disk.fill();
  const test::Run run = test::runGame({"play", "--frames", "5", "--data-dir", (dir.path() / "data").string()},
                                      dir.path(), "timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' ");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(test::readFile(dir.path() / "state" / "highway-hop" / "highway-hop.log"),
              HasSubstr("The GL driver's shader cache in " + (disk.folder() / "mesa_shader_cache").string() +
                        " is off this launch"));
}

}  // namespace
}  // namespace hh
