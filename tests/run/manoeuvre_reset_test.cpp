// A new or reset run in the middle of a manoeuvre puts the car exactly where
// the reset says, so that the next lane change starts from its lane.
#include <gtest/gtest.h>

#include "run/road.hpp"
#include "support/game_fixture.hpp"

namespace hh {
namespace {

struct Interruption {
  const char* name;
  Key manoeuvre;
  bool throughHome;  // resetGame first, as the Home button does, then a new run
};

void PrintTo(const Interruption& i, std::ostream* os) { *os << i.name; }

class ManoeuvreReset : public test::GameFixture, public testing::WithParamInterface<Interruption> {};

TEST_P(ManoeuvreReset, LeavesTheCarInItsLaneForTheNextLaneChange) {
  const Interruption& in = GetParam();
  build();
  gm().initGame();
  frames(5);
  scene().input().pressKey(in.manoeuvre);
  frames(4);
  ASSERT_FALSE(gm().manoeuvreDone()) << "the manoeuvre is still under way";
  if (in.throughHome) gm().resetGame();
  gm().initGame();
  const float roadY = gm().resetPosition().y;
  frames(30);
  EXPECT_EQ(gm().laneState(), 0);
  EXPECT_TRUE(gm().manoeuvreDone());
  EXPECT_NEAR(gm().carObj.position().x, 0.0f, 0.05f);

  scene().input().pressKey(Key::Right);
  for (int f = 0; f < 30; ++f) {
    frames(1);
    ASSERT_GE(gm().carObj.position().y, roadY - 0.05f) << "frame " << f << " after the lane change began";
  }
  EXPECT_EQ(gm().laneState(), 1);
  EXPECT_NEAR(gm().carObj.position().x, kLaneWidth, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Runs, ManoeuvreReset,
                         testing::Values(Interruption{"NewRunDuringLeftChange", Key::Left, false},
                                         Interruption{"NewRunDuringRightChange", Key::Right, false},
                                         Interruption{"NewRunDuringJump", Key::Up, false},
                                         Interruption{"HomeDuringLeftChange", Key::Left, true},
                                         Interruption{"HomeDuringJump", Key::Up, true}),
                         [](const auto& interruption) { return std::string(interruption.param.name); });

}  // namespace
}  // namespace hh
