#include "powers/powers.hpp"

#include <gtest/gtest.h>

#include "platform/log.hpp"

namespace hh {
namespace {

// Quarter-second frames keep every step exact in floating point.
TEST(Powers, CountsDownThroughZeroThenRestsAndLogsEachStep) {
  Log log;
  Powers p;
  p.startPower("Magnet", 0.5f);
  EXPECT_EQ(p.getName(), "Magnet");
  EXPECT_FLOAT_EQ(p.getRemainingValue(), 1.0f);

  for (int i = 0; i < 5; ++i) p.Update(0.25f, log);

  // 0.5 -> 0.25 -> 0 -> -0.25: a timer at exactly zero still takes its step,
  // and once below zero it stops moving.
  EXPECT_FLOAT_EQ(p.remaining(), -0.25f);
  EXPECT_FLOAT_EQ(p.getRemainingValue(), -0.5f);
  const auto lines = log.take();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(std::stof(lines[0].text), 0.25f);
  EXPECT_EQ(std::stof(lines[1].text), 0.0f);
  EXPECT_EQ(std::stof(lines[2].text), -0.25f);

  p.resetPower();
  EXPECT_FLOAT_EQ(p.remaining(), 0.5f);
  p.Update(0.25f, log);
  EXPECT_FLOAT_EQ(p.getRemainingValue(), 0.5f);
}

}  // namespace
}  // namespace hh
