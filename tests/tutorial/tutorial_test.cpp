#include "tutorial/tutorial.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "run/road.hpp"
#include "services/analytics_manager.hpp"
#include "support/game_fixture.hpp"
#include "support/screen_view.hpp"

namespace hh {
namespace {

// One frame moves a row 10 x 4 / 60 nearer at the first speed.
constexpr float kRowStep = 40.0f / 60.0f;

class TutorialTest : public test::GameFixture {
 protected:
  // A first launch: no tutorial played yet.
  void launch() {
    store().setInt("istutorial", 0);
    build();
  }
  void startRun() {
    launch();
    gm().initGame();
  }
  Tutorial& tutorial() { return game().tutorial(); }
  bool seen(std::string_view name) { return test::seen(scene(), name); }
  // The arrow the HUD shows, if any.
  std::optional<std::string> arrow() {
    for (const char* a : {"leftArrow", "rightArrow", "upArrow"})
      if (seen(a)) return a;
    return std::nullopt;
  }
  int clip(const Image* arrow) { return game().gameMenu().arrowAnimator(arrow)->parameters.at("clipno"); }
  float rowZ(std::size_t row) { return gm().bots[row][0].position().z; }
  bool logged(const std::vector<Log::Line>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const Log::Line& l) { return l.text == text; });
  }
  void press(Key key) {
    scene().input().pressKey(key);
    frames(1);
  }
  void untilWaiting() {
    for (int f = 0; f < 1000 && !gm().tutorialWaiting(); ++f) frames(1);
    ASSERT_TRUE(gm().tutorialWaiting());
  }
};

// What each step of the script waits for and shows; skip steps have no key.
struct Step {
  std::optional<Key> key;
  int row;  // the run's row the step is about, counted from 0
  float arrowAt, waitAt;
  const char* arrow;
  int clip;
};
const std::map<int, Step> kScript{
    {0, {Key::Left, 0, 50, 20, "leftArrow", 0}},    {2, {Key::Right, 2, 50, 20, "rightArrow", 0}},
    {4, {Key::Right, 4, 50, 20, "rightArrow", 1}},  {5, {Key::Left, 5, 50, 40, "leftArrow", 1}},
    {6, {Key::Left, 5, 30, 20, "leftArrow", 0}},    {8, {Key::Right, 7, 50, 40, "rightArrow", 0}},
    {9, {Key::Right, 7, 30, 20, "rightArrow", 1}},  {10, {Key::Up, 8, 50, 20, "upArrow", 2}},
    {12, {Key::Left, 10, 50, 20, "leftArrow", 1}},
};
const int kRowPatterns[15] = {2, 0, 1, 0, 2, 6, 0, 4, 7, 0, 3, 0, 0, 0, 0};

// A player who follows the arrows, making each gesture once the world waits:
// every row, arrow and wait is where the script puts it.
TEST_F(TutorialTest, TheScriptRunsRowByRow) {
  startRun();
  EXPECT_FALSE(seen("pauseButton"));
  std::vector<GameObject> rows;  // every row the run spawned, by number
  std::map<int, float> arrowZ, waitZ;
  std::map<int, GameObject> rowOfStep;
  int lastState = 0;
  for (int f = 0; f < 6000 && tutorial().isTutorial(); ++f) {
    frames(1);
    ASSERT_FALSE(gm().collided()) << "frame " << f;
    const int state = tutorial().state();
    ASSERT_LE(state - lastState, 1) << "more than one step in a frame, frame " << f;
    lastState = state;
    // New rows: the scripted pattern and no pickup.
    while (rows.size() < static_cast<std::size_t>(gm().rowsSpawned())) {
      const GameManager::BotRow& row = gm().bots.back();
      rows.push_back(row[0]);
      if (!tutorial().isTutorial()) break;  // the row that ended it
      std::vector<float> cars;
      for (GameObject o : row)
        if (o.name() == "botCar") cars.push_back(o.position().x);
      std::vector<float> lanes;
      for (int lane : lanesOf(kRowPatterns[rows.size() - 1])) lanes.push_back(laneX(lane));
      EXPECT_EQ(cars, lanes) << "row " << rows.size() - 1;
    }
    if (tutorial().isTutorial()) {
      EXPECT_TRUE(gm().coins.empty() && gm().gasCanArray.empty() && gm().diamonds.empty() && gm().magnets.empty() &&
                  gm().rockets.empty());
      EXPECT_EQ(game().score().gasVal(), 100);  // no fuel burns
    }
    auto step = kScript.find(state);
    if (step == kScript.end()) continue;
    const Step& s = step->second;
    ASSERT_LT(static_cast<std::size_t>(tutorial().checkBot), gm().bots.size() + 1);
    if (static_cast<std::size_t>(tutorial().checkBot) < gm().bots.size())
      rowOfStep[state] = gm().bots[static_cast<std::size_t>(tutorial().checkBot)][0];
    if (auto shown = arrow(); shown && !arrowZ.contains(state)) {
      EXPECT_EQ(*shown, s.arrow) << "step " << state;
      EXPECT_EQ(clip(static_cast<Image*>(scene().findWidget(*shown))), s.clip) << "step " << state;
      arrowZ[state] = rowOfStep[state].position().z;
    }
    if (gm().tutorialWaiting()) {
      waitZ[state] = rowOfStep[state].position().z;
      scene().input().pressKey(*s.key);
    }
  }
  ASSERT_FALSE(tutorial().isTutorial());
  for (const auto& [state, s] : kScript) {
    SCOPED_TRACE(state);
    EXPECT_EQ(rowOfStep[state], rows[static_cast<std::size_t>(s.row)]);
    ASSERT_TRUE(arrowZ.contains(state) && waitZ.contains(state));
    EXPECT_LE(arrowZ[state], s.arrowAt);
    EXPECT_GT(arrowZ[state], s.arrowAt - kRowStep);
    EXPECT_LE(waitZ[state], s.waitAt);
    EXPECT_GT(waitZ[state], s.waitAt - kRowStep);
  }

  // The sixteenth row ended it: a random, pickup-free row, the flag saved,
  // the closing message and the pause button back.
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(tutorial().botCount(), 16);
  EXPECT_EQ(store().getInt("istutorial", 0), 1);
  EXPECT_TRUE(seen("yourock"));
  EXPECT_TRUE(seen("pauseButton"));
  ASSERT_EQ(gm().coins.size(), 1u);
  ASSERT_EQ(gm().coins.back().size(), 1u);
  EXPECT_NE(gm().coins.back()[0].tag(), "Coin");
  EXPECT_TRUE(gm().gasCanArray.empty() && gm().diamonds.empty() && gm().magnets.empty() && gm().rockets.empty());
  // Step 15 is never left.
  EXPECT_EQ(tutorial().state(), 15);
  frames(119);
  EXPECT_TRUE(seen("yourock"));
  frames(2);
  EXPECT_FALSE(seen("yourock"));
  EXPECT_EQ(tutorial().state(), 15);
}

