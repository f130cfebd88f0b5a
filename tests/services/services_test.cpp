/*
 * Builds a real GameScene over an SQLite preferences file and checks how advertising and analytics
 * behave from start-up on. Each test passes pointers to the services it needs through build, which
 * starts the scene and waits for the analytics check; the test then looks at the scene's log, the
 * banner or the event queue. Two logs are in play: bootLog hears what opening the store and the
 * queue has to say, while the scene's own log holds what follows.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/headless/null_analytics.hpp"
#include "platform/headless/null_physics.hpp"
#include "platform/services/house_ads.hpp"
#include "platform/services/queued_analytics.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "run/game_manager.hpp"
#include "scene/game_scene.hpp"
#include "services/ad_manager.hpp"
#include "services/analytics_manager.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

// The real scene with the services given, over a real preferences file.
class ServicesTest : public ::testing::Test {
 protected:
  // The store must be open before the scene is made, since the scene is handed a reference to it.
  GameScene& build(SceneServices services) {
    store = SqliteStore::open(dir.path() / "preferences.db", bootLog);
    game = std::make_unique<GameScene>(*store, makeNullPhysics(), SceneConfig{}, std::move(services));
    game->scene().start();
    // The check has to be over before a test looks at the log or at isAnalyticsEnabled, or the
    // result would depend on timing.
    game->analytics().awaitDependencyCheck();
    return *game;
  }
  // Taking the lines empties the scene's log, so a test with several checks to make keeps the
  // returned vector. Errors get an "error: " prefix so that plain strings can be compared.
  std::vector<std::string> logged() {
    std::vector<std::string> lines;
    for (const Log::Line& l : game->scene().log().take()) lines.push_back((l.error ? "error: " : "") + l.text);
    return lines;
  }
  bool contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  // Members are destroyed in reverse order: the scene goes first, then the store it refers to, and
  // the folder holding the database file last.
  test::TempDir dir;
  Log bootLog;
  std::unique_ptr<SqliteStore> store;
  std::unique_ptr<GameScene> game;
};

TEST_F(ServicesTest, TheBannerIsRequestedOnceAtStartUpAndKept) {
  HouseAds ads({"Drive on", {1, 1, 1, 1}, {0, 0, 1, 1}});
  Settings settings;
  settings.applicationId = "app-1";
  settings.bannerAdUnit = "unit-2";
  build({settings, &ads, nullptr, nullptr});
  const std::vector<std::string> lines = logged();
  const auto at = std::find(lines.begin(), lines.end(), "Ad Manager Starting");
  ASSERT_NE(at, lines.end());
  // The three lines must follow one another directly; another line logged between them fails the
  // comparison.
  EXPECT_EQ(std::vector<std::string>(at, at + 3),
            (std::vector<std::string>{"Ad Manager Starting", "AdUnit: unit-2", "initializing banner"}));
  EXPECT_EQ(ads.applicationId(), "app-1");
  EXPECT_EQ(AdManager::Instance, &game->adManager());
  EXPECT_TRUE(game->scene().keptAcrossScenes(game->adManager().gameObject));

  // A request repeated by a later frame would show up here as a second banner or a second load.
  for (int i = 0; i < 300; ++i) game->scene().frame();
  // ASSERT stops the test here when there is no banner, because front() on an empty container is
  // undefined.
  ASSERT_EQ(ads.banners().size(), 1u);
  EXPECT_EQ(ads.loadsRequested(), 1);
  const BannerView& banner = *ads.banners().front();
  EXPECT_EQ(banner.adUnit, "unit-2");
  EXPECT_EQ(banner.size, glm::vec2(320, 50));
  EXPECT_EQ(banner.position, AdPosition::Bottom);
  EXPECT_TRUE(banner.loaded);
  EXPECT_EQ(banner.text, "Drive on");
}

// A scene given no advertising service runs all the same: the banner has its
// place, but no advertisement loads into it and nothing shows.
TEST_F(ServicesTest, WithNoAdServiceTheBannerIsPlacedButShowsNothing) {
  build({Settings{}, nullptr, nullptr, nullptr});
  // This unit name comes from default Settings, as the test sets none.
  EXPECT_TRUE(contains(logged(), "AdUnit: house-banner-bottom"));
  for (int i = 0; i < 300; ++i) game->scene().frame();
  const BannerView* banner = game->adManager().banner->view;
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->adUnit, "house-banner-bottom");
  EXPECT_EQ(banner->size, glm::vec2(320, 50));
  EXPECT_FALSE(banner->loaded);
  EXPECT_EQ(banner->text, "");
}

TEST_F(ServicesTest, AvailableDependenciesSwitchCollectionOn) {
  NullAnalytics analytics;
  build({Settings{}, nullptr, &analytics, nullptr});
  const std::vector<std::string> lines = logged();
  EXPECT_TRUE(contains(lines, "Enabling data collection."));
  EXPECT_TRUE(game->analytics().isAnalyticsEnabled());
}

// A failed check: one error line with the status, and every report still made.
struct Failure {
  const char* name;
  // False puts the queue file below the plain file "taken", as in taken/analytics.db, where no
  // folder can exist.
  bool queueUsable;
  // The whole expected line as logged() returns it, prefix included.
  const char* line;
};

class FailedCheck : public ServicesTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(FailedCheck, LogsOneErrorLineAndReportsGoOn) {
  // A file where the queue's folder should be: no queue file can be made.
  std::ofstream(dir.path() / "taken") << "a file, not a folder";
  const auto queueFile = dir.path() / (GetParam().queueUsable ? "" : "taken") / "analytics.db";
  QueuedAnalytics analytics(queueFile, AnalyticsUpload{}, "1", bootLog);
  build({Settings{}, nullptr, &analytics, nullptr});
  std::vector<std::string> errors;
  for (const std::string& l : logged())
    if (l.starts_with("error: ")) errors.push_back(l);
  // Comparing whole vectors also fails on a second error line, not just on a missing one.
  EXPECT_EQ(errors, std::vector<std::string>{GetParam().line});
  EXPECT_FALSE(game->analytics().isAnalyticsEnabled());

  game->analytics().report("Start");
  game->analytics().report("Paused");
  // Collection is off, yet both reports must reach the queue as well as the list that takeReported
  // returns, in the order they were made.
  EXPECT_EQ(analytics.queue().size(), 2u);
  EXPECT_EQ(game->analytics().takeReported(), (std::vector<std::string>{"Start", "Paused"}));
}

// The name field becomes the last part of the test's name, giving
// Statuses/FailedCheck.LogsOneErrorLineAndReportsGoOn/queue, so it may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Statuses, FailedCheck,
    ::testing::Values(Failure{"queue", false, "error: Could not resolve all analytics dependencies: UnavailableQueue"}),
    [](const auto& failure) { return std::string(failure.param.name); });

// A damaged queue costs one line naming the file and what was wrong, at
// this launch only: a fresh queue takes its place and collection goes on.
TEST_F(ServicesTest, ADamagedQueueIsMovedAsideAndCollectionGoesOn) {
  std::ofstream(dir.path() / "analytics.db") << "garbage, not a database";
  QueuedAnalytics analytics(dir.path() / "analytics.db", AnalyticsUpload{}, "1", bootLog);
  // Taken before build, which opens the preferences store with the same log; the count of one
  // therefore covers the queue alone.
  const std::vector<Log::Line> boot = bootLog.take();
  ASSERT_EQ(boot.size(), 1u);
  EXPECT_NE(boot[0].text.find((dir.path() / "analytics.db").string() + " is damaged"), std::string::npos)
      << boot[0].text;
  EXPECT_NE(boot[0].text.find("moved to"), std::string::npos) << boot[0].text;
  build({Settings{}, nullptr, &analytics, nullptr});
  EXPECT_TRUE(contains(logged(), "Enabling data collection."));
  EXPECT_TRUE(game->analytics().isAnalyticsEnabled());
}

TEST_F(ServicesTest, AReportIsOneSelectContentEventWithItsItemName) {
  QueuedAnalytics analytics(dir.path() / "analytics.db", AnalyticsUpload{}, "1", bootLog);
  GameScene& g = build({Settings{}, nullptr, &analytics, nullptr});
  g.gameManager().initGame();
  g.gameManager().GameEnd();
  // Starting the run directly through initGame adds no report of its own, so "Ended" stands alone.
  EXPECT_EQ(g.analytics().takeReported(), std::vector<std::string>{"Ended"});
  // Asking for up to ten events lets a surplus one be seen by the size check below.
  const auto events = analytics.queue().oldest(10).events;
  ASSERT_EQ(events.size(), 1u);
  // Parsing the body keeps the test free of key order and spacing, while comparing the whole
  // params object still catches an extra parameter.
  const auto body = nlohmann::json::parse(events[0].body);
  EXPECT_EQ(body["name"], "select_content");
  EXPECT_EQ(body["params"], (nlohmann::json{{"item_name", "Ended"}}));
}

}  // namespace
}  // namespace hh
