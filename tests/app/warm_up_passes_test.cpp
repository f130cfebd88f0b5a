#include "app/warm_up_passes.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/gl/renderer.hpp"

namespace hh {
namespace {

using Passes = std::vector<unsigned>;

// Every pass once, in order, but those the window's drawing has reached,
// whether it reached them before the warm-ups asked or between their asks.
TEST(WarmUpPassesTest, HandsOutEachPassOnceSkippingWhatTheWindowReached) {
  using namespace gl::pass;
  const unsigned order[] = {kWorld, kOverlay, kFinish, kShadows};
  struct Case {
    const char* what;
    unsigned reachedFirst;    // before any ask
    unsigned reachedAfterOne;  // after the first pass is handed out
    Passes handed;
  };
  const std::vector<Case> cases{
      {"nothing reached", 0, 0, {kWorld, kOverlay, kFinish, kShadows}},
      {"the first reached", kWorld, 0, {kOverlay, kFinish, kShadows}},
      {"the window at the shadows", kWorld | kShadows, 0, {kOverlay, kFinish}},
      {"reached while a warm-up draws", 0, kShadows | kFinish, {kWorld, kOverlay}},
      {"the one being drawn reached too", 0, kWorld, {kWorld, kOverlay, kFinish, kShadows}},
      {"all reached", kAll, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WarmUpPasses passes(order);
    passes.reached(c.reachedFirst);
    Passes handed;
    for (std::optional<unsigned> next = passes.next(); next; next = passes.next()) {
      handed.push_back(*next);
      if (handed.size() == 1) passes.reached(c.reachedAfterOne);
    }
    EXPECT_EQ(handed, c.handed);
    EXPECT_EQ(passes.next(), std::nullopt) << "asked again once all were out";
  }
}

}  // namespace
}  // namespace hh