TEST_F(TutorialTest, AWrongGestureLeavesTheWorldFrozenAndDownActsWithoutEndingTheWait) {
  startRun();
  untilWaiting();
  const float z = rowZ(0);
  press(Key::Right);
  press(Key::Up);
  frames(10);
  EXPECT_TRUE(gm().tutorialWaiting());
  EXPECT_EQ(tutorial().state(), 0);
  EXPECT_EQ(rowZ(0), z);
  EXPECT_EQ(gm().laneState(), 0);
  EXPECT_TRUE(seen("leftArrow"));  // the arrow still asks

  scene().log().take();
  press(Key::Down);
  EXPECT_TRUE(logged(scene().log().take(), "Pulling Down"));
  EXPECT_TRUE(gm().tutorialWaiting());
  EXPECT_EQ(rowZ(0), z);

  press(Key::Left);
  EXPECT_FALSE(gm().tutorialWaiting());
  EXPECT_EQ(tutorial().state(), 1);
  EXPECT_EQ(gm().laneState(), -1);
  EXPECT_FALSE(arrow());
  frames(1);
  EXPECT_LT(rowZ(0), z);
}

TEST_F(TutorialTest, AnExpectedGestureMadeEarlyCounts) {
  startRun();
  while (gm().bots.empty() || rowZ(0) > 60) frames(1);
  press(Key::Left);
  EXPECT_EQ(tutorial().state(), 1);
  EXPECT_EQ(gm().laneState(), -1);
  frames(1);
  EXPECT_EQ(tutorial().state(), 2);  // the skip step, a frame later
  // Row 0 passes with no arrow and no wait for it.
  while (!gm().bots.empty() && rowZ(0) > -5) {
    EXPECT_FALSE(gm().tutorialWaiting());
    EXPECT_FALSE(seen("leftArrow"));
    frames(1);
  }
}

// A crash in the tutorial is game over at once, with no offer, and the next
// run plays the script again from its start.
TEST_F(TutorialTest, ACrashEndsTheRunAndTheNextStartsTheScriptAgain) {
  startRun();
  untilWaiting();
  press(Key::Left);
  frames(3);
  game().analytics().takeReported();
  game().car().onContact(gm().bots[0][0]);
  EXPECT_TRUE(gm().collided());
  EXPECT_EQ(game().analytics().takeReported(), std::vector<std::string>{"Ended"});
  // A second touch of the same crash ends nothing more.
  game().car().onContact(gm().bots[0][0]);
  EXPECT_TRUE(game().analytics().takeReported().empty());
  EXPECT_FALSE(seen("continueBox"));
  EXPECT_FLOAT_EQ(game().gameMenu().offerTimer(), 2.0f);
  EXPECT_TRUE(seen("playButton"));
  EXPECT_EQ(store().getInt("istutorial", -1), 0);

  ASSERT_TRUE(test::tap(scene(), "playButton"));
  EXPECT_TRUE(tutorial().isTutorial());
  EXPECT_EQ(tutorial().state(), 0);
  EXPECT_EQ(tutorial().checkBot, 0);
  frames(1);
  EXPECT_EQ(tutorial().botCount(), 1);
  ASSERT_EQ(gm().bots.size(), 1u);
  EXPECT_EQ(gm().bots[0][0].position().x, 0.0f);  // the first scripted row: the centre lane
  EXPECT_EQ(gm().bots[0][0].name(), "botCar");
}

TEST_F(TutorialTest, TheFlagDecidesEachLaunch) {
  launch();
  EXPECT_TRUE(logged(scene().log().take(), "tut start: True"));
  EXPECT_TRUE(tutorial().isTutorial());
  close();
  store().setInt("istutorial", 1);
  build();
  EXPECT_TRUE(logged(scene().log().take(), "tut start: False"));
  EXPECT_FALSE(tutorial().isTutorial());
  gm().initGame();
  EXPECT_TRUE(seen("pauseButton"));
}

}  // namespace
}  // namespace hh
