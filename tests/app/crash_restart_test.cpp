/*
 * Crashes a run in SetUp, then feeds CrashRestart keys and touches frame by frame to check which
 * of them start a new run, and how soon.
 */
#include "app/crash_restart.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "support/bullet_game_fixture.hpp"

namespace hh {
namespace {

class CrashRestartTest : public test::BulletGameFixture {
 protected:
  void SetUp() override {
    build();
    gm().initGame();
    frames(2);
    gm().gameCollided();
    restart.emplace(gm());
  }
  // One frame as the window runs it: input in, the restart looks, the frame.
  void frameWith(Key key) {
    scene().input().pressKey(key);
    restart->beforeFrame(scene().input());
    scene().frame();
  }
  void quietFrames(int n) {
    for (int i = 0; i < n; ++i) {
      restart->beforeFrame(scene().input());
      scene().frame();
    }
  }
  std::optional<CrashRestart> restart;
};

TEST_F(CrashRestartTest, AKeyStartsANewRunOnlyOnceTheCrashHasBeenShown) {
  frameWith(Key::Left);
  quietFrames(58);
  // After 1 + 58 frames this key comes on the 60th look and is too early; the next, on the 61st,
  // restarts the run.
  frameWith(Key::Up);
  EXPECT_TRUE(gm().collided()) << "a key in the crash's first second starts nothing";

  frameWith(Key::Up);
  EXPECT_FALSE(gm().collided());
  EXPECT_TRUE(gm().gameStarted());
  // The restarting frame also runs the new game once, which scores 1.
  EXPECT_EQ(game().score().getCurrentScore(), 1);
  EXPECT_EQ(gm().jumping(), 0) << "the key that restarted the run must not also jump";
}

TEST_F(CrashRestartTest, ATapStartsANewRunAndEscapeDoesNot) {
  quietFrames(60);
  frameWith(Key::Escape);
  EXPECT_TRUE(gm().collided());

  scene().input().addTouch({TouchPhase::Began, {100, 100}});
  // No frame follows, so the new run must start within beforeFrame itself.
  restart->beforeFrame(scene().input());
  EXPECT_FALSE(gm().collided());
}

}  // namespace
}  // namespace hh
