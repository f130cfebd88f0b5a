/*
 * Checks that AwayPause halts a run in play when the player leaves, resumes it on return, and
 * leaves alone a run that was already halted or has crashed meanwhile.
 */
#include "app/away_pause.hpp"

#include <gtest/gtest.h>

#include "support/bullet_game_fixture.hpp"

namespace hh {
namespace {

class AwayPauseTest : public test::BulletGameFixture {
 protected:
  void SetUp() override {
    build();
    gm().initGame();
    frames(2);
  }
  int score() { return game().score().getCurrentScore(); }
};

TEST_F(AwayPauseTest, NothingRunsWhileAwayAndTheRunGoesOnOnReturn) {
  AwayPause away(gm());
  away.left();
  const int before = score();
  frames(30);
  EXPECT_TRUE(gm().gamePaused());
  EXPECT_EQ(score(), before);

  away.returned();
  frames(1);
  EXPECT_FALSE(gm().gamePaused());
  EXPECT_EQ(score(), before + 1);
}

TEST_F(AwayPauseTest, ARunHaltedOrCrashedBeforeLeavingIsLeftAsItWas) {
  AwayPause away(gm());
  // Here unpauseGame is the call that halts the run: the expectation below finds it paused, though
  // not by left().
  gm().unpauseGame();
  away.left();
  away.returned();
  EXPECT_TRUE(gm().gamePaused()) << "the window did not halt this run, so it must not resume it";

  gm().pauseGame();
  away.left();
  // The crash comes between left() and returned(), so returned() must not undo the pause.
  gm().gameCollided();
  away.returned();
  EXPECT_TRUE(gm().collided());
  EXPECT_TRUE(gm().gamePaused()) << "a crash while away keeps its continue offer waiting";
}

}  // namespace
}  // namespace hh
