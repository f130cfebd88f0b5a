// The command line refuses every bad value with a clear message and exit
// code 2 before it touches anything, and one data folder serves one copy of
// the game at a time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/data_dir_lock.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class CommandLine : public testing::Test {
 protected:
  fs::path write(const std::string& name, const std::string& text) {
    const fs::path file = dir_.path() / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  // A data folder holding a saved game of 321 coins.
  fs::path savedGame() {
    const fs::path data = dir_.path() / "data";
    Log quiet;
    SqliteStore::open(data / "preferences.db", quiet)->setInt("totalCoin", 321);
    return data;
  }
  test::TempDir dir_;
};

TEST_F(CommandLine, BadValuesAreRefusedBeforeAnythingIsTouched) {
  const fs::path data = savedGame();
  const std::string saved = test::readFile(data / "preferences.db");
  const fs::path input = write("input.jsonl", R"({"frame": 1, "call": "initGame"})" "\n");
  const fs::path trace = dir_.path() / "trace.jsonl";
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"--dt", "nan"}, "frame time"},
      {{"--dt", "inf"}, "frame time"},
      {{"--dt", "-0.01"}, "frame time"},
      {{"--dt", "2"}, "frame time"},
      {{"--dt", "0.01s"}, "frame time"},
      {{"--seed", "-1"}, "seed"},
      {{"--seed", "18446744073709551616"}, "seed"},
      {{"--seed", "99999999999999999999999"}, "seed"},
      {{"--seed", "0x10"}, "seed"},
      {{"--set", "totalCoin=1e3"}, "plain digits"},
      {{"--set", "totalCoin=+5"}, "plain digits"},
      {{"--set", "totalCoin=0x10"}, "plain digits"},
      {{"--set", "magnetLevel=3.5"}, "plain digits"},
      {{"--set", "coins=5"}, "unknown key"},
      {{"--trace", (data / "preferences.db").string()}, "would write over"},
      {{"--trace", (data / "preferences.db-wal").string()}, "would write over"},
      {{"--trace", (data / "." / "preferences.db").string()}, "would write over"},
      {{"--trace", (data / "analytics.db").string()}, "would write over"},
      {{"--trace", input.string(), "--input", input.string()}, "would write over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    std::vector<std::string> args{"sim", "--frames", "30", "--data-dir", data.string()};
    if (std::find(c.args.begin(), c.args.end(), "--seed") == c.args.end()) args.insert(args.end(), {"--seed", "1"});
    if (std::find(c.args.begin(), c.args.end(), "--trace") == c.args.end())
      args.insert(args.end(), {"--trace", trace.string()});
    args.insert(args.end(), c.args.begin(), c.args.end());
    const test::Run run = test::runGame(args, dir_.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr(c.message));
    EXPECT_EQ(test::readFile(data / "preferences.db"), saved);
    EXPECT_FALSE(fs::exists(trace));
    EXPECT_FALSE(fs::exists(data / "preferences.db-wal")) << "the store was opened";
  }
  EXPECT_THAT(test::readLines(input), testing::SizeIs(1));
}

TEST_F(CommandLine, MessagesShowUnprintableBytesEscaped) {
  const std::string input = "{\"frame\": 1, \"key\": \"\\u001b[2J\\u009b\"}\n";
  const test::Run run = test::runGame(
      {"sim", "--seed", "1", "--frames", "1", "--input", write("evil\x1b]0;title\x07.jsonl", input).string()},
      dir_.path());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.err, HasSubstr("unknown key \"\\x1b[2J\\u009b\""));
  EXPECT_THAT(run.err, HasSubstr("evil\\x1b]0;title\\x07.jsonl"));
  for (char c : run.err) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
}

TEST_F(CommandLine, OneDataFolderServesOneCopyOfTheGame) {
  const fs::path data = savedGame();
  // The first copy, a long sim, holds the folder until it is stopped.
  const pid_t first = fork();
  ASSERT_NE(first, -1);
  if (first == 0) {
    execl(HH_BINARY, HH_BINARY, "sim", "--seed", "1", "--frames", "100000000", "--autopilot", "--data-dir",
          data.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Its store's log file is the sign that it has the folder.
  for (int tries = 0; tries < 500 && !fs::exists(data / "preferences.db-wal"); ++tries) usleep(10000);
  for (const std::vector<std::string>& second :
       {std::vector<std::string>{"sim", "--seed", "2", "--frames", "10", "--data-dir", data.string()},
        std::vector<std::string>{"play", "--data-dir", data.string(), "--frames", "1"}}) {
    SCOPED_TRACE(second[0]);
    const test::Run run = test::runGame(second, dir_.path());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_THAT(run.err, HasSubstr("already running on the data folder " + data.string()));
  }
  kill(first, SIGKILL);
  int status = 0;
  waitpid(first, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the first copy ran on";

  // Its lock went with it.
  EXPECT_NO_THROW(DataDirLock::take(data));
  const test::Run after = test::runGame({"sim", "--seed", "2", "--frames", "10", "--data-dir", data.string()}, dir_.path());
  EXPECT_EQ(after.exitCode, 0) << after.err;
}

}  // namespace
}  // namespace hh
