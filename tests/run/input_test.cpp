#include <gtest/gtest.h>

#include "support/bullet_game_fixture.hpp"

namespace hh {
namespace {

using test::BulletGameFixture;

// A run whose car has settled on the road, driven by keys and touches.
class InputTest : public BulletGameFixture {
 protected:
  void SetUp() override {
    build();
    gm().initGame();
    frames(5);
    scene().log().take();
  }
  void press(Key k) {
    scene().input().pressKey(k);
    frames(1);
  }
  void touch(TouchPhase phase, glm::vec2 at) {
    scene().input().addTouch({phase, at});
    frames(1);
  }
  void swipe(glm::vec2 from, glm::vec2 to) {
    touch(TouchPhase::Began, from);
    touch(TouchPhase::Moved, to);
  }
  // Long enough for a lane change or a jump's rise to finish.
  void settle() { frames(14); }
  bool logged(const std::string& text) {
    for (const auto& line : scene().log().take())
      if (line.text == text) return true;
    return false;
  }
  glm::vec3 car() { return gm().carObj.position(); }
};

TEST_F(InputTest, SwipeNeedsMoreThan20PixelsAndTheLongerAxisWins) {
  struct Case {
    glm::vec2 d;
    const char* gesture;  // none, left, right, up, down
  };
  const Case cases[] = {
      {{20, 20}, "none"},  {{-20, -20}, "none"}, {{21, 0}, "right"},  {{-21, 5}, "left"},
      {{0, 21}, "up"},     {{3, -21}, "down"},   {{25, 25}, "right"}, {{-25, 25}, "left"},
      {{-25, -25}, "left"}, {{10, -40}, "down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gesture) + " " + std::to_string(c.d.x) + "," + std::to_string(c.d.y));
    SetUp();
    const float y0 = car().y;
    swipe({300, 400}, glm::vec2{300, 400} + c.d);
    const std::string g = c.gesture;
    EXPECT_EQ(gm().laneState(), g == "left" ? -1 : g == "right" ? 1 : 0);
    EXPECT_EQ(gm().jumping(), g == "up" ? 1 : 0);
    EXPECT_EQ(logged("Pulling Down"), g == "down");
    if (g == "none") {
      EXPECT_NEAR(car().y, y0, 0.05);
    }
  }
}

TEST_F(InputTest, LaneChangeMovesCarAndCameraIn02Seconds) {
  press(Key::Left);
  EXPECT_EQ(gm().laneState(), -1);
  // The frame of the press ends on the start pose; the move shows from the next.
  EXPECT_NEAR(car().x, 0.0f, 1e-3);
  int steps = 0;
  for (; !gm().manoeuvreDone() && steps < 30; ++steps) {
    EXPECT_GT(car().x, -4.5f);  // still on its way
    frames(1);
  }
  EXPECT_EQ(steps, 12);
  EXPECT_EQ(car().x, -4.5f);
  EXPECT_EQ(gm().mainCamera.position().x, -2.0f);
  EXPECT_EQ(gm().steadyPosition().x, -4.5f);
  EXPECT_TRUE(gm().manoeuvreDone());
}

TEST_F(InputTest, LanesStopAtTheEdges) {
  press(Key::Right);
  settle();
  press(Key::Right);
  EXPECT_EQ(gm().laneState(), 1);
  EXPECT_TRUE(gm().manoeuvreDone());  // nothing started
  press(Key::Left);
  settle();
  press(Key::Left);
  settle();
  EXPECT_EQ(gm().laneState(), -1);
  press(Key::Left);
  EXPECT_EQ(gm().laneState(), -1);
  EXPECT_TRUE(gm().manoeuvreDone());
}

TEST_F(InputTest, GesturesDuringAManoeuvreAreLost) {
  press(Key::Left);
  press(Key::Right);
  touch(TouchPhase::Began, {100, 100});
  settle();
  EXPECT_EQ(gm().laneState(), -1);
  // The touch that began during the lane change was not seen: the old start
  // point still counts, so this is a swipe to the right of it.
  touch(TouchPhase::Moved, {30, 0});
  EXPECT_EQ(gm().laneState(), 0);
}

TEST_F(InputTest, OneLongSwipeCanCrossTwoLanes) {
  touch(TouchPhase::Began, {300, 400});
  touch(TouchPhase::Moved, {250, 400});
  settle();
  touch(TouchPhase::Moved, {240, 400});
  settle();
  EXPECT_EQ(gm().laneState(), -1);
}

TEST_F(InputTest, KeyAndSwipeInOneFrameApplyLeftThenRight) {
  touch(TouchPhase::Began, {300, 400});
  scene().input().pressKey(Key::Left);
  scene().input().addTouch({TouchPhase::Ended, {400, 400}});
  frames(1);
  EXPECT_EQ(gm().laneState(), 0);  // -1, then back to 0
  settle();
  EXPECT_NEAR(car().x, 0.0f, 1e-3);
}

TEST_F(InputTest, JumpRisesSevenThenFallsAndLands) {
  const float y0 = car().y;
  press(Key::Up);
  EXPECT_EQ(gm().jumping(), 1);
  int rise = 0;
  while (!gm().manoeuvreDone() && rise < 30) {
    frames(1);
    ++rise;
  }
  EXPECT_NEAR(rise, 12, 1);
  EXPECT_NEAR(car().y, y0 + 7, 1e-4);
  press(Key::Up);  // too high for another jump
  EXPECT_EQ(gm().jumping(), 1);
  frames(90);
  EXPECT_EQ(gm().jumping(), 0);
  EXPECT_NEAR(car().y, y0, 0.1);
}

TEST_F(InputTest, UpAfterAJumpActsOnlyOnceTheCarIsLow) {
  struct Case {
    const char* name;
    bool low;         // the car has fallen below the landing height, else it is at the top
    bool laneChange;  // a lane change begins in the frame the car is first seen there
    bool jumps;
  };
  const Case cases[] = {
      {"up at the top is ignored", false, false, false},
      {"up after a lane change begun at the top is ignored", false, true, false},
      {"up once the car is low starts a jump", true, false, true},
      {"up after a lane change begun low starts a jump", true, true, true},
  };
  auto untilRisen = [this] {
    press(Key::Up);
    while (!gm().manoeuvreDone()) frames(1);
  };
  // A first jump finds in which frame after the rise the falling car is first
  // below the landing height; each case replays the same fall.
  SetUp();
  const float landing = car().y + 1.0f;
  untilRisen();
  int fall = 0;
  for (; car().y >= landing && fall < 120; ++fall) frames(1);
  ASSERT_LT(car().y, landing) << "the car never came down";

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    untilRisen();
    if (c.low) frames(fall - 1);
    ASSERT_GE(car().y, landing) << "still high in the frame before";
    if (c.laneChange) scene().input().pressKey(Key::Left);
    frames(1);
    ASSERT_EQ(car().y < landing, c.low);
    while (!gm().manoeuvreDone()) frames(1);
    const float before = car().y;
    press(Key::Up);
    EXPECT_EQ(!gm().manoeuvreDone(), c.jumps) << "a jump routine runs";
    frames(12);
    if (c.jumps) {
      EXPECT_EQ(gm().jumping(), 1);
      EXPECT_GT(car().y, before + 5.0f);
    } else {
      EXPECT_LT(car().y, before);
    }
  }
}

TEST_F(InputTest, LaneChangeAndJumpInOneFrameEndInTheNewLaneRaised) {
  struct Case {
    Key key;
    float laneX;
    Key back;
  };
  for (const Case c : {Case{Key::Left, -4.5f, Key::Right}, Case{Key::Right, 4.5f, Key::Left}}) {
    SCOPED_TRACE(c.laneX);
    SetUp();
    const float y0 = car().y;
    scene().input().pressKey(c.key);
    scene().input().pressKey(Key::Up);
    frames(1);
    for (int f = 0; f < 30 && !gm().manoeuvreDone(); ++f) frames(1);
    EXPECT_NEAR(car().x, c.laneX, 1e-4);
    EXPECT_NEAR(car().y, y0 + 7, 1e-4);
    EXPECT_EQ(gm().steadyPosition().x, c.laneX);
    frames(90);
    EXPECT_NEAR(car().x, c.laneX, 1e-3);  // landed where it is counted
    // The next lane change starts from the lane the car is in.
    press(c.back);
    settle();
    EXPECT_NEAR(car().x, 0.0f, 1e-3);
  }
}

TEST_F(InputTest, PushDownOnTheRoadStillActs) {
  press(Key::Down);
  EXPECT_TRUE(logged("Pulling Down"));
  EXPECT_LT(gm().carObj.body().velocity().y, -30);
}

TEST_F(InputTest, AHardLandingLeavesTheCarOnItsLaneLine) {
  struct Case {
    Key lane;  // the key that takes the car to its lane, Up for the centre
    float laneX;
  };
  for (const Case c : {Case{Key::Left, -4.5f}, Case{Key::Up, 0.0f}, Case{Key::Right, 4.5f}}) {
    // Slammed down on the way up and on the way down, after the rise.
    for (const int pushAfter : {13, 17}) {
      SCOPED_TRACE(testing::Message() << "lane x " << c.laneX << ", push after " << pushAfter << " frames");
      SetUp();
      if (c.lane != Key::Up) {
        press(c.lane);
        settle();
      }
      press(Key::Up);
      frames(pushAfter);
      press(Key::Down);
      frames(60);
      EXPECT_NEAR(car().x, c.laneX, 1e-3);
      EXPECT_NEAR(gm().carObj.body().velocity().x, 0.0f, 1e-3);
      EXPECT_NEAR(car().z, gm().resetPosition().z, 1e-3);
    }
  }
}

TEST_F(InputTest, CarIsTurnedBackUpright) {
  // Each frame starts another short turn from wherever the car then is, so
  // the turns overlap and the car comes round within half a second.
  gm().carObj.setRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3{0, 0, 1}));
  frames(30);
  const glm::quat r = gm().carObj.rotation();
  EXPECT_NEAR(std::abs(glm::dot(r, glm::quat{1, 0, 0, 0})), 1, 1e-4);
}

