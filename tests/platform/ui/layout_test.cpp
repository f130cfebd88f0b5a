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
  // Portrait phones scale evenly; a square window is still laid out as a
  // phone. A landscape window fits the reference turned on its side, by its
  // height when it is wider than 16:9 and by its width when it is narrower,
  // and its spare room goes between the anchors.
  const Case cases[] = {{{360, 640}, 1.0f / 3}, {{1080, 1920}, 1.0f},      {{1440, 2560}, 4.0f / 3},
                        {{1280, 720}, 2.0f / 3}, {{1080, 2400}, 1.0f},      {{1000, 1000}, 1000.0f / 1920},
                        {{1920, 1080}, 1.0f},    {{2560, 1080}, 1.0f},      {{1024, 768}, 1024.0f / 1920}};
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

TEST(LayoutTest, AWideAreaTakesAWidgetsWideLayoutAndNoOtherAreaDoes) {
  struct Case {
    const char* what;
    glm::vec2 window;
    glm::vec4 area;  // the canvas's, as fractions of the window
    bool hasWide;
    glm::vec2 centre;  // where the widget's box is centred
    float width;
  };
  // Laid out 100 under the top's middle, 200 wide; its wide layout 300 in
  // from the left edge's middle, 400 wide.
  const float square = 1000.0f / 1920;
  const Case cases[] = {
      {"portrait", {1080, 1920}, {0, 0, 1, 1}, true, {540, 1820}, 200},
      {"square", {1000, 1000}, {0, 0, 1, 1}, true, {500, 1000 - 100 * square}, 200 * square},
      {"landscape", {1920, 1080}, {0, 0, 1, 1}, true, {300, 540}, 400},
      {"landscape, no wide layout", {1920, 1080}, {0, 0, 1, 1}, false, {960, 980}, 200},
      {"the top half of a tall window", {1000, 1800}, {0, 0.5f, 1, 1}, true, {300 * square, 1350}, 400 * square},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas canvas = full();
    canvas.area = c.area;
    Widget w("w", {});
    w.layout = {Anchor::Top, {0, -100}, {200, 50}};
    if (c.hasWide) w.wideLayout = {Anchor::Left, {300, 0}, {400, 50}};
    const Frame f = frameOf({c.window, {}}, &canvas);
    const Box b = place(layoutIn(w, f), f);
    EXPECT_NEAR(b.centre().x, c.centre.x, 1e-3);
    EXPECT_NEAR(b.centre().y, c.centre.y, 1e-3);
    EXPECT_NEAR(b.size().x, c.width, 1e-3);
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
