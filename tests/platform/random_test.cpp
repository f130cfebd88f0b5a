/*
 * Pins the generator's exact draws for one seed and checks that its ranges are evenly filled.
 */
#include "platform/random.hpp"

#include <gtest/gtest.h>

#include <array>

namespace hh {
namespace {

TEST(Random, SameSeedSameDrawsOnEveryPlatform) {
  // Fixed values: a change here changes every seeded game.
  const std::array<int, 8> draws{49, 46, 8, 45, 14, 8, 49, 10};
  Random r(1);
  for (int d : draws) EXPECT_EQ(r.range(0, 50), d);
  Random other(2);
  int same = 0;
  for (int d : draws) same += other.range(0, 50) == d;
  EXPECT_LT(same, 8);
}

TEST(Random, DrawsStayInTheirHalfOpenRangeAndCoverIt) {
  Random r(7);
  struct Case {
    int min, max;
  };
  for (Case c : {Case{0, 2}, Case{0, 3}, Case{0, 8}, Case{0, 50}, Case{-5, 5}}) {
    std::vector<int> seen(c.max - c.min, 0);
    for (int i = 0; i < 20000; ++i) {
      const int v = r.range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      ++seen[v - c.min];
    }
    // Range 0..50 has 50 values, so each is expected 400 times and may be off by 60; -5..5 has 10,
    // for 2000 give or take 300.
    const double expected = 20000.0 / seen.size();
    for (int n : seen) EXPECT_NEAR(n, expected, expected * 0.15) << c.min << ".." << c.max;
  }
  // An empty range gives back its lower bound.
  EXPECT_EQ(r.range(3, 3), 3);
}

}  // namespace
}  // namespace hh
