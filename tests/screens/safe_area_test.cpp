/*
 * Changes the window's insets under a running scene and checks that the HUD canvas's area follows
 * after one frame step.
 */
#include "screens/safe_area.hpp"

#include <gtest/gtest.h>

#include "platform/ui/layout.hpp"
#include "support/game_fixture.hpp"

namespace hh {
namespace {

class SafeAreaTest : public test::GameFixture {};

TEST_F(SafeAreaTest, ScreensFollowTheSafeAreaAsTheWindowChanges) {
  build();
  auto* hud = dynamic_cast<Canvas*>(scene().findWidget("gameMenu"));
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->area, glm::vec4(0, 0, 1, 1)) << "a desktop window has no insets";

  scene().screen = {{1000, 2000}, {100, 200, 0, 100}};
  frames(1);
  // Fractions of the window, y up from the bottom: left 100/1000, bottom 100/2000, right edge 1,
  // top (2000 - 200)/2000.
  EXPECT_EQ(hud->area, glm::vec4(0.1f, 0.05f, 1.0f, 0.9f));
  const ui::Frame f = ui::frameOf(scene().screen, hud);
  EXPECT_EQ(f.area.min, glm::vec2(100, 100));
  EXPECT_EQ(f.area.max, glm::vec2(1000, 1800));

  scene().screen.insets = {};
  frames(1);
  EXPECT_EQ(hud->area, glm::vec4(0, 0, 1, 1));
}

}  // namespace
}  // namespace hh
