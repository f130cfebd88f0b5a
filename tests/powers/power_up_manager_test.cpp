/*
 * Checks the upgrade levels of the gas, magnet and rocket, the tables read by level, and the
 * switching and placing of the powers. Most tests write levels to the store before build(), since
 * the game takes them from there, then question the manager and look at the store again to see
 * what was saved. Levels are held between 1 and a top that can be changed while the game runs, and
 * reading a table is what applies a lowered top.
 */
#include "powers/power_up_manager.hpp"

#include <gtest/gtest.h>

#include "support/game_fixture.hpp"

namespace hh {
namespace {

using test::GameFixture;

// One saved level for all three upgrades, and what each table gives for it.
struct LevelRow {
  int saved;
  int gasPower;
  int price;
  float powerTime;
};
// googletest finds this by its name and argument, and prints it for a failing row in place of the
// raw bytes.
void PrintTo(const LevelRow& row, std::ostream* os) { *os << "saved level " << row.saved; }

// WithParamInterface adds the parameter alone; TestWithParam would bring a second Test base beside
// the fixture's.
class PowerLevels : public GameFixture, public ::testing::WithParamInterface<LevelRow> {};

TEST_P(PowerLevels, TablesGiveTheEntryOfTheSavedLevel) {
  const LevelRow row = GetParam();
  store().setInt("gasLevel", row.saved);
  store().setInt("magnetLevel", row.saved);
  store().setInt("rocketLevel", row.saved);
  build();
  PowerUpManager& pum = game().powerUpManager();

  EXPECT_EQ(pum.getGasPower(), row.gasPower);
  EXPECT_EQ(pum.getGasPrice(), row.price);
  EXPECT_EQ(pum.getMagnetPrice(), row.price);
  EXPECT_EQ(pum.getRocketPrice(), row.price);

  pum.EnablePowerMagnet();
  pum.EnablePowerRocket();
  const auto& live = game().gameMenu().livePowers();
  // One entry for each power. Both must show the same time, so their order in the list does not
  // matter here.
  ASSERT_EQ(live.size(), 2u);
  EXPECT_FLOAT_EQ(live[0].remaining(), row.powerTime);
  EXPECT_FLOAT_EQ(live[1].remaining(), row.powerTime);
}

// The rows stand on both sides of the places where a table changes its step. Gas power is the
// level plus 19 up to 19, giving 38, and the level plus 20 from 20, giving 40. The time is the
// level plus 4 up to 10, giving 14, and plus 5 from 11, giving 16.
INSTANTIATE_TEST_SUITE_P(Levels, PowerLevels,
                         ::testing::Values(LevelRow{1, 20, 500, 5}, LevelRow{10, 29, 5000, 14},
                                           LevelRow{11, 30, 6000, 16}, LevelRow{19, 38, 14000, 24},
                                           LevelRow{20, 40, 15000, 25}, LevelRow{24, 44, 20000, 29},
                                           // The top level has no next upgrade; its price reads the last one.
                                           LevelRow{25, 45, 20000, 30},
                                           // A damaged file's level below 1 reads as level 1.
                                           LevelRow{0, 20, 500, 5}, LevelRow{-3, 20, 500, 5}));

class PowerUpManagerTest : public GameFixture {};

TEST_F(PowerUpManagerTest, SavedLevelsAboveTheTopComeDownAndAreSavedSo) {
  store().setInt("gasLevel", 30);
  store().setInt("magnetLevel", 26);
  store().setInt("rocketLevel", 99);
  build();
  PowerUpManager& pum = game().powerUpManager();
  EXPECT_EQ(pum.getGasLevel(), 25);
  EXPECT_EQ(pum.getMagnetLevel(), 25);
  EXPECT_EQ(pum.getRocketLevel(), 25);
  EXPECT_TRUE(pum.isGasFull() && pum.isMagnetFull() && pum.isRocketFull());

  // The store is read after the game has closed, so this is what the next game would load.
  close();
  EXPECT_EQ(store().getInt("gasLevel", 0), 25);
  EXPECT_EQ(store().getInt("magnetLevel", 0), 25);
  EXPECT_EQ(store().getInt("rocketLevel", 0), 25);
}

TEST_F(PowerUpManagerTest, EveryTableReadFirstBringsItsLevelUnderALoweredTop) {
  store().setInt("gasLevel", 25);
  store().setInt("magnetLevel", 25);
  store().setInt("rocketLevel", 25);
  build();
  PowerUpManager& pum = game().powerUpManager();
  struct Row {
    const char* key;
    // Pointers to members let one loop serve all three upgrades; the top is a plain field that the
    // test can lower.
    int PowerUpManager::*top;
    int (PowerUpManager::*read)();
    int (PowerUpManager::*level)() const;
    int newTop;
    int expected;
  };
  // Gas is lowered twice, so that the second read has a clamp of its own to do.
  const Row rows[] = {
      {"gasLevel", &PowerUpManager::gasMaxLevel, &PowerUpManager::getGasPower, &PowerUpManager::getGasLevel, 20, 40},
      {"gasLevel", &PowerUpManager::gasMaxLevel, &PowerUpManager::getGasPrice, &PowerUpManager::getGasLevel, 12, 7000},
      {"magnetLevel", &PowerUpManager::magnetMaxLevel, &PowerUpManager::getMagnetPrice,
       &PowerUpManager::getMagnetLevel, 20, 15000},
      {"rocketLevel", &PowerUpManager::rocketMaxLevel, &PowerUpManager::getRocketPrice,
       &PowerUpManager::getRocketLevel, 11, 6000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    // The level is still above the new top at this point, and stays there until a table is read.
    pum.*row.top = row.newTop;
    // The table read goes before the level check because it does the lowering. With the top at 20,
    // gas falls from 25 to 20 and gives power 40; with the top at 12, it falls from 20 to 12 and
    // gives price 7000.
    EXPECT_EQ((pum.*row.read)(), row.expected);
    EXPECT_EQ((pum.*row.level)(), row.newTop);
    EXPECT_EQ(store().getInt(row.key, 0), row.newTop);
  }
}

TEST_F(PowerUpManagerTest, IncreasingSavesTheLevelEvenWhenItIsAlreadyAtTheTop) {
  // One below the top, so the first increase reaches 25 and the second has nowhere to go.
  for (const char* key : {"gasLevel", "magnetLevel", "rocketLevel"}) store().setInt(key, 24);
  build();
  PowerUpManager& pum = game().powerUpManager();
  struct Row {
    const char* key;
    void (PowerUpManager::*increase)();
    int (PowerUpManager::*level)() const;
  };
  const Row rows[] = {
      {"gasLevel", &PowerUpManager::increaseGasLevel, &PowerUpManager::getGasLevel},
      {"magnetLevel", &PowerUpManager::increaseMagnetLevel, &PowerUpManager::getMagnetLevel},
      {"rocketLevel", &PowerUpManager::increaseRocketLevel, &PowerUpManager::getRocketLevel},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    (pum.*row.increase)();
    EXPECT_EQ((pum.*row.level)(), 25);
    EXPECT_EQ(store().getInt(row.key, 0), 25);

    // Whatever the file says by now, the next increase writes the level again.
    store().setInt(row.key, 3);
    (pum.*row.increase)();
    // The level held in memory wins over the file: the result is 25 and not 4, one more than the 3
    // just written.
    EXPECT_EQ((pum.*row.level)(), 25);
    EXPECT_EQ(store().getInt(row.key, 0), 25);
  }
}

TEST_F(PowerUpManagerTest, DisablingAPowerEndsOnlyThePowerNamed) {
  build();
  PowerUpManager& pum = game().powerUpManager();
  EXPECT_FALSE(pum.carMagnet.activeSelf());
  EXPECT_FALSE(pum.carRocket.activeSelf());
  struct Row {
    const char* name;
    bool magnetOn;
    bool rocketOn;
  };
  // Names are matched exactly, so "magnet" in lower case ends nothing, and neither does a power
  // the manager does not have.
  const Row rows[] = {{"Magnet", false, true}, {"Rocket", true, false}, {"Shield", true, true},
                      {"magnet", true, true},  {"", true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both powers are switched on again for each row, objects and flags alike, because the row
    // before may have ended one.
    pum.enableCarMagnet();
    pum.enableCarRocket();
    gm().isMagnetEnabled = true;
    gm().isRocketEnabled = true;

    pum.disablePower(row.name);

    EXPECT_EQ(pum.carMagnet.activeSelf(), row.magnetOn);
    EXPECT_EQ(gm().isMagnetEnabled, row.magnetOn);
    EXPECT_EQ(pum.carRocket.activeSelf(), row.rocketOn);
    EXPECT_EQ(gm().isRocketEnabled, row.rocketOn);
  }
}

TEST_F(PowerUpManagerTest, PickupsSitInTheirLaneRaisedOverTrafficOrAsTheDrawSays) {
  build();
  PowerUpManager& pum = game().powerUpManager();
  struct Row {
    bool rocket;
    // Which traffic the row holds. Lanes run from 1 to 3 and lie at x -4.5, 0 and 4.5.
    int car;
    int lane;
    float x;
    bool drawn;  // false: always raised
  };
  const Row rows[] = {
      {false, 7, 1, -4.5f, false},  // a full traffic row
      {true, 7, 3, 4.5f, false},
      {false, 1, 1, -4.5f, false},  // beside traffic in the left lane
      {true, 2, 2, 0.0f, false},
      {false, 1, 2, 0.0f, true},  // a free lane
      {true, 0, 3, 4.5f, true},   // an empty road
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << (row.rocket ? "rocket" : "magnet") << " car " << row.car << " lane "
                                      << row.lane);
    // A copy of the generator, taken before the pickup is made. It repeats the draw the manager is
    // about to make without using up a number of the scene's own.
    Random twin = scene().random();
    const GameObject pickup = row.rocket ? pum.getRocket(row.car, row.lane) : pum.getMagnet(row.car, row.lane);
    // A value of 1 puts the pickup at height 7 and any other leaves it on the road. Rows that are
    // always raised do not consult the twin.
    const int h = row.drawn ? twin.range(0, 2) : 1;
    const GameObject tmpl = row.rocket ? pum.carRocketPower : pum.magnet;

    // The pickup is a new object under its own name; the template it comes from must stay
    // inactive.
    EXPECT_NE(pickup, tmpl);
    EXPECT_EQ(pickup.name(), row.rocket ? "Rocket" : "Magnet");
    EXPECT_EQ(pickup.tag(), tmpl.tag());
    EXPECT_TRUE(pickup.activeSelf());
    EXPECT_FALSE(tmpl.activeSelf());
    EXPECT_EQ(pickup.position(), glm::vec3(row.x, h == 1 ? 7.0f : 0.0f, 150.0f));
  }
}

}  // namespace
}  // namespace hh
