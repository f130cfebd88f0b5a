/*
 * Launches the real game for five frames in a virtual window, then checks what it wrote to its log
 * file and to stderr. Each test points XDG_STATE_HOME or HOME into the fixture's temporary folder
 * before it calls play(), since the game takes its environment from the test process at launch.
 * Every launch in a test shares that folder, so a second play() finds the log the first one left.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_binary.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

using testing::HasSubstr;
using testing::Not;

// The game's own log in play: every line in the state folder's file, the
// last few launches kept, the terminal left to the errors unless --verbose.
class PlayLog : public ::testing::Test {
 protected:
  // A skip here also keeps the test body from running, so no test has to check for xvfb-run
  // itself.
  void SetUp() override {
    if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  }
  // Extra arguments go after the fixed ones. A bad exit code is recorded without stopping the
  // test, so the caller still gets the run to examine.
  test::Run play(std::vector<std::string> more = {}) {
    std::vector<std::string> args{"play", "--frames", "5", "--data-dir", (dir.path() / "data").string()};
    args.insert(args.end(), more.begin(), more.end());
    test::Run run = test::runGameInWindow(args, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run;
  }
  test::TempDir dir;
};

TEST_F(PlayLog, EveryLineGoesToTheStateFolderAndTheTerminalStaysQuiet) {
  const auto state = dir.path() / "state";
  const test::ScopedEnv xdg("XDG_STATE_HOME", state.c_str());
  const test::Run run = play();
  const auto file = state / "highway-hop" / "highway-hop.log";
  // Read before the second launch, which moves this file to highway-hop.1.log; the whole text is
  // compared there later.
  const std::string log = test::readFile(file);
  for (const char* line : {"[info] Ad Manager Starting", "[info] AdUnit: house-banner-bottom",
                           "[info] Enabling data collection."})
    EXPECT_THAT(log, HasSubstr(line));
  EXPECT_THAT(run.err, Not(HasSubstr("[info]")));

  // The next launch has a file of its own; this one's moves along.
  play();
  EXPECT_EQ(test::readFile(state / "highway-hop" / "highway-hop.1.log"), log);
  EXPECT_THAT(test::readFile(file), HasSubstr("[info] Ad Manager Starting"));
}

TEST_F(PlayLog, VerboseShowsEveryLineOnTheTerminalToo) {
  const test::ScopedEnv xdg("XDG_STATE_HOME", (dir.path() / "state").c_str());
  EXPECT_THAT(play({"--verbose"}).err, HasSubstr("[info] Ad Manager Starting"));
}

TEST_F(PlayLog, WithoutXdgStateHomeTheLogIsUnderHome) {
  const test::ScopedEnv xdg("XDG_STATE_HOME", nullptr);
  const test::ScopedEnv home("HOME", (dir.path() / "home").c_str());
  play();
  EXPECT_THAT(test::readFile(dir.path() / "home/.local/state/highway-hop/highway-hop.log"),
              HasSubstr("[info] Ad Manager Starting"));
}

// The settings reader's own line says what is wrong and that the game runs
// on the defaults; nothing else repeats it.
TEST_F(PlayLog, ABadSettingsFileIsOneErrorLine) {
  const test::ScopedEnv xdg("XDG_STATE_HOME", (dir.path() / "state").c_str());
  const auto settings = dir.path() / "settings.toml";
  // The stream is a temporary, so the file is flushed and closed before the game starts. The bad
  // key stands on the second line, hence the ":2:" expected below.
  std::ofstream(settings) << "[banner]\ntext_color = \"blue\"\n";
  play({"--settings", settings.string()});
  std::vector<std::string> errors;
  for (const std::string& line : test::readLines(dir.path() / "stderr.txt"))
    if (line.find("[error]") != std::string::npos) errors.push_back(line);
  // Matches exactly one element: no error line fails, and so does a second one.
  EXPECT_THAT(errors, testing::ElementsAre(HasSubstr(settings.string() + ":2: key \"banner.text_color\"")));
}

TEST_F(PlayLog, AFolderThatCannotHoldTheLogIsOneLineAndTheGamePlays) {
  const auto file = dir.path() / "state";
  // A regular file at this path makes creating a folder beneath it fail, even for root, which
  // permissions alone would not stop.
  std::ofstream(file) << "a file where the folder should be";
  const test::ScopedEnv xdg("XDG_STATE_HOME", file.c_str());
  const auto shot = dir.path() / "shot.png";
  const test::Run run = play({"--screenshot", shot.string()});
  std::vector<std::string> mentions;
  for (const std::string& line : test::readLines(dir.path() / "stderr.txt"))
    if (line.find("log") != std::string::npos) mentions.push_back(line);
  EXPECT_THAT(mentions, testing::ElementsAre(HasSubstr("highway-hop: cannot make the log folder " + file.string())))
      << run.err;
  EXPECT_TRUE(std::filesystem::exists(shot)) << "the game played its frames";
}

}  // namespace
}  // namespace hh
