#include "scene/screens/all_screens.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "scene/screen_preview.hpp"
#include "platform/ui/layout.hpp"
#include "support/game_fixture.hpp"

namespace hh {
namespace {

struct Window {
  glm::vec2 size;
  ui::Insets insets;
};

// Phones from small to large, a landscape desktop window, and a phone with
// a notch and a gesture bar.
const Window kWindows[] = {
    {{360, 640}, {}},   {{540, 960}, {}},   {{1080, 1920}, {}}, {{1440, 2560}, {}},
    {{1280, 720}, {}},  {{1080, 2340}, {0, 132, 0, 63}},        {{1170, 2532}, {30, 141, 30, 102}},
};

// Each screen's widgets where the layout puts them, on the real scene with
// every screen's widgets in it.
class ScreenLayoutTest : public test::GameFixture {
 protected:
  struct Placed {
    const Widget* widget;
    ui::Box box;  // with its heading, if it has one above it
  };

  void show(const std::string& screen, const Window& w) {
    build();
    previewScreen(game(), screen);
    scene().screen = {w.size, w.insets};
    frames(1);  // the safe area follows the screen in a frame step
  }

  std::vector<Placed> placed() {
    std::vector<Placed> out;
    for (const auto& w : scene().widgets()) {
      if (!w->shown() || dynamic_cast<const Canvas*>(w.get()) || dynamic_cast<const Animator*>(w.get())) continue;
      ui::Box box = ui::boxOf(*w, scene().screen);
      if (!w->style.caption.empty() && typeid(*w) != typeid(Widget))
        box.max.y += w->style.captionSize * 1.15f * ui::frameOf(scene().screen, w->canvas()).scale;
      out.push_back({w.get(), box});
    }
    return out;
  }

  // A panel and what it holds overlap by design.
  bool related(const Widget& a, const Widget& b) {
    auto holds = [&](const Widget& outer, const Widget& inner) {
      for (GameObject o = scene().object(inner.object()); o; o = o.parent())
        if (o.id() == outer.object()) return true;
      return false;
    };
    return holds(a, b) || holds(b, a);
  }
};

TEST_F(ScreenLayoutTest, EveryScreenFitsTheSafeAreaWithNothingOverlappingAtEveryWindowSize) {
  for (const std::string& screen : previewScreens()) {
    for (const Window& w : kWindows) {
      SCOPED_TRACE(fmt::format("{} at {}x{}", screen, w.size.x, w.size.y));
      show(screen, w);
      const ui::Box safe = scene().screen.safeArea();
      const std::vector<Placed> all = placed();
      EXPECT_GE(all.size(), 3u);
      for (std::size_t i = 0; i < all.size(); ++i) {
        const Placed& a = all[i];
        EXPECT_TRUE(a.box.inside(safe)) << a.widget->name() << " leaves the safe area";
        for (std::size_t j = i + 1; j < all.size(); ++j) {
          const Placed& b = all[j];
          if (related(*a.widget, *b.widget)) continue;
          EXPECT_FALSE(a.box.overlaps(b.box)) << a.widget->name() << " overlaps " << b.widget->name();
        }
      }
    }
  }
}

TEST_F(ScreenLayoutTest, ButtonsAreBigEnoughForAThumbOnASmallPhone) {
  for (const std::string& screen : previewScreens()) {
    SCOPED_TRACE(screen);
    show(screen, {{360, 640}, {}});
    for (const Placed& p : placed())
      if (dynamic_cast<const Button*>(p.widget)) {
        // 44 points is the least a finger hits surely; at 360 wide a point is a pixel.
        EXPECT_GE(p.box.size().x, 44.0f) << p.widget->name();
        EXPECT_GE(p.box.size().y, 44.0f) << p.widget->name();
      }
  }
}

TEST_F(ScreenLayoutTest, HudKeepsScoreAndCoinsAtTheTopAndPauseInALowerCorner) {
  show("hud", {{1080, 1920}, {}});
  auto box = [&](const char* name) { return ui::boxOf(*scene().findWidget(name), scene().screen); };
  EXPECT_GT(box("scoreText").min.y, 1920 * 0.85f);
  EXPECT_GT(box("coinText").min.y, 1920 * 0.85f);
  EXPECT_LT(box("scoreText").max.x, box("coinText").min.x);
  EXPECT_LT(box("scoreText").min.x, 100.0f);
  EXPECT_GT(box("coinText").max.x, 980.0f);
  const ui::Box pause = box("pauseButton");
  EXPECT_GT(pause.min.x, 1080 * 0.75f);
  EXPECT_LT(pause.max.y, 1920 * 0.25f);
  // Above the banner's strip.
  EXPECT_GT(pause.min.y, box("banner").max.y);
}

TEST_F(ScreenLayoutTest, EachScreenNamesItsMainButton) {
  build();
  previewScreen(game(), "menu");
  auto mains = [&](const char* canvas) { return dynamic_cast<Canvas*>(scene().findWidget(canvas))->mainButtons; };
  EXPECT_EQ(mains("mainMenu"), std::vector<std::string>{"startButton"});
  EXPECT_EQ(mains("gameMenu"), std::vector<std::string>{"continueButton"});
  EXPECT_EQ(mains("pauseMenu"), (std::vector<std::string>{"resumeButton", "playButton"}));
}

TEST_F(ScreenLayoutTest, AnUnknownScreenToPreviewIsNamedInTheError) {
  build();
  try {
    previewScreen(game(), "credits");
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"credits\""), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace hh
