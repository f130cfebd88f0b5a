#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "collectibles/coin_manager.hpp"
#include "economy/score.hpp"
#include "platform/headless/null_physics.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "powers/power_up_manager.hpp"
#include "run/car.hpp"
#include "run/game_manager.hpp"
#include "services/analytics_manager.hpp"
#include "scene/game_scene.hpp"
#include "screens/game_menu.hpp"
#include "support/temp_dir.hpp"
#include "tutorial/tutorial.hpp"

namespace hh::test {

// The real game scene over a real preferences file in a folder of its own.
// Call build() after putting saved values in store() to start from them. The
// saved game has finished the tutorial unless the test saved "istutorial".
// Its physics is the null world (nothing moves or touches by itself); tests
// of what bodies do derive from BulletGameFixture.
class GameFixture : public ::testing::Test {
 protected:
  virtual std::unique_ptr<Physics> makePhysics() { return makeNullPhysics(); }
  Store& store() {
    if (!store_) store_ = SqliteStore::open(dir_.path() / "preferences.db", bootLog_);
    return *store_;
  }
  // Builds the scene and runs its start steps.
  GameScene& build(SceneConfig config = {}) {
    if (!store().hasKey("istutorial")) store().setInt("istutorial", 1);
    game_ = std::make_unique<GameScene>(store(), makePhysics(), config);
    game_->scene().start();
    game_->analytics().awaitDependencyCheck();
    return *game_;
  }
  // Closes the scene and the store, as quitting the game does.
  void close() {
    game_.reset();
    store_.reset();
  }
  GameScene& game() { return *game_; }
  Scene& scene() { return game_->scene(); }
  GameManager& gm() { return game_->gameManager(); }
  // Runs n frames.
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene().frame();
  }
  // The car touches the first traffic car on the road, once there is one
  // (up to 600 frames on); false if none came.
  bool crashIntoTraffic() {
    for (int f = 0; f < 600; ++f) {
      for (const GameManager::BotRow& row : gm().bots)
        for (GameObject o : row)
          if (o.name() == "botCar") {
            game().car().onContact(o);
            return true;
          }
      frames(1);
    }
    return false;
  }
  const std::filesystem::path& dataDir() const { return dir_.path(); }

 private:
  TempDir dir_;
  Log bootLog_;
  std::unique_ptr<SqliteStore> store_;
  std::unique_ptr<GameScene> game_;
};

}  // namespace hh::test
