/*
 * Feeds a FrameClock made-up refresh intervals and checks how many fixed-length frames it runs and
 * what share of a frame is left over.
 */
#include "platform/sdl/frame_clock.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace hh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(FrameClockTest, RunsTheFramesRealTimeCallsForAndNoMoreThanFour) {
  struct Case {
    const char* what;
    std::vector<double> refreshes;  // seconds between refreshes
    std::vector<int> frames;        // frames run at each
  };
  // At 120 Hz two halves add up to one frame, so every second refresh runs one. The one-second
  // stall is worth 60 frames: four run, the rest are dropped, and the next refresh runs one again.
  const Case cases[] = {
      {"a 60 Hz display", {kFrame, kFrame, kFrame}, {1, 1, 1}},
      {"a 120 Hz display", {kFrame / 2, kFrame / 2, kFrame / 2, kFrame / 2}, {0, 1, 0, 1}},
      {"a 30 Hz display", {2 * kFrame, 2 * kFrame}, {2, 2}},
      {"a stall drops the backlog", {1.0, kFrame}, {4, 1}},
      {"a clock that goes back runs nothing", {-1.0, kFrame}, {0, 1}},
  };
  for (const Case& c : cases) {
    sdl::FrameClock clock(kFrame, 4);
    std::vector<int> run;
    // A little over each interval, as real clocks give.
    for (double s : c.refreshes) run.push_back(clock.advance(s > 0 ? s + 1e-9 : s));
    EXPECT_EQ(run, c.frames) << c.what;
  }
}

TEST(FrameClockTest, TheLeftoverIsTheShareOfAFrameNotYetRun) {
  sdl::FrameClock clock(kFrame, 4);
  EXPECT_EQ(clock.advance(kFrame * 1.25), 1);
  EXPECT_NEAR(clock.fraction(), 0.25f, 1e-4f);
  EXPECT_EQ(clock.advance(kFrame * 0.5), 0);
  EXPECT_NEAR(clock.fraction(), 0.75f, 1e-4f);
  // After a stall the leftover stays below one frame.
  EXPECT_EQ(clock.advance(10.3 * kFrame), 4);
  // 0.75 left over plus 10.3 is 11.05 frames owed against a cap of four.
  EXPECT_GE(clock.fraction(), 0.0f);
  EXPECT_LT(clock.fraction(), 1.0f);
  clock.reset();
  EXPECT_EQ(clock.fraction(), 0.0f);
  EXPECT_EQ(clock.advance(kFrame * 0.9), 0);
}

}  // namespace
}  // namespace hh
