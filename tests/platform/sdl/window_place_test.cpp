#include "platform/sdl/window_place.hpp"

#include <gtest/gtest.h>

namespace hh {
namespace {

// A window kept from a display since unplugged, or moved all but off the
// desktop, opens centred instead: it must show a corner big enough to catch.
TEST(WindowPlace, AWindowMustShowACornerBigEnoughToCatchOnSomeDisplay) {
  const std::vector<SDL_Rect> displays{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    SDL_Rect window;
    bool shows;
  };
  const std::vector<Case> cases{
      {{100, 100, 540, 960}, true},     // on the first
      {{2000, 50, 540, 960}, true},     // on the second
      {{1700, 100, 540, 960}, true},    // across both
      {{-400, 100, 540, 960}, true},    // mostly off the left edge, 140 points still on
      {{5000, 100, 540, 960}, false},   // on a display no longer there
      {{-530, 100, 540, 960}, false},   // a 10-point sliver
      {{100, 1050, 540, 960}, false},   // all but its top 30 points below the first, off the second's bottom
      {{100, -2000, 540, 960}, false},  // above everything
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.x << "," << c.window.y);
    EXPECT_EQ(sdl::showsOnADisplay(c.window, displays), c.shows);
  }
  EXPECT_FALSE(sdl::showsOnADisplay({0, 0, 540, 960}, {}));
}

}  // namespace
}  // namespace hh
