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
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Each test gets its own fixture and so its own temporary folder, which holds the save, the inputs
// and the outputs it names.
class CommandLine : public testing::Test {
 protected:
  // The stream is a temporary, closed at the end of its statement, so the text is on disk before
  // the path reaches the game. Binary mode keeps newlines and control bytes as given.
  fs::path write(const std::string& name, const std::string& text) {
    const fs::path file = dir_.path() / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  // A data folder holding a saved game of 321 coins.
  fs::path savedGame() {
    const fs::path data = dir_.path() / "data";
    Log quiet;
    // The store is not kept in a variable: the tests need it closed by the end of this statement,
    // since they take a preferences.db-wal file as the sign of an opened store.
    SqliteStore::open(data / "preferences.db", quiet)->setInt("totalCoin", 321);
    return data;
  }
  test::TempDir dir_;
};

TEST_F(CommandLine, BadValuesAreRefusedBeforeAnythingIsTouched) {
  const fs::path data = savedGame();
  // The raw bytes of the file are compared, so a write shows even if it leaves the coins at 321.
  const std::string saved = test::readFile(data / "preferences.db");
  const fs::path input = write("input.jsonl", R"({"frame": 1, "call": "initGame"})" "\n");
  const fs::path trace = dir_.path() / "trace.jsonl";
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The numbers sit just past their types' ranges: 18446744073709551616 is 2^64, one more than an
  // unsigned 64-bit seed can hold, and 2147483648 is 2^31, one more than a 32-bit int can. They
  // must be refused, not wrapped. The path with "." in it names the same store in another
  // spelling, so comparing the text of paths would miss it.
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
      {{"--frames", "0x10"}, "plain digits"},
      {{"--frames", "+5"}, "plain digits"},
      {{"--frames", " 5"}, "plain digits"},
      {{"--frames", "5 "}, "plain digits"},
      {{"--frames", "-1"}, "plain digits"},
      {{"--frames", "1e3"}, "plain digits"},
      {{"--frames", "2147483648"}, "plain digits"},
      {{"--set", "totalCoin=1e3"}, "plain digits"},
      {{"--set", "totalCoin=+5"}, "plain digits"},
      {{"--set", "totalCoin=0x10"}, "plain digits"},
      {{"--set", "magnetLevel=3.5"}, "plain digits"},
      {{"--set", "coins=5"}, "unknown key"},
      {{"--trace", (data / "preferences.db").string()}, "is in the data folder"},
      {{"--trace", (data / "preferences.db-wal").string()}, "is in the data folder"},
      {{"--trace", (data / "." / "preferences.db").string()}, "is in the data folder"},
      {{"--trace", (data / "analytics.db").string()}, "is in the data folder"},
      {{"--trace", input.string(), "--input", input.string()}, "would write over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    std::vector<std::string> args{"sim", "--data-dir", data.string()};
    // A default is added only for a flag the case does not give, so its bad value is the one thing
    // wrong. For example {"--seed", "-1"} gets --frames 30 and a trace, but no second --seed.
    const auto given = [&](const char* flag) { return std::find(c.args.begin(), c.args.end(), flag) != c.args.end(); };
    if (!given("--seed")) args.insert(args.end(), {"--seed", "1"});
    if (!given("--frames")) args.insert(args.end(), {"--frames", "30"});
    if (!given("--trace")) args.insert(args.end(), {"--trace", trace.string()});
    args.insert(args.end(), c.args.begin(), c.args.end());
    const test::Run run = test::runGame(args, dir_.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr(c.message));
    EXPECT_EQ(test::readFile(data / "preferences.db"), saved);
    // This matters for the cases that take the default trace: the refusal must come before the
    // output is created.
    EXPECT_FALSE(fs::exists(trace));
    // One case names this very file as its trace, so a trace written there would fail here too.
    EXPECT_FALSE(fs::exists(data / "preferences.db-wal")) << "the store was opened";
  }
  // The last case gives this file as both input and trace; opening it for writing would have
  // emptied it.
  EXPECT_THAT(test::readLines(input), testing::SizeIs(1));
}

// An output flag never names a file the game keeps or reads, nor one that
// cannot be written; each is refused before the data folder is made or its
// store opened, and before any output is created.
TEST_F(CommandLine, OutputFlagsNeverWriteOverTheGamesFilesOrInputs) {
  // The game's process inherits these, so a command without --data-dir takes xdg/highway-hop
  // inside the test's folder as its data folder, not that of whoever runs the tests.
  const test::ScopedEnv xdgData("XDG_DATA_HOME", (dir_.path() / "xdg").c_str());
  const test::ScopedEnv xdgState("XDG_STATE_HOME", (dir_.path() / "state").c_str());
  const test::ScopedEnv xdgCache("XDG_CACHE_HOME", (dir_.path() / "cache").c_str());
  const fs::path data = savedGame();
  // Both folders are made so that a path inside them is refused for lying in the data folder, not
  // for naming a folder that does not exist. The first also checks that a file one level further
  // down counts as inside.
  fs::create_directories(data / "preferences.db.corrupt-20260101T000000Z");
  fs::create_directories(dir_.path() / "xdg" / "highway-hop");
  const std::string saved = test::readFile(data / "preferences.db");
  // Nothing here creates this folder, so finding it after a run means the game made it before
  // checking its output flags.
  const fs::path fresh = dir_.path() / "fresh";
  const std::string input = write("input.jsonl", R"({"frame": 1, "call": "initGame"})" "\n").string();
  const std::string settings = write("settings.toml", "[banner]\ntext = \"Drive\"\n").string();
  const std::string out = (dir_.path() / "out.jsonl").string();
  const std::string missing = (dir_.path() / "no" / "such" / "folder" / "out").string();
  const auto in = [](const fs::path& folder, const char* name) { return (folder / name).string(); };
  // Unlike the cases of the test above, args holds the command as well, with the refused path
  // last.
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"sim", "--data-dir", data.string(), "--save-log", in(data, "preferences.db")}, "is in the data folder"},
      {{"sim", "--data-dir", data.string(), "--trace", in(data, "analytics.db")}, "is in the data folder"},
      {{"sim", "--data-dir", data.string(), "--save-log", in(data, "preferences.db.lock")}, "is in the data folder"},
      {{"sim", "--data-dir", data.string(), "--trace", in(data / "preferences.db.corrupt-20260101T000000Z", "preferences.db")},
       "is in the data folder"},
      {{"sim", "--trace", in(dir_.path() / "xdg" / "highway-hop", "preferences.db")}, "is in the data folder"},
      {{"sim", "--data-dir", data.string(), "--input", input, "--save-log", input}, "would write over"},
      {{"sim", "--data-dir", data.string(), "--settings", settings, "--trace", settings}, "would write over"},
      {{"sim", "--data-dir", data.string(), "--trace", out, "--save-log", out}, "is also given to --trace"},
      {{"sim", "--data-dir", fresh.string(), "--trace", missing}, "is in a folder that does not exist"},
      {{"sim", "--data-dir", fresh.string(), "--save-log", dir_.path().string()}, "is a folder"},
      {{"play", "--data-dir", data.string(), "--frames", "1", "--screenshot", in(data, "preferences.db")},
       "is in the data folder"},
      {{"play", "--data-dir", fresh.string(), "--frames", "1", "--screenshot", missing}, "is in a folder that does not exist"},
      {{"bench", "render", "--frames", "1", "--screenshot", in(dir_.path() / "xdg" / "highway-hop", "preferences.db")},
       "is in the data folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    std::vector<std::string> args = c.args;
    // The play and bench cases carry their own --frames; sim gets its seed and frames here, so
    // that the path is all there is to refuse.
    if (args[0] == "sim") args.insert(args.end(), {"--seed", "1", "--frames", "30"});
    const test::Run run = test::runGame(args, dir_.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr(c.message));
    EXPECT_EQ(test::readFile(data / "preferences.db"), saved);
    EXPECT_FALSE(fs::exists(data / "preferences.db-wal")) << "the store was opened";
    EXPECT_FALSE(fs::exists(fresh)) << "the data folder was made";
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(dir_.path() / "xdg" / "highway-hop" / "preferences.db"));
  }
  EXPECT_THAT(test::readLines(input), testing::SizeIs(1));
  // The settings file was written with two lines, the table and its key, and one case names it as
  // the trace.
  EXPECT_THAT(test::readLines(settings), testing::SizeIs(2));
}

