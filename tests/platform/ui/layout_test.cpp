#include "platform/ui/layout.hpp"

#include <gtest/gtest.h>

#include "platform/ui/rich_text.hpp"

namespace hh::ui {
namespace {

Canvas full() { return Canvas("c", {}); }

TEST(LayoutTest, TheReferenceScreenScalesWholeIntoTheWindowAndAnchorsKeepTheirEdges) {
  struct Case {
    glm::vec2 window;
    float scale;
  };
  // Portrait phones scale evenly; a landscape window is fitted by its
  // height, and its spare width goes between the anchors.
  const Case cases[] = {{{360, 640}, 1.0f / 3}, {{1080, 1920}, 1.0f}, {{1440, 2560}, 4.0f / 3},
                        {{1280, 720}, 0.375f},  {{1080, 2400}, 1.0f}};
  const Canvas canvas = full();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
    const Frame f = frameOf({c.window, {}}, &canvas);
    EXPECT_FLOAT_EQ(f.scale, c.scale);
    // 100 x 50 reference pixels, 20 in from each edge of its corner.
    const float s = c.scale;
    const Box tl = place({Anchor::TopLeft, {70, -45}, {100, 50}}, f);
    EXPECT_NEAR(tl.min.x, 20 * s, 1e-3);
    EXPECT_NEAR(tl.max.y, c.window.y - 20 * s, 1e-3);
    const Box br = place({Anchor::BottomRight, {-70, 45}, {100, 50}}, f);
    EXPECT_NEAR(br.max.x, c.window.x - 20 * s, 1e-3);
    EXPECT_NEAR(br.min.y, 20 * s, 1e-3);
    const Box mid = place({Anchor::Centre, {0, 0}, {100, 50}}, f);
    EXPECT_NEAR(mid.centre().x, c.window.x / 2, 1e-3);
    EXPECT_NEAR(mid.size().x, 100 * s, 1e-3);
    const Box top = place({Anchor::Top, {0, -25}, {100, 50}}, f);
    EXPECT_NEAR(top.max.y, c.window.y, 1e-3);
    EXPECT_NEAR(top.centre().x, c.window.x / 2, 1e-3);
  }
}

TEST(LayoutTest, ACanvasLaysOutInItsOwnAreaAndAWidgetWithoutLayoutUsesItsRect) {
  Canvas canvas = full();
  canvas.area = {0.1f, 0.0f, 0.9f, 0.5f};  // 80 % by half of a 1000 x 2000 window
  const Screen screen{{1000, 2000}, {}};
  const Frame f = frameOf(screen, &canvas);
  EXPECT_FLOAT_EQ(f.area.min.x, 100);
  EXPECT_FLOAT_EQ(f.area.max.y, 1000);
  EXPECT_FLOAT_EQ(f.scale, std::min(800 / 1080.0f, 1000 / 1920.0f));

  Widget old("slot", {});
  old.rect = {{0.25f, 0.5f}, {0.1f, 0.2f}};
  const Box b = boxOf(old, screen);
  EXPECT_FLOAT_EQ(b.min.x, 200);
  EXPECT_FLOAT_EQ(b.max.y, 1200);
}

TEST(LayoutTest, TheSafeAreaIsTheWindowLessItsInsetsAndNeverEmpty) {
  const Screen phone{{1080, 2340}, {10, 132, 20, 63}};
  const Box safe = phone.safeArea();
  EXPECT_EQ(safe.min, glm::vec2(10, 63));
  EXPECT_EQ(safe.max, glm::vec2(1060, 2208));
  const Screen silly{{100, 100}, {80, 80, 80, 80}};
  EXPECT_GE(silly.safeArea().size().x, 1.0f);
  EXPECT_GE(silly.safeArea().size().y, 1.0f);
}

TEST(RichTextTest, MarkupIsTakenOutAndTheWordsKept) {
  const std::pair<const char*, const char*> cases[] = {
      {"12", "12"},
      {"<b>12</b>", "12"},
      {"<color=#ffcc00>3</color> left", "3 left"},
      {"a < b", "a < b"},  // no closing bracket: plain text
      {"", ""},
  };
  for (auto [rich, plain] : cases) EXPECT_EQ(withoutMarkup(rich), plain) << rich;
}

}  // namespace
}  // namespace hh::ui