TEST_F(InputTest, RocketFliesAtSevenIgnoringUpAndDown) {
  gm().enableRocket();
  EXPECT_EQ(gm().mainCamera.position().y, 13);
  settle();
  EXPECT_EQ(car().y, 7);
  press(Key::Up);
  press(Key::Down);
  EXPECT_EQ(gm().jumping(), 0);
  EXPECT_FALSE(logged("Pulling Down"));
  press(Key::Right);
  settle();
  EXPECT_EQ(car(), glm::vec3(4.5f, 7, gm().resetPosition().z));

  gm().disableRocket();
  EXPECT_EQ(gm().mainCamera.position().y, 10);
  frames(90);
  EXPECT_LT(car().y, 1);
}

TEST_F(InputTest, ARocketTakenDuringALaneChangeLiftsTheCarIntoTheNewLane) {
  press(Key::Right);
  frames(3);
  gm().enableRocket();
  // Halted, the run no longer holds the car at its lane: only the lift and
  // the lane change place it.
  gm().unpauseGame();
  settle();
  EXPECT_EQ(gm().steadyPosition().x, 4.5f);
  EXPECT_NEAR(car().x, 4.5f, 1e-4);
  EXPECT_NEAR(car().y, 7.0f, 1e-4);
}

}  // namespace
}  // namespace hh