// Every count of every command is read as plain decimal digits, as a person
// reads it; a leading zero does not make it octal.
TEST_F(CommandLine, CountsTakePlainDecimalDigitsOnly) {
  const std::string data = (dir_.path() / "data").string();
  // Each row ends with the flag and then its bad value; the trace and the expected message below
  // read them from there.
  const std::vector<std::vector<std::string>> refused = {
      {"play", "--data-dir", data, "--frames", "1", "--width", "0x100"},
      {"play", "--data-dir", data, "--frames", "1", "--height", "+640"},
      {"play", "--data-dir", data, "--frames", " 1"},
      {"monkey", "--seed", "1", "--frames", "1e3"},
      {"bench", "step", "--frames", "0x10"},
      {"bench", "sim", "--repeats", "+2"},
      {"bench", "alloc", "--seed", "-1"},
      {"bench", "start", "--repeats", "1.0"},
      {"bench", "render", "--frames", "0b1"},
      {"bench", "run", "--frames", "1e3"},
  };
  for (const std::vector<std::string>& args : refused) {
    SCOPED_TRACE(args[0] + " " + args[args.size() - 2] + " " + args.back());
    const test::Run run = test::runGame(args, dir_.path());
    EXPECT_EQ(run.exitCode, 2) << run.err;
    // The value must be quoted exactly as given, so the space in " 1" stays visible to the player.
    EXPECT_THAT(run.err, HasSubstr("not \"" + args.back() + "\""));
  }
  // Read as octal, 010 would be 8 frames, so the 10 in the output tells the two readings apart.
  const test::Run run = test::runGame({"sim", "--seed", "1", "--frames", "010"}, dir_.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("sim: 10 frames"));
}

