#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_binary.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

namespace fs = std::filesystem;
using testing::ContainsRegex;
using testing::HasSubstr;

// bench run times the game itself in its window: the autopilot presses
// Start on a save that has done the tutorial and drives a run, and the
// bench's own data folder is gone afterwards.
TEST(BenchRun, TimesARunPlayedPastTheTutorialInTheWindow) {
  if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  test::TempDir dir;
  const fs::path tmp = dir.path() / "tmp";
  fs::create_directories(tmp);
  const test::ScopedEnv tmpdir("TMPDIR", tmp.c_str());
  const test::ScopedEnv cache("XDG_CACHE_HOME", (dir.path() / "cache").c_str());
  const test::Run run = test::runGame({"bench", "run", "--frames", "400", "--size", "320x180"}, dir.path(),
                                      "timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' ");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("bench run: 320 x 180 window, "));
  EXPECT_THAT(run.out, ContainsRegex("400 frames of the autopilot with the tutorial done \\(runs 1, crashes 0, "
                                     "best score [1-9][0-9]*\\): median [0-9.]+ ms, p90 [0-9.]+ ms, p99 [0-9.]+ ms"));
  EXPECT_THAT(run.out, ContainsRegex("CPU a frame, all threads: median [0-9.]+ ms, p99 [0-9.]+ ms"));
  for (const fs::directory_entry& left : fs::directory_iterator(tmp))
    EXPECT_EQ(left.path().filename().string().rfind("highway-hop-run-", 0), std::string::npos) << left.path();
}

}  // namespace
}  // namespace hh
