#include "autopilot/judged_states.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace hh::autopilot {
namespace {

// Keys like the planner's: the frame in the low bits, the rest above.
std::uint64_t keyOf(int state) { return static_cast<std::uint64_t>(state % 61) | static_cast<std::uint64_t>(state / 61) << 8; }

TEST(JudgedStates, KeepsEveryStateOfAPlanThroughGrowingAndForgetsThemForTheNext) {
  JudgedStates memo;
  // More than the table starts with room for, so that it grows mid-plan.
  constexpr int kStates = 20000;
  for (int plan = 0; plan < 3; ++plan) {
    memo.forget();
    EXPECT_EQ(memo.find(keyOf(7)), nullptr) << "plan " << plan;
    for (int i = 0; i < kStates; ++i) memo.add(keyOf(i), {static_cast<double>(i + plan), Move::Jump});
    EXPECT_EQ(memo.size(), static_cast<std::size_t>(kStates));
    for (int i = 0; i < kStates; i += 97) {
      const Judged* j = memo.find(keyOf(i));
      ASSERT_NE(j, nullptr) << "state " << i << ", plan " << plan;
      EXPECT_EQ(j->value, i + plan);
      EXPECT_EQ(j->move, Move::Jump);
    }
    EXPECT_EQ(memo.find(keyOf(kStates + 1)), nullptr);
  }
}

}  // namespace
}  // namespace hh::autopilot
