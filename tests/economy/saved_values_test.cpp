// Saved totals and levels as the game reads and writes them through a real
// preferences file: nothing wraps, nothing out of range spreads, and the
// first-launch gift is given once whatever moment the game is killed at.
#include <climits>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/game_fixture.hpp"

namespace hh {
namespace {

using test::GameFixture;
using testing::HasSubstr;

class SavedValues : public GameFixture {
 protected:
  std::vector<std::string> logLines() {
    std::vector<std::string> texts;
    for (const Log::Line& line : scene().log().take()) texts.push_back(line.text);
    return texts;
  }
};

TEST_F(SavedValues, TotalsStopAtTheLargestWholeNumberInsteadOfWrapping) {
  store().setInt("totalCoin", INT_MAX);
  store().setInt("totalDiamonds", INT_MAX - 3);  // and no data version yet: the gift is due
  build();
  Score& score = game().score();
  EXPECT_EQ(score.getTotalDiamonds(), INT_MAX);
  score.AddCoin();
  score.AddDiamond();
  EXPECT_EQ(score.getTotalCoin(), INT_MAX);
  EXPECT_EQ(score.getTotalDiamonds(), INT_MAX);
  close();
  EXPECT_EQ(store().getInt("totalCoin", 0), INT_MAX);
  EXPECT_EQ(store().getInt("totalDiamonds", 0), INT_MAX);
}

TEST_F(SavedValues, FirstLaunchGiftAndDataVersionAreOneCommit) {
  std::vector<std::vector<std::string>> commits;
  dynamic_cast<SqliteStore&>(store()).onSave([&](const SqliteStore::SaveReport& r) {
    if (r.stage != SqliteStore::SaveReport::Stage::Saved) return;
    commits.emplace_back();
    for (const auto& [key, value] : r.values) commits.back().push_back(key);
  });
  build();
  EXPECT_THAT(commits, testing::Contains(testing::UnorderedElementsAre("totalDiamonds", "appVersion")));
  for (const auto& keys : commits) {
    if (std::find(keys.begin(), keys.end(), "totalDiamonds") != keys.end()) {
      EXPECT_THAT(keys, testing::Contains("appVersion")) << "the gift saved without the version that says it was given";
    }
  }
}

TEST_F(SavedValues, OutOfRangeValuesReadAsTheNearestAllowedAndAreSavedSo) {
  struct Saved {
    const char* key;
    int stored;
    int read;
  };
  const Saved saved[] = {
      {"totalCoin", -5, 0}, {"totalDiamonds", INT_MIN, 0}, {"gasLevel", 0, 1},
      {"magnetLevel", -3, 1}, {"rocketLevel", INT_MIN, 1},
  };
  for (const Saved& s : saved) store().setInt(s.key, s.stored);
  store().setString("appVersion", "V2");
  build();
  const std::vector<std::string> lines = logLines();
  EXPECT_THAT(lines, testing::Contains(HasSubstr("totalCoin -5 as 0")));
  EXPECT_THAT(lines, testing::Contains(HasSubstr("magnetLevel -3 as 1")));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("out of range") != std::string::npos; }), 2)
      << "one line for the totals, one for the levels";

  PowerUpManager& powers = game().powerUpManager();
  EXPECT_EQ(game().score().getTotalCoin(), 0);
  EXPECT_EQ(game().score().getTotalDiamonds(), 0);
  EXPECT_EQ(powers.getGasLevel(), 1);
  EXPECT_EQ(powers.getMagnetLevel(), 1);
  EXPECT_EQ(powers.getRocketLevel(), 1);
  for (const Saved& s : saved) EXPECT_EQ(store().getInt(s.key, 99), s.read) << s.key;

  // A purchase raises the level from where it reads, not from the raw value.
  powers.increaseMagnetLevel();
  EXPECT_EQ(store().getInt("magnetLevel", 0), 2);
  close();
  build();
  EXPECT_EQ(game().powerUpManager().getMagnetLevel(), 2);
  const std::vector<std::string> second = logLines();
  EXPECT_THAT(second, testing::Not(testing::Contains(HasSubstr("out of range")))) << "mended once, quiet after";
}

}  // namespace
}  // namespace hh
