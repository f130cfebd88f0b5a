/*
 * Checks what one frame does to a run: the road, traffic rows, pickups, score and speed it moves
 * on, and the states in which it does nothing. Each test builds a game, usually starts a run with
 * initGame, steps frames and reads the result from the manager's lists and the scene objects.
 * Tests of long or exact behaviour go through startQuietRun and then quietFrames, which keep
 * crashes and an empty tank from ending the run. Where a row has to be at a given distance, the
 * test moves the row's first slot there before stepping.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/bullet_game_fixture.hpp"

namespace hh {
namespace {

using test::BulletGameFixture;

class RunLoopTest : public BulletGameFixture {
 protected:
  // A run whose car cannot crash or run dry, to watch the loop alone.
  void startQuietRun(SceneConfig config = {}) {
    build(config);
    gm().initGame();
    gm().carObj.setActive(false);
  }
  // Refuels before every frame, not once, so even a run of thousands of frames never ends for want
  // of gas.
  void quietFrames(int n) {
    for (int i = 0; i < n; ++i) {
      game().score().refill();
      scene().frame();
    }
  }
};

TEST_F(RunLoopTest, StartStepLaysOutTheWorld) {
  build();
  const SceneObjects& o = game().objects();
  // The two road pieces start 131 apart and the two ground pieces 500 apart, the same spacing the
  // long drive further down expects to hold.
  EXPECT_EQ(o.road1.position(), glm::vec3(0, 0, 131));
  EXPECT_EQ(o.road2.position(), glm::vec3(0, 0, 262));
  EXPECT_EQ(o.ground1.position(), glm::vec3(0, -0.05f, 0));
  EXPECT_EQ(o.ground2.position(), glm::vec3(0, -0.05f, 500));
  EXPECT_FALSE(o.botCar.activeSelf());
  EXPECT_FALSE(o.gasCan.activeSelf());
  EXPECT_FALSE(o.frontFire.activeSelf());
  EXPECT_EQ(scene().physics().gravity(), glm::vec3(0, -20, 0));
  const auto lines = scene().log().take();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().text, "131");
}

TEST_F(RunLoopTest, FrameStepRunsOnlyWhileARunGoesOn) {
  struct Case {
    const char* state;
    std::function<void(GameManager&)> enter;
    bool runs;
  };
  // pauseGame leaves the frame step running; it is unpauseGame that halts it.
  const Case cases[] = {
      {"idle", [](GameManager&) {}, false},
      {"running", [](GameManager& gm) { gm.initGame(); }, true},
      {"running after pauseGame", [](GameManager& gm) { gm.initGame(); gm.pauseGame(); }, true},
      {"halted by unpauseGame", [](GameManager& gm) { gm.initGame(); gm.unpauseGame(); }, false},
      {"crashed", [](GameManager& gm) { gm.initGame(); gm.gameCollided(); }, false},
      {"game over", [](GameManager& gm) { gm.initGame(); gm.GameEnd(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    build();
    c.enter(gm());
    const float roadZ = game().objects().road1.position().z;
    const int score = game().score().getCurrentScore();
    frames(1);
    EXPECT_EQ(game().objects().road1.position().z < roadZ, c.runs);
    EXPECT_EQ(game().score().getCurrentScore() > score, c.runs);
    // initGame alone puts no row out; the first comes with the first frame. A state that blocks
    // the frame step therefore still shows an empty list here.
    EXPECT_EQ(gm().bots.size(), c.runs ? 1u : 0u);
  }
}

TEST_F(RunLoopTest, PickupsAreHeldStillEvenWhileHalted) {
  build();
  gm().initGame();
  frames(1);
  gm().unpauseGame();
  GameObject can = scene().clone(game().objects().gasCan, {0, 1, 50}, glm::quat{1, 0, 0, 0});
  can.setActive(true);
  gm().gasCanArray.push_back(can);
  ASSERT_TRUE(can.hasBody());
  // The can is given a drift and a spin first, so that the zeros below prove the frame cleared
  // them.
  can.body().setVelocity({3, 0, 0});
  can.body().setAngularVelocity({0, 1, 0});
  frames(1);
  EXPECT_EQ(can.body().velocity(), glm::vec3(0));
  EXPECT_EQ(can.body().angularVelocity(), glm::vec3(0));
}

TEST_F(RunLoopTest, ScoreGrowsByWholePointsPerFrame) {
  struct Case {
    float dt;
    int perFrame;
  };
  for (Case c : {Case{1.0f / 60, 1}, Case{1.0f / 30, 3}}) {
    SCOPED_TRACE(c.dt);
    startQuietRun({1, c.dt});
    quietFrames(1);
    const int first = game().score().getCurrentScore();
    quietFrames(10);
    EXPECT_EQ(first, c.perFrame);
    // Eleven frames give exactly eleven times the first frame's gain, 11 or 33 points, so no
    // fraction is carried from one frame to the next.
    EXPECT_EQ(game().score().getCurrentScore(), 11 * c.perFrame);
  }
}

TEST_F(RunLoopTest, SpeedStepsEveryTenSecondsThenCycles) {
  startQuietRun({1, 0.1f});
  std::vector<std::pair<int, float>> changes;  // frame, new speed
  float last = gm().currentSpeed();
  for (int f = 1; f <= 1400; ++f) {
    quietFrames(1);
    // Records the frame and the new speed, and updates last in the same expression.
    if (gm().currentSpeed() != last) changes.emplace_back(f, last = gm().currentSpeed());
  }
  // At 0.1 s a frame: a step lasts 100 frames, and 22 stays until 22 s
  // are passed, in the 221st frame.
  const std::vector<std::pair<int, float>> expected{{100, 12}, {100, 14}, {100, 16}, {100, 18}, {100, 20},
                                                    {100, 22}, {221, 16}, {100, 18}, {100, 20}, {100, 22}};
  ASSERT_GE(changes.size(), expected.size());
  int previous = 0;
  // Each gap is measured from the change actually seen, so the one frame of rounding allowed does
  // not add up. The changes fall near frames 100, 200 and so on to 600, then 821, 921, 1021 and
  // 1121.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(changes[i].first - previous, expected[i].first, 1) << i;
    EXPECT_EQ(changes[i].second, expected[i].second) << i;
    previous = changes[i].first;
  }
}

TEST_F(RunLoopTest, FirstRowSpawnsAtOnceAndMovesInTheSameFrame) {
  startQuietRun();
  quietFrames(1);
  ASSERT_EQ(gm().bots.size(), 1u);
  EXPECT_NEAR(gm().bots[0][0].position().z, 150 - 40.0f / 60, 1e-4);
}

TEST_F(RunLoopTest, NewRowOnlyWhenTheNewestIsNearerThan100AndFewerThanFive) {
  startQuietRun();
  quietFrames(1);
  // Moves only slot 0 of the newest row, the slot whose distance decides whether another row is
  // due.
  auto newestAt = [&](float z) {
    GameObject slot0 = gm().bots.back()[0];
    slot0.setPosition({slot0.position().x, 0, z});
  };
  // The row stands at 100 when the frame begins and would be nearer by its end, yet no row comes:
  // the distance is tested before the rows move, and 100 itself is not near enough.
  newestAt(100);
  quietFrames(1);
  EXPECT_EQ(gm().bots.size(), 1u);
  while (gm().bots.size() < 5) {
    newestAt(99.99f);
    quietFrames(1);
  }
  newestAt(50);
  quietFrames(1);
  EXPECT_EQ(gm().bots.size(), 5u);
}

TEST_F(RunLoopTest, PassedRowsStopAndGoOnePerFrame) {
  startQuietRun();
  quietFrames(1);
  // A copy of the handle, kept so that the object can still be asked whether it is missing once
  // its row has left the list.
  GameObject first = gm().bots.back()[0];
  first.setPosition({first.position().x, 0, 99});
  quietFrames(1);
  ASSERT_EQ(gm().bots.size(), 2u);
  const GameObject second = gm().bots[1][0];
  // Both rows reach the line together, which shows that a single frame removes just the front one.
  // The newest row is now nearer than 100, so a fresh row may join the list; the checks look at
  // the front, not at the size.
  for (const auto& row : gm().bots) row[0].setPosition({row[0].position().x, 0, -30});

  quietFrames(1);
  ASSERT_FALSE(gm().bots.empty());
  EXPECT_TRUE(first.missing());
  EXPECT_EQ(gm().bots[0][0], second);
  EXPECT_EQ(second.position().z, -30);  // exactly at the line: not moved
  quietFrames(1);
  EXPECT_TRUE(second.missing());
}

TEST_F(RunLoopTest, RoadAndGroundPiecesAlwaysCoverTheRoadAhead) {
  startQuietRun({3, 0.05f});
  const SceneObjects& o = game().objects();
  // 3000 frames of 0.05 s make 150 s, long enough to pass through the whole speed cycle.
  for (int f = 0; f < 3000; ++f) {
    quietFrames(1);
    const float r1 = o.road1.position().z, r2 = o.road2.position().z;
    // Neither road piece may fall behind z = 0, beyond rounding, and the two must stay one length
    // apart, or a gap would open.
    ASSERT_GE(std::min(r1, r2), -1e-3) << f;
    ASSERT_NEAR(std::abs(r1 - r2), 131, 0.05) << f;
    const float g1 = o.ground1.position().z, g2 = o.ground2.position().z;
    ASSERT_NEAR(std::abs(g1 - g2), 500, 0.05) << f;
    // One ground piece may lie behind the origin as long as the other is still at or ahead of it.
    ASSERT_GE(std::max(g1, g2), 0) << f;
  }
}

TEST_F(RunLoopTest, ResetGameLeavesSomePickupsStandingUntilTheNextRun) {
  build();
  gm().initGame();
  frames(2);
  auto pickup = [&](GameObject tmpl, float z, std::vector<GameObject>& list) {
    GameObject p = scene().clone(tmpl, {4.5f, 1, z}, glm::quat{1, 0, 0, 0});
    p.setActive(true);
    list.push_back(p);
    return p;
  };
  const SceneObjects& o = game().objects();
  pickup(o.gasCan, 60, gm().gasCanArray);
  const GameObject secondCan = pickup(o.gasCan, 90, gm().gasCanArray);
  const GameObject diamond = pickup(o.diamond, 70, gm().diamonds);
  // Moved off its start pose so that the reset has something to undo.
  gm().carObj.setPosition({4.5f, 3, 0});
  gm().resetGame();
  EXPECT_TRUE(gm().bots.empty());
  EXPECT_TRUE(gm().coins.empty());
  // Of the two cans only the first is taken by the reset; the second and the diamond stay until
  // initGame clears them.
  EXPECT_EQ(gm().gasCanArray.size(), 1u);
  EXPECT_EQ(gm().gasCanArray[0], secondCan);
  EXPECT_FALSE(diamond.missing());
  EXPECT_FALSE(gm().gameStarted());
  EXPECT_EQ(gm().carObj.position(), gm().resetPosition());
  EXPECT_EQ(gm().laneState(), 0);
  frames(3);
  EXPECT_EQ(secondCan.position().z, 90);  // standing still
  gm().initGame();
  EXPECT_TRUE(gm().gasCanArray.empty());
  EXPECT_TRUE(gm().diamonds.empty());
  EXPECT_TRUE(diamond.missing());
}

}  // namespace
}  // namespace hh
