/*
 * Runs the render scale governor against made-up frame times, with no GL. Each frame's cost is
 * worked out at the scale the governor holds, then fed back to it, so its choices change the times
 * it sees next. The tests look at where the scale settles, how soon it steps, and whether it
 * returns.
 */
#include "platform/gl/render_scale.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace hh::gl {
namespace {

constexpr double kRefreshMs = 1000.0 / 120.0;

// A frame of a software GL: a part that does not shrink with the world (the
// HUD, the smoothing) and a part that goes with the world's pixels.
std::function<double(float)> costing(double fixedMs, double worldMs) {
  // Pixels go with the square of the scale: costing(2, 4) takes 6 ms at full size and 2 + 4 * 0.25
  // = 3 ms at half.
  return [=](float scale) { return fixedMs + worldMs * scale * scale; };
}

// The scales the governor picks over `frames` frames.
std::vector<float> scalesOver(int frames, const std::function<double(int, float)>& frameMs) {
  RenderScaleGovernor governor(kRefreshMs);
  std::vector<float> scales;
  // Entry f is the answer given after frame f, so it applies to frame f + 1.
  for (int f = 0; f < frames; ++f) scales.push_back(governor.next(frameMs(f, governor.scale())));
  return scales;
}

TEST(RenderScaleGovernorTest, DrawsSmallerOnlyWhileFullSizeHasNoRoom) {
  struct Case {
    const char* what;
    std::function<double(float)> cost;
    float settles;
  };
  // At full size these cost 6, 8, 23 and 8 ms against a refresh of about 8.33, so 8 ms already
  // counts as having no room. The last never falls below 6 ms however small the world is drawn.
  const Case cases[] = {
      {"a frame with room stays at full size", costing(2.0, 4.0), 1.0f},
      {"a frame just over the refresh is drawn smaller", costing(1.0, 7.0), RenderScaleGovernor::kLeast},
      {"a frame far too slow stays smaller", costing(3.0, 20.0), RenderScaleGovernor::kLeast},
      {"a frame that hardly shrinks stays smaller, not swinging", costing(6.0, 2.0), RenderScaleGovernor::kLeast},
  };
  for (const Case& c : cases) {
    const std::vector<float> scales = scalesOver(40 * RenderScaleGovernor::kHeld, [&](int, float s) { return c.cost(s); });
    EXPECT_FLOAT_EQ(scales.back(), c.settles) << c.what;
    // Once settled it stays: no swinging between two scales.
    const std::vector<float> last(scales.end() - 10 * RenderScaleGovernor::kHeld, scales.end());
    for (float s : last) EXPECT_FLOAT_EQ(s, c.settles) << c.what;
  }
}

TEST(RenderScaleGovernorTest, StepsOnlyAfterJudgingAScaleOnItsOwnFrames) {
  const std::vector<float> scales = scalesOver(3 * RenderScaleGovernor::kHeld, [](int, float) { return 50.0; });
  // The answer changes with frame kHeld - 1, the last of the first kHeld frames, and goes to
  // kLeast in one step.
  for (int f = 0; f < static_cast<int>(scales.size()); ++f)
    EXPECT_FLOAT_EQ(scales[f], f + 1 < RenderScaleGovernor::kHeld ? 1.0f : RenderScaleGovernor::kLeast) << "frame " << f;
}

TEST(RenderScaleGovernorTest, OneSlowFrameAmongFastOnesKeepsFullSize) {
  const std::vector<float> scales =
      scalesOver(10 * RenderScaleGovernor::kHeld, [](int f, float) { return f % 60 == 7 ? 30.0 : 3.0; });
  for (float s : scales) EXPECT_FLOAT_EQ(s, 1.0f);
}

TEST(RenderScaleGovernorTest, ComesBackToExactlyFullSizeWhenTheLoadGoes) {
  const int loaded = 20 * RenderScaleGovernor::kHeld;
  const auto heavy = costing(3.0, 20.0), light = costing(1.0, 4.0);
  const std::vector<float> scales =
      scalesOver(2 * loaded, [&](int f, float s) { return f < loaded ? heavy(s) : light(s); });
  EXPECT_FLOAT_EQ(scales[loaded - 1], RenderScaleGovernor::kLeast);
  // Compared exactly, since EXPECT_FLOAT_EQ would also accept a scale a few rounding steps short
  // of 1.
  EXPECT_EQ(scales.back(), 1.0f);
}

}  // namespace
}  // namespace hh::gl
