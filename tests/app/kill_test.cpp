// The game killed at random moments of runs that earn coins: after every
// kill the store opens quietly, passes SQLite's integrity check, and holds
// for every key the last value the game reported saved (or, for a save under
// way at the kill, all of that save's values or none of them).
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

#include "platform/sqlite/sqlite_store.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::variant<long long, std::string>>;

constexpr int kShards = 8;  // ctest runs them side by side
constexpr int kKillsPerShard = 25;

// What the file holds, read as another program would, after SQLite's own
// integrity check. Empty with `problem` set when the file is not sound.
Values readStore(const fs::path& file, std::string& problem) {
  Values values;
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) problem = "cannot open";
  sqlite3_stmt* statement = nullptr;
  if (problem.empty() && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    const std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (verdict != "ok") problem = "integrity check: " + verdict;
  }
  sqlite3_finalize(statement);
  statement = nullptr;
  if (problem.empty() && sqlite3_prepare_v2(db, "SELECT key, value FROM preferences", -1, &statement, nullptr) != SQLITE_OK)
    problem = std::string("cannot read: ") + sqlite3_errmsg(db);
  if (problem.empty()) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      if (sqlite3_column_type(statement, 1) == SQLITE_INTEGER)
        values[key] = sqlite3_column_int64(statement, 1);
      else
        values[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return values;
}

Values fromJson(const nlohmann::json& object) {
  Values values;
  for (const auto& [key, value] : object.items()) {
    if (value.is_number_integer())
      values[key] = value.get<long long>();
    else
      values[key] = value.get<std::string>();
  }
  return values;
}

// What the game said about its saves before the kill: the values it
// reported saved over what the file held at launch, and the save it had
// begun but not seen the end of, if any.
struct Reported {
  Values saved;
  Values underWay;
  int saves = 0;
};

Reported readSaveLog(const fs::path& file, Values atLaunch) {
  Reported r{std::move(atLaunch), {}, 0};
  for (const std::string& raw : test::readLines(file)) {
    const nlohmann::json line = nlohmann::json::parse(raw, nullptr, false);
    if (line.is_discarded()) continue;
    const std::string stage = line["stage"];
    if (stage == "saving") {
      r.underWay = fromJson(line["values"]);
    } else if (stage == "saved") {
      for (const auto& [key, value] : fromJson(line["values"])) r.saved[key] = value;
      r.underWay.clear();
      ++r.saves;
    } else {
      r.underWay.clear();
    }
  }
  return r;
}

std::string describe(const Values& values) {
  std::string out;
  for (const auto& [key, value] : values) {
    out += key + "=";
    out += std::holds_alternative<long long>(value) ? std::to_string(std::get<long long>(value)) : std::get<std::string>(value);
    out += " ";
  }
  return out;
}

class KilledGame : public testing::TestWithParam<int> {};

TEST_P(KilledGame, LosesNoSaveAndLeavesASoundStore) {
  std::mt19937 random(static_cast<unsigned>(GetParam()) * 7919u + 1u);
  test::TempDir dir;
  const fs::path data = dir.path() / "data";
  const fs::path saveLog = dir.path() / "saves.jsonl";
  int saves = 0, underWayAtKill = 0, firstLaunches = 0;
  Values inFile;
  for (int kill = 0; kill < kKillsPerShard; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    // Every fourth kill falls in the first launch on a fresh folder, where
    // the welcome gift is saved.
    const bool firstLaunch = kill % 4 == 0;
    if (firstLaunch) {
      fs::remove_all(data);
      inFile.clear();
      ++firstLaunches;
    }
    const int delayUs = std::uniform_int_distribution<int>(firstLaunch ? 0 : 5000, firstLaunch ? 40000 : 250000)(random);
    const std::string seed = std::to_string(random() % 1000);

    // A game killed before it opens its save log reports nothing.
    fs::remove(saveLog);
    const pid_t game = fork();
    ASSERT_NE(game, -1);
    if (game == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execl(HH_BINARY, HH_BINARY, "sim", "--seed", seed.c_str(), "--frames", "100000000", "--autopilot", "--data-dir",
            data.c_str(), "--save-log", saveLog.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    usleep(static_cast<useconds_t>(delayUs));
    ::kill(game, SIGKILL);
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended before the kill";

    const Reported reported = readSaveLog(saveLog, inFile);
    saves += reported.saves;
    std::string problem;
    const fs::path file = data / "preferences.db";
    const Values found = fs::exists(file) ? readStore(file, problem) : Values{};
    ASSERT_EQ(problem, "");

    // The save under way may have landed whole or not at all.
    Values landed = reported.saved;
    for (const auto& [key, value] : reported.underWay) landed[key] = value;
    if (!reported.underWay.empty() && found == landed) ++underWayAtKill;
    EXPECT_TRUE(found == reported.saved || found == landed)
        << "in the file: " << describe(found) << "\nreported saved: " << describe(reported.saved)
        << "\nunder way: " << describe(reported.underWay);


    // The welcome gift is saved with the data version that says it was
    // given, or a kill between them would give it again at the next launch.
    EXPECT_EQ(found.contains("totalDiamonds"), found.contains("appVersion")) << describe(found);

    Log log;
    auto store = SqliteStore::open(file, log);
    EXPECT_TRUE(store->savesToFile());
    for (const Log::Line& line : log.take()) ADD_FAILURE() << "the store opens quietly, but: " << line.text;
    inFile = found;
  }
  std::cout << "shard " << GetParam() << ": " << kKillsPerShard << " kills (" << firstLaunches
            << " in a first launch), " << saves << " saves reported, " << underWayAtKill
            << " kills in a save that then landed\n";
}

INSTANTIATE_TEST_SUITE_P(Shards, KilledGame, testing::Range(0, kShards));

}  // namespace
}  // namespace hh