// Whatever a file, its name or the command line holds reaches the terminal
// with its control characters escaped: nothing can clear the screen or set
// the window's title.
TEST_F(CommandLine, MessagesShowUnprintableBytesEscaped) {
  // The same characters in three forms: the raw bytes, the visible text that must stand in their
  // place, and TOML escapes, needed because a TOML string may not hold raw control characters.
  const std::string evil = "\x1b[2J\x1b]0;pwned\x07";
  const std::string shown = "\\x1b[2J\\x1b]0;pwned\\x07";
  const std::string inToml = "\\u001b[2J\\u001b]0;pwned\\u0007";
  const std::string input = "{\"frame\": 1, \"key\": \"\\u001b[2J\\u009b\"}\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string shows;
  };
  const Case cases[] = {
      {"an input line and its file's name",
       {"--input", write("evil" + evil + ".jsonl", input).string()},
       "evil" + shown + ".jsonl: line 1: unknown key \"\\x1b[2J\\u009b\""},
      {"a settings table's name", {"--settings", write("table.toml", "[\"" + inToml + "\"]\nx = \"1\"\n").string()},
       "\"" + shown + "\""},
      {"a settings key's name",
       {"--settings", write("key.toml", "[banner]\n\"" + inToml + "\" = \"1\"\n").string()},
       "\"banner." + shown + "\""},
      {"a settings file's name", {"--settings", write("bad" + evil + ".toml", "[banner\n").string()}, "bad" + shown},
      {"a missing settings file's name", {"--settings", (dir_.path() / ("gone" + evil)).string()}, "gone" + shown},
      {"an argument the parser does not expect", {evil}, shown},
      {"an option the parser does not know", {"--" + evil}, shown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args{"sim", "--seed", "1", "--frames", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const test::Run run = test::runGame(args, dir_.path());
    EXPECT_THAT(run.err, HasSubstr(c.shows));
    // Newline is the one control byte let through. The cast matters where char is signed: a UTF-8
    // byte such as 0xC2 would otherwise be negative and fail the comparison.
    for (char ch : run.err) EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << int(ch);
  }
}

TEST_F(CommandLine, OneDataFolderServesOneCopyOfTheGame) {
  const fs::path data = savedGame();
  // The first copy, a long sim, holds the folder until it is stopped.
  const pid_t first = fork();
  ASSERT_NE(first, -1);
  // runGame returns a finished run, but this test needs a copy still running and its process id to
  // kill, so it starts the first one by hand.
  if (first == 0) {
    execl(HH_BINARY, HH_BINARY, "sim", "--seed", "1", "--frames", "100000000", "--autopilot", "--data-dir",
          data.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit ends the child without running the exit handlers or
    // flushing the buffers it copied from the test process.
    _exit(127);
  }
  // Its store's log file is the sign that it has the folder.
  for (int tries = 0; tries < 500 && !fs::exists(data / "preferences.db-wal"); ++tries) usleep(10000);
  // Both commands are tried, as each must respect a lock held by a sim.
  for (const std::vector<std::string>& second :
       {std::vector<std::string>{"sim", "--seed", "2", "--frames", "10", "--data-dir", data.string()},
        std::vector<std::string>{"play", "--data-dir", data.string(), "--frames", "1"}}) {
    SCOPED_TRACE(second[0]);
    const test::Run run = test::runGame(second, dir_.path());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_THAT(run.err, HasSubstr("already running on the data folder " + data.string()));
  }
  // SIGKILL cannot be caught, so the first copy has no chance to release its lock; the system must
  // do that as the process ends.
  kill(first, SIGKILL);
  int status = 0;
  // Waiting here makes sure the process is gone before the folder is tried again. A copy that had
  // ended by itself would leave WIFSIGNALED false.
  waitpid(first, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the first copy ran on";

  // Its lock went with it.
  EXPECT_NO_THROW(DataDirLock::take(data));
  // The lock taken above is not kept, so the folder is free again. This run must also open a store
  // whose last user was killed with it open.
  const test::Run after = test::runGame({"sim", "--seed", "2", "--frames", "10", "--data-dir", data.string()}, dir_.path());
  EXPECT_EQ(after.exitCode, 0) << after.err;
}

}  // namespace
}  // namespace hh
